/*
 * Drives the loading overlay from full cover to hidden, with a bar that fills on a timer and then,
 * for a manual end, a wait for the coming scene. Enabling the node is the start signal: OnEnable
 * either skips at once or starts Loading, which hands over to FadeOut. Both ways end in Finish,
 * which deactivates the node so that the next change can enable it again. Update moves the figure
 * and the ground and has no say in when the overlay ends.
 */
#include "game/scenes/Loading_Control.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/SceneKeys.h"
#include "game/world/GameManager.h"
#include "game/world/WorldDump.h"

namespace {

constexpr double kFirstFillWait = 0.25;
constexpr double kAutomaticEndWait = 0.5;
constexpr double kLongestWait = 60.0;  // seconds of real time
constexpr float kFigureRest = 60.0f;   // reference pixels above the middle
constexpr float kFigureHop = 18.0f;

}  // namespace

engine::Engine& Loading_Control::GetEngine() const { return node().GetScene()->GetEngine(); }

InstanceLoading* Loading_Control::Owner() const { return InstanceLoading::OpenIn(GetEngine()); }

// Finds the first key at or past share and interpolates from the key before it, so the keys must
// be in rising x order. With the default keys, 0.25 lies halfway between (0, 0) and (0.5, 0.75)
// and gives 0.375. With no keys the fill is the share itself.
float Loading_Control::FillAt(float share) const {
  const auto& keys = animationCurveLoading;
  if (keys.empty()) return share;
  if (share <= keys.front().x) return keys.front().y;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (share <= keys[i].x) {
      const float span = keys[i].x - keys[i - 1].x;
      const float t = span > 0.0f ? (share - keys[i - 1].x) / span : 1.0f;
      return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * t;
    }
  }
  return keys.back().y;
}

void Loading_Control::OnEnable() {
  const engine::PlainStore* plain = scene_keys::PlainOf(GetEngine());
  const bool askedToSkip = plain != nullptr && plain->GetInt(scene_keys::kNoLoading, 0) > 0;
  if (askedToSkip && !isManualEnd) {
    SkipLoading();
    return;
  }
  SetCover(1.0f);
  if (engine::Graphic* figure = skeletonRenderer.Get()) figure->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  // A routine left from an earlier start would drive the same bar and fade beside the new one, so
  // it is stopped first.
  Routines().StopAll();
  running_ = true;
  Routines().Start(Loading());
  if (isTrack) {
    if (InstanceLoading* owner = Owner()) owner->CallEventTracking(scene_keys::kEventLoadingStart);
  }
}

void Loading_Control::Update() {
  // The figure hops along while the ground scrolls under it.
  if (engine::Graphic* figure = skeletonRenderer.Get()) {
    if (auto* place = figure->node().GetComponent<engine::RectTransform>()) {
      hop_ += engine::CurrentTime().deltaTime;
      glm::vec2 at = place->AnchoredPosition();
      // The absolute value turns the sine into bounces: the figure moves between 60 and 78 and
      // lands about every 0.52 s (pi / 6).
      at.y = kFigureRest + kFigureHop * std::abs(std::sin(hop_ * 6.0f));
      place->SetAnchoredPosition(at);
    }
  }
  offsetBG += backgroundScrollSpeed * engine::CurrentTime().deltaTime;
  // Keeps the offset from 0 up to but not including 1, for a negative speed too: -0.02 becomes
  // 0.98.
  offsetBG -= std::floor(offsetBG);  // one tile width scrolled looks like none
  if (engine::RectTransform* strip = bg.Get()) {
    // The strip holds two tiles side by side, so half its width is one tile. A strip 2000 wide at
    // offset 0.25 stands at x = -250.
    const float tile = strip->SizeDelta().x * 0.5f;
    glm::vec2 at = strip->AnchoredPosition();
    at.x = -offsetBG * tile;
    strip->SetAnchoredPosition(at);
  }
}

void Loading_Control::SetCover(float alpha) {
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->SetAlpha(alpha);
    // Touches stay blocked through the whole fade and reach the scene below once the opacity is 0.
    group->SetBlocksRaycasts(alpha > 0.0f);
  }
}

