/*
 * Turns touches on buttons and buildings into scene loads. A scene name is checked first, then
 * goes either straight to the scene manager or to the transition gate, which loads it around an
 * interstitial; with no gate in the scene the load is asked for directly. A building's touch runs
 * in two halves: OnTouch raises the load flag and starts a timed routine, and LoadStep asks for
 * the load once the wait is over. The flag keeps a second touch from starting a second change, and
 * the loading overlay lowers it after its fade.
 */
#include "game/scenes/LoadSceneButton.h"

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/TransitionGate.h"
#include "game/services/AnalyticsChannel.h"
#include "game/world/SDKManager.h"

engine::Engine& LoadSceneButton::GetEngine() const { return node().GetScene()->GetEngine(); }

bool LoadSceneButton::Accepts(const std::string& nameScene) const {
  if (scene_keys::IsKnownScene(nameScene)) return true;
  engine::LogLine() << "SCENES: '" << nameScene << "' is not a scene of the game; nothing is loaded";
  return false;
}

// The flag is inverted on the way: isOffBGM false, the default, turns the music on. With no music
// player the call does nothing.
void LoadSceneButton::MusicFollowsFlag() {
  if (InstanceBgm* bgm = InstanceBgm::OpenIn(GetEngine())) bgm->SetMusicOn(!isOffBGM);
}

void LoadSceneButton::LoadScene(const std::string& nameScene) {
  if (!Accepts(nameScene)) return;
  GetEngine().Scenes().LoadScene(nameScene);
  MusicFollowsFlag();
}

void LoadSceneButton::LoadSceneAsy(const std::string& nameScene) {
  if (!Accepts(nameScene)) return;
  GetEngine().Scenes().LoadSceneAsync(nameScene);
}

void LoadSceneButton::LoadSceneAdditive(const std::string& nameScene) {
  if (!Accepts(nameScene)) return;
  GetEngine().Scenes().LoadScene(nameScene, engine::LoadSceneMode::Additive);
}

void LoadSceneButton::LoadFromAds(const std::string& nameScene) {
  if (!Accepts(nameScene)) return;
  MusicFollowsFlag();
  if (TransitionGate* gate = TransitionGate::OpenIn(GetEngine())) {
    // The gate starts the load itself, so it has to know the scene before the interstitial is
    // asked for.
    gate->SetNextScene(nameScene);
    gate->ShowInterstitial(static_cast<InterstitialType>(interstitialType));
  } else {
    LoadSceneAsy(nameScene);
  }
  PlayAudioClick();
}

void LoadSceneButton::LoadAnotherFloor(const std::string& nameScene) {
  if (!Accepts(nameScene)) return;
  engine::Engine& eng = GetEngine();
  if (engine::PlainStore* plain = scene_keys::PlainOf(eng)) {
    // A failed save is logged and the move goes on: the player still reaches the next floor.
    if (engine::Status saved = plain->Save(); !saved) engine::LogLine() << saved.error();
  }
  // Set before the pass: outside a frame the gate's load builds the next room at once.
  if (SDKManager* sdk = SDKManager::OpenIn(eng)) sdk->SetMoveCameraToStartPos(true);
  if (TransitionGate* gate = TransitionGate::OpenIn(eng)) {
    gate->SetNextScene(nameScene);
    gate->ShowInterstitial(static_cast<InterstitialType>(interstitialType));
  } else {
    LoadSceneAsy(nameScene);
  }
  MusicFollowsFlag();
  PlayAudioClick();
}

void LoadSceneButton::SaveLastSceneBeforeCustom() {
  engine::Engine& eng = GetEngine();
  engine::PlainStore* plain = scene_keys::PlainOf(eng);
  // With no store or no open scene the name remembered earlier stays as it was.
  if (plain == nullptr || eng.ActiveScene() == nullptr) return;
  plain->SetString(scene_keys::kLastSceneBeforeCustomize, eng.ActiveScene()->Name());
}

void LoadSceneButton::NoLoading() {
  // The request is used up by Loading_Control, which sets the key back to 0 when it skips.
  if (engine::PlainStore* plain = scene_keys::PlainOf(GetEngine())) plain->SetInt(scene_keys::kNoLoading, 1);
}

void LoadSceneButton::LoadingHomeScene() { LoadScene(std::string(scene_keys::kLoadingScene)); }

