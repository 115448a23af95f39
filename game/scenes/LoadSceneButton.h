#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Engine;
}  // namespace engine

// The ways from one scene to another. Every method takes a scene name and refuses, with one log
// line, a name that is not one of the game's scenes: names come from the stores and from content.
// Loads asked for during a frame happen at the end of that frame, so whatever the caller sets after
// asking (the camera flag, a record move) is in place when the new scene wakes.
class LoadSceneButton : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("isOffBGM", &LoadSceneButton::isOffBGM).Field("interstitialType", &LoadSceneButton::interstitialType);
  }

  void LoadScene(const std::string& nameScene);
  void LoadSceneAsy(const std::string& nameScene);  // given: LoadSceneAsy
  void LoadSceneAdditive(const std::string& nameScene);
  // Through the transition gate with interstitialType.
  void LoadFromAds(const std::string& nameScene);
  // To another floor of the house: saves the plain store, starts the next room at its start
  // camera position, through the gate.
  void LoadAnotherFloor(const std::string& nameScene);
  void SaveLastSceneBeforeCustom();
  void NoLoading();
  void LoadingHomeScene();
  void EventTrackingLog(std::string_view log);
  void PlayAudioClick();

  bool isOffBGM = false;
  std::int32_t interstitialType = 1;  // OpenHouse

 protected:
  engine::Engine& GetEngine() const;
  bool Accepts(const std::string& nameScene) const;
  void MusicFollowsFlag();
};

// A building of the map: a touch opens its room under the overlay. "GameRoom1" is the main
// building and opens the room the player last went to ("SceneStay"); "GameRoom3" and
// "GameRoom4" show a badge until first opened.
class LoadSceneTrigger : public LoadSceneButton {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    LoadSceneButton::Describe(t);
    t.Field("sceneName", &LoadSceneTrigger::sceneName)
        .Field("timeWait", &LoadSceneTrigger::timeWait)
        .Field("log", &LoadSceneTrigger::log)
        .Field("objNew", &LoadSceneTrigger::objNew);
  }

  // The player touched the building.
  void OnTouch();
  // The scene a touch opens now: the stored room for the main building.
  std::string Destination() const;

  std::string sceneName;
  float timeWait = 0.3f;
  std::string log;
  engine::Handle<engine::Node> objNew;

 protected:
  void Start() override;

 private:
  engine::Routine LoadAfter(float seconds);
  void LoadStep();
  engine::ScopedConnection click_;
};
