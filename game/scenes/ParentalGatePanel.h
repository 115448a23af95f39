#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/services/ParentalGate.h"

// The grown-ups' check in front of every way out of the game and the parents' corner: a written
// instruction to hold three dots for 3 seconds, a bar that fills while they are held, and a close
// button. Only a hold that lasts opens what was asked for; anything else closes it unopened.
class ParentalGatePanel : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("canvasGroup", &ParentalGatePanel::canvasGroup)
        .Field("dots", &ParentalGatePanel::dots)
        .Field("progress", &ParentalGatePanel::progress)
        .Field("reason", &ParentalGatePanel::reason);
  }
  static ParentalGatePanel* OpenIn(const engine::Engine& engine);

  // Asks; `onPassed` runs once the hold is done. `why` tells the grown-up what opens. Without the
  // panel nothing opens.
  static bool Ask(engine::Engine& engine, std::function<void()> onPassed, const std::string& why = {});
  void Open(std::function<void()> onPassed, const std::string& why = {});
  void Close();
  bool IsOpen() const { return open_; }

  engine::Handle<engine::CanvasGroup> canvasGroup;
  engine::Handle<engine::Button> dots;
  engine::Handle<engine::UiImage> progress;
  engine::Handle<engine::Text> reason;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  HoldGate gate_;
  bool open_ = false;
  std::function<void()> onPassed_;
};
