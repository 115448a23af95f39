#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

// Render layers of the interface: the one its camera draws and one it does not.
inline constexpr int kLayerInterfaceHidden = 1;
inline constexpr int kLayerInterfaceShown = 5;
// How long the switch's "Hidden UI" / "Showing UI" text stays after a tap.
inline constexpr float kControlUILabelSeconds = 1.5f;

// The switch that hides the whole interface of a room for clean pictures ("HideUI" is 1 while
// hidden). Hidden moves objCanvas1 and everything below it to render layer 1, shown to layer 5.
// The interface draws whatever its layer, so the hidden state also fades the root to nothing and
// lets touches through it. The state's text shows for a moment after each switch, not for ever:
// a label that never goes away covers the room.
class ControlUI : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("txtHide", &ControlUI::txtHide).Field("objCanvas1", &ControlUI::objCanvas1);
  }

  void ClickShowHide();
  bool IsHidden() const { return hidden_; }

  engine::Handle<engine::Text> txtHide;
  engine::Handle<engine::Node> objCanvas1;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();
  void ShowLabel(bool shown);
  bool hidden_ = false;
  float labelLeft_ = 0.0f;  // seconds of real time the state's text stays up
};
