#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/services/RewardService.h"

// The gift a reward brings instead of a video: a wrapped present wobbles, its lid flies up and a
// star comes out, in about two seconds of real time (the game may be paused meanwhile). A tap
// anywhere skips to the end; skipped or watched, the gift is given.
class GiftPanel : public engine::Component {
 public:
  static constexpr float kDuration = 2.0f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("canvasGroup", &GiftPanel::canvasGroup)
        .Field("box", &GiftPanel::box)
        .Field("lid", &GiftPanel::lid)
        .Field("star", &GiftPanel::star)
        .Field("caption", &GiftPanel::caption);
  }
  static GiftPanel* OpenIn(const engine::Engine& engine);

  // Shows the gift; `closed(true)` once it is over. A gift already showing is given first.
  void Play(std::function<void(bool)> closed);
  void Skip();
  bool IsPlaying() const { return playing_; }

  engine::Handle<engine::CanvasGroup> canvasGroup;
  engine::Handle<engine::Node> box;
  engine::Handle<engine::Node> lid;
  engine::Handle<engine::Node> star;
  engine::Handle<engine::Text> caption;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Pose(float t);
  void Finish();

  bool playing_ = false;
  float elapsed_ = 0.0f;
  std::function<void(bool)> closed_;
};

// The game's reward provider: the gift panel, always ready.
class GiftRewardProvider final : public RewardProvider {
 public:
  explicit GiftRewardProvider(engine::Engine& engine) : engine_(engine) {}
  bool IsRewardedAvailable() const override { return GiftPanel::OpenIn(engine_) != nullptr; }
  void Show(RewardAdsType type, std::function<void(bool)> closed) override;

 private:
  engine::Engine& engine_;
};
