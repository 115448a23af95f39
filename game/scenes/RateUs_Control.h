#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/scenes/UIPopInOut.h"

namespace engine {
class Engine;
}  // namespace engine

// The rating prompt: five stars, a confirm button that wakes up only once a star is chosen, and a
// close button. Four or five stars: thank you, "PopupRateIsRated", and the store page behind the
// grown-ups' check; three or fewer: the feedback mail behind the same check. Authored as a
// template with only this component on its root, it builds its own view.
class RateUs_Control : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("starLevel", &RateUs_Control::starLevel)
        .Field("stars", &RateUs_Control::stars)
        .Field("btnRate", &RateUs_Control::btnRate)
        .Field("popInOut", &RateUs_Control::popInOut)
        .Field("isClosing", &RateUs_Control::isClosing);
  }
  // Opens the prompt over the active scene.
  static RateUs_Control* Open(engine::Engine& engine);

  void ChangeStar(int star);
  void Confirm();
  void Close();

  std::int32_t starLevel = 0;
  std::vector<engine::Handle<engine::UiImage>> stars;
  engine::Handle<engine::Button> btnRate;
  engine::Handle<UIPopInOut> popInOut;
  bool isClosing = false;

  static constexpr const char* kStorePage = "https://plumvale.example/review";

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void BuildView();
  engine::Engine& GetEngine() const;

  engine::Handle<engine::Node> popup_;
  engine::Handle<engine::Text> title_;
};

// The title's rate button: gone for good once the player has rated.
class RateButton : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& /*t*/) {}

  void DoneRate();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ScopedConnection onRateDone_;
};