void LoadSceneButton::EventTrackingLog(std::string_view log) {
  // The loading owner comes first; without one the event goes straight to the analytics channel,
  // so it is still sent.
  if (InstanceLoading* loading = InstanceLoading::OpenIn(GetEngine())) {
    loading->CallEventTracking(log);
  } else {
    AnalyticsChannel::Of(GetEngine()).Send(std::string(log));
  }
}

void LoadSceneButton::PlayAudioClick() {
  if (InstanceBgm* bgm = InstanceBgm::OpenIn(GetEngine())) bgm->PlayClickSFX();
}

// --- LoadSceneTrigger ---

void LoadSceneTrigger::Start() {
  engine::PlainStore* plain = scene_keys::PlainOf(GetEngine());
  // The badge shows while the key is absent; the test is for presence, not value. LoadStep writes
  // the same prefix plus sceneName, so both places must build the key alike.
  if (engine::Node* badge = objNew.Get(); badge != nullptr && plain != nullptr) {
    badge->SetActive(!plain->HasKey(std::string(scene_keys::kNewFloorPrefix) + sceneName));
  }
  if (engine::Button* button = node().GetComponent<engine::Button>()) {
    // Kept in a member because the listener captures this: the connection must not outlive the
    // component.
    click_ = button->AddClickListener([this] { OnTouch(); });
  }
}

// An empty result means that the building opens nothing, and OnTouch relies on that to stop before
// it raises the load flag. Without a store the main building falls back to "GameRoom1" itself.
std::string LoadSceneTrigger::Destination() const {
  if (sceneName == scene_keys::kGameRoom1) {
    const engine::PlainStore* plain = scene_keys::PlainOf(GetEngine());
    return plain != nullptr ? scene_keys::StayRoom(*plain) : std::string(scene_keys::kGameRoom1);
  }
  if (sceneName == scene_keys::kGameRoom3 || sceneName == scene_keys::kGameRoom4) return sceneName;
  return {};
}

void LoadSceneTrigger::OnTouch() {
  engine::Engine& eng = GetEngine();
  TransitionGate* gate = TransitionGate::OpenIn(eng);
  // Checked before anything is changed, so the touch can simply be repeated once the connection is
  // back. With no gate the connection is not checked.
  if (gate != nullptr && !gate->HasInternet()) {
    gate->ShowNoInternet(true);
    return;
  }
  if (scene_flow::IsLoadScene(eng)) return;
  const std::string destination = Destination();
  if (destination.empty()) {
    // A building that opens nothing must not leave later touches ignored.
    engine::LogLine() << "SCENES: the building '" << sceneName << "' opens no room";
    return;
  }
  // Raised before the wait, not after it: with timeWait at 0.3, a second touch 0.1 s later already
  // finds the flag set and is ignored.
  scene_flow::SetIsLoadScene(eng, true);
  if (InstanceLoading* loading = InstanceLoading::OpenIn(eng)) {
    // The change is begun before the overlay is shown, because the overlay judges the end of its
    // wait by the change's target.
    loading->BeginSceneChange(destination);
    if (timeWait > 0.0f) loading->ShowOverlay();
  }
  Routines().Start(LoadAfter(timeWait));
  MusicFollowsFlag();
  PlayAudioClick();
  if (!log.empty()) EventTrackingLog(log);
}

engine::Routine LoadSceneTrigger::LoadAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  LoadStep();
}

void LoadSceneTrigger::LoadStep() {
  engine::Engine& eng = GetEngine();
  // The opposite of LoadAnotherFloor: a room entered from the map does not send the camera to its
  // start position. It is set before the load for the same reason as there.
  if (SDKManager* sdk = SDKManager::OpenIn(eng)) sdk->SetMoveCameraToStartPos(false);
  if (sceneName == scene_keys::kGameRoom1) {
    LoadFromAds(Destination());
    return;
  }
  if (sceneName == scene_keys::kGameRoom3 || sceneName == scene_keys::kGameRoom4) {
    if (engine::PlainStore* plain = scene_keys::PlainOf(eng)) {
      // Marks the room as opened, which hides the badge the next time Start runs. This happens
      // after the wait and before the load; a failed save is logged and does not hold the load
      // back.
      plain->SetInt(std::string(scene_keys::kNewFloorPrefix) + sceneName, 1);
      if (engine::Status saved = plain->Save(); !saved) engine::LogLine() << saved.error();
    }
    LoadFromAds(sceneName);
  }
}
