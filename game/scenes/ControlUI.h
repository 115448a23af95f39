#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

// Render layers of the interface: the one its camera draws and one it does not.
inline constexpr int kLayerInterfaceHidden = 1;
inline constexpr int kLayerInterfaceShown = 5;

// The switch that hides the whole interface of a room for clean pictures ("HideUI" is 1 while
// hidden). Hidden moves objCanvas1 and everything below it to render layer 1, shown to layer 5.
// The interface draws whatever its layer, so the hidden state also fades the root to nothing and
// lets touches through it.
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

 private:
  void Apply();
  bool hidden_ = false;
};
