/*
 * Plays a short gift animation and reports its end through a callback. Play shows the group and
 * restarts the clock, Update advances it and redraws through Pose, and Finish hides the group and
 * calls back, whether reached by time, by Skip or by a second Play. GiftRewardProvider feeds
 * rewards into this and answers false at once when no panel is open.
 */
#include "game/scenes/GiftPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/PanelKit.h"

namespace {

// Phases of the gift, in seconds: it pops in and wobbles, the lid flies off, the star grows.
constexpr float kWobbleEnd = 0.8f;
constexpr float kLidEnd = 1.3f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

GiftPanel* GiftPanel::OpenIn(const engine::Engine& engine) { return engine::SceneSingleton<GiftPanel>::OpenIn(engine); }

void GiftPanel::Awake() {
  if (!engine::SceneSingleton<GiftPanel>::Claim(*this)) {
    engine::Destroy(&node());
    return;
  }
  panel_kit::ShowGroup(canvasGroup.Get(), false);
}

void GiftPanel::OnDestroy() {
  engine::SceneSingleton<GiftPanel>::Release(*this);
  // A gift torn down with the game is still the child's: the reward's own record keeps it.
}

void GiftPanel::Play(std::function<void(bool)> closed) {
  if (playing_) Finish();
  closed_ = std::move(closed);
  playing_ = true;
  elapsed_ = 0.0f;
  panel_kit::ShowGroup(canvasGroup.Get(), true);
  Pose(0.0f);
}

void GiftPanel::Skip() {
  if (playing_) Finish();
}

void GiftPanel::Update() {
  if (!playing_) return;
  elapsed_ += node().GetScene()->GetEngine().GetTime().unscaledDeltaTime;
  Pose(elapsed_);
  if (elapsed_ >= kDuration) Finish();
}

// The picture depends on t alone, so Finish can jump to kDuration and get the same end pose as a
// gift watched through.
void GiftPanel::Pose(float t) {
  if (engine::Node* b = box.Get()) {
    const float in = Clamp01(t / 0.3f);
    // The swing starts at 6 and fades evenly to nothing at 0.8 s; at t = 0.4 its limit is 3.
    const float wobble = t < kWobbleEnd ? 6.0f * std::sin(t * 30.0f) * (1.0f - t / kWobbleEnd) : 0.0f;
    b->SetLocalScale({in, in, 1.0f});
    b->SetLocalEulerAngles({0.0f, 0.0f, wobble});
  }
  if (engine::Node* l = lid.Get()) {
    // At t = 1.05 the lid is halfway: up = 0.5, position (-30, 200), tilt 12.5.
    const float up = Clamp01((t - kWobbleEnd) / (kLidEnd - kWobbleEnd));
    engine::RectTransform::Ensure(*l).SetAnchoredPosition({-60.0f * up, 110.0f + 180.0f * up});
    l->SetLocalEulerAngles({0.0f, 0.0f, 25.0f * up});
  }
  if (engine::Node* s = star.Get()) {
    const float grow = Clamp01((t - kLidEnd) / (kDuration - kLidEnd));
    s->SetActive(t >= kLidEnd);
    const float size = 0.2f + 0.8f * grow;
    s->SetLocalScale({size, size, 1.0f});
    engine::RectTransform::Ensure(*s).SetAnchoredPosition({0.0f, 60.0f + 120.0f * grow});
  }
}

void GiftPanel::Finish() {
  playing_ = false;
  Pose(kDuration);
  panel_kit::ShowGroup(canvasGroup.Get(), false);
  // The callback is moved out before it is called, because it may call Play again and store a new
  // one in closed_.
  std::function<void(bool)> closed = std::move(closed_);
  closed_ = {};
  if (closed) closed(true);
}

void GiftRewardProvider::Show(RewardAdsType /*type*/, std::function<void(bool)> closed) {
  GiftPanel* panel = GiftPanel::OpenIn(engine_);
  if (panel == nullptr) {
    closed(false);
    return;
  }
  panel->Play(std::move(closed));
}