// The order of the tests matters: the target is compared before the latch and the room are asked,
// so neither can end the wait while another scene is still open. No open scene counts as not done.
bool Loading_Control::LoadIsDone() const {
  if (!isStillLoading) return true;
  engine::Engine& eng = GetEngine();
  const InstanceLoading* owner = Owner();
  engine::Scene* active = eng.ActiveScene();
  if (active == nullptr) return false;
  // The scene being left may be whole; it is the one coming that counts.
  if (owner != nullptr && !owner->ChangeTarget().empty() && active->Name() != owner->ChangeTarget()) return false;
  if (owner != nullptr && owner->IsLoadDoneLatched()) return true;
  if (GameManager::OpenIn(eng) != nullptr) return IsOpenRoomLoaded(eng);
  // A scene with no room has nothing to wait for once it is open.
  return !scene_keys::IsRoom(active->Name());
}

engine::Routine Loading_Control::Loading() {
  scene_flow::SetIsLoadScene(GetEngine(), true);
  isStillLoading = true;
  if (engine::UiImage* fill = fillLoading.Get()) fill->SetFillAmount(0.0f);
  co_await engine::WaitSeconds(kFirstFillWait);
  // A loadingTime of 0 or less skips the loop, so the division never meets a zero. The image
  // handle is read again on each pass, because the object may have gone during the wait for a
  // frame.
  for (float t = 0.0f; t < loadingTime; t += engine::CurrentTime().deltaTime) {
    if (engine::UiImage* fill = fillLoading.Get()) fill->SetFillAmount(FillAt(t / loadingTime));
    co_await engine::NextFrame();
  }
  // The last pass stops short of the full time, so the bar is completed here.
  if (engine::UiImage* fill = fillLoading.Get()) fill->SetFillAmount(1.0f);
  if (!isManualEnd) {
    co_await engine::WaitSeconds(kAutomaticEndWait);
  } else {
    // A cover that never lifts leaves a child with a frozen screen: past a minute of real time
    // (no room takes that long) the overlay gives up waiting.
    const double giveUpAt = engine::CurrentTime().realtimeSinceStartup + kLongestWait;
    while (!LoadIsDone()) {
      if (engine::CurrentTime().realtimeSinceStartup > giveUpAt) {
        const InstanceLoading* owner = Owner();
        engine::LogLine() << "SCENES: the loading screen stopped waiting for '"
                          << (owner != nullptr ? owner->ChangeTarget() : std::string()) << "'";
        break;
      }
      co_await engine::NextFrame();
    }
  }
  isStillLoading = false;
  // Switching off first makes the panel go through its enabling again even if it was already
  // active.
  if (engine::Node* panel = openPanel.Get()) {
    panel->SetActive(false);
    panel->SetActive(true);
  }
  co_await FadeOut();
}

engine::Routine Loading_Control::FadeOut() {
  engine::Graphic* figure = skeletonRenderer.Get();
  engine::Color color = figure != nullptr ? figure->GetColor() : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  // Stands in for a zero fade time: a 0.016 s frame then puts t far below 0, the loop is passed
  // over and the cover drops at once.
  const float fade = fadeTime > 0.0f ? fadeTime : 0.0001f;
  // Starts one frame into the fade. With fadeTime 0.35 and frames of 0.035 s the opacity goes 0.9,
  // 0.8 and so on; the loop leaves out 0, which is set after it.
  for (float t = 1.0f - engine::CurrentTime().deltaTime / fade; t > 0.0f; t -= engine::CurrentTime().deltaTime / fade) {
    SetCover(t);
    if (engine::Graphic* f = skeletonRenderer.Get()) {
      color.a = t;
      f->SetColor(color);
    }
    co_await engine::NextFrame();
  }
  SetCover(0.0f);
  if (isTrack) {
    if (InstanceLoading* owner = Owner()) owner->CallEventTracking(scene_keys::kEventLoadingEnd);
  }
  scene_flow::SetIsLoadScene(GetEngine(), false);
  // Comes last because it deactivates the node this routine runs on.
  Finish();
}

void Loading_Control::SkipLoading() {
  if (engine::PlainStore* plain = scene_keys::PlainOf(GetEngine())) plain->SetInt(scene_keys::kNoLoading, 0);
  if (engine::Node* panel = openPanel.Get()) {
    panel->SetActive(false);
    panel->SetActive(true);
  }
  SetCover(0.0f);
  Finish();
}

// The overlay is always kept for the next change: destroying it would take the run-long owner's
// overlay away for the rest of the run.
void Loading_Control::Finish() {
  running_ = false;
  // A manual end holds for one change: whoever wants it again must set it anew.
  isManualEnd = false;
  node().SetActive(false);
}
