/*
 * Looks after the loading overlay, event names and rating popup for the whole run. A scene change
 * calls BeginSceneChange and then, if it wants cover, ShowOverlay; LoadDone later latches the
 * report and lets the overlay end. The rating check runs apart from this, after a delay, and
 * relies on stored flags to show its popup once.
 */
#include "game/scenes/InstanceLoading.h"

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "game/scenes/SceneKeys.h"
#include "game/services/AnalyticsChannel.h"
#include "game/services/EventTracking.h"

#ifndef PLUMVALE_VERSION
// Used when the build defines no version; the dotless form is then "000".
#define PLUMVALE_VERSION "0.0.0"
#endif

namespace {

constexpr double kRatingCheckDelay = 3.0;
constexpr double kNoRatingBefore = 10.0;  // seconds of real time since the game started

}  // namespace

InstanceLoading* InstanceLoading::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<InstanceLoading>::OpenIn(engine);
}

std::string InstanceLoading::VersionWithoutDots(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '.') out.push_back(c);
  }
  return out;
}

void InstanceLoading::Awake() {
  version = VersionWithoutDots(PLUMVALE_VERSION);
  if (engine::Text* text = versionText.Get())
    text->SetText(std::string(scene_keys::kTextVersionPrefix) + PLUMVALE_VERSION);
  if (!engine::SceneSingleton<InstanceLoading>::Claim(*this)) {
    engine::Destroy(&node());
    return;
  }
  // Made a root first, because a parent destroyed with its scene would take this node along.
  if (node().Parent() != nullptr) node().SetParent(nullptr);
  node().GetScene()->GetEngine().DontDestroyOnLoad(&node());
  // Nothing to cover at start-up.
  if (Loading_Control* overlay = loading.Get()) {
    if (overlay->node().ActiveSelf()) overlay->SkipLoading();
  }
}

void InstanceLoading::OnDestroy() { engine::SceneSingleton<InstanceLoading>::Release(*this); }

void InstanceLoading::ShowOverlay() {
  Loading_Control* overlay = loading.Get();
  if (overlay == nullptr) return;
  engine::LogLine() << scene_keys::kLogLoadOpen;
  // The time and flags are set before the node is activated, so the overlay finds them in place
  // when it starts.
  CallLoadingToScene(1.5f);
  if (overlay->node().ActiveSelf()) {
    // Already up: it keeps covering, now until this change is done.
    overlay->isStillLoading = true;
    return;
  }
  overlay->node().SetActive(true);
}

void InstanceLoading::CallLoadingToScene(float time) {
  if (Loading_Control* overlay = loading.Get()) {
    overlay->loadingTime = time;
    overlay->isManualEnd = true;
    overlay->isNotDestroy = true;
  }
}

void InstanceLoading::LoadDone() {
  // The latch outlasts the overlay: a report that arrives while no overlay is set is still
  // remembered, until BeginSceneChange clears it.
  loadDoneLatch_ = true;
  if (Loading_Control* overlay = loading.Get()) overlay->isStillLoading = false;
}

void InstanceLoading::CallEventTracking(std::string_view log) {
  // The expanded name is both logged and sent, so the log shows exactly what the channel receives.
  std::string name = ExpandVersion(log, version);
  engine::LogLine() << scene_keys::kLogTrackPrefix << name;
  AnalyticsChannel::Of(node().GetScene()->GetEngine()).Send(name);
}

void InstanceLoading::InvokeCallCheckPopupRate() { Routines().Start(CheckPopupRateLater()); }

engine::Routine InstanceLoading::CheckPopupRateLater() {
  co_await engine::WaitSeconds(kRatingCheckDelay);
  CallCheckPopupRate();
}

void InstanceLoading::CallCheckPopupRate() {
  engine::Engine& eng = node().GetScene()->GetEngine();
  engine::PlainStore* plain = scene_keys::PlainOf(eng);
  if (plain == nullptr || popupRate.key.empty()) return;
  if (plain->GetInt(scene_keys::kPopupRateIsShowed, 0) != 0 || plain->GetInt(scene_keys::kPopupRateIsRated, 0) != 0)
    return;
  // Nothing is marked when it is too early, so a later call can still show the popup. A check
  // requested 5 s into the run wakes at about 8 s and gives up; one requested at 9 s wakes at
  // about 12 s and goes on.
  if (eng.GetTime().realtimeSinceStartup <= kNoRatingBefore) return;
  engine::Scene* scene = eng.ActiveScene();
  if (scene == nullptr) return;
  if (auto made = eng.Scenes().InstantiateNow(popupRate.key, *scene); !made) {
    engine::LogLine() << made.error();
    return;
  }
  // Marked only after the popup exists, so a failed instantiation can be tried again.
  plain->SetInt(scene_keys::kPopupRateIsShowed, 1);
}
