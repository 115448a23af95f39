#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/LoadSceneButton.h"

namespace engine {
class Engine;
}  // namespace engine

enum class InterstitialType : std::int32_t {
  CreateCharacter = 0,
  OpenHouse = 1,
  PopupRate = 2,
  ResetWorld = 3,
  Back = 4,
  CustomeDone = 5,
  ShopBack = 6,
};

// The step a pass of the gate makes before its follow-up, and calls `done` when it is over. This
// game shows children no advertising: the one provider it ships completes at once.
class InterstitialProvider {
 public:
  virtual ~InterstitialProvider() = default;
  virtual void Show(InterstitialType type, std::function<void()> done) = 0;
};

class LocalInterstitialProvider final : public InterstitialProvider {
 public:
  void Show(InterstitialType /*type*/, std::function<void()> done) override { done(); }
};

// Whether the network can be reached. Nothing in this offline build needs it; tests hand in a
// fake to see the notice.
class ConnectivitySource {
 public:
  virtual ~ConnectivitySource() = default;
  virtual bool IsNetworkReachable() const = 0;
};

class OfflineConnectivity final : public ConnectivitySource {
 public:
  // No action of the game needs a connection, so none is ever refused for the lack of one.
  bool IsNetworkReachable() const override { return true; }
};

// The transition gate: the one way scenes change and prepared dialogs open. Callers name the
// target (nextScene or spawnObj), pass the gate with a type, and the gate performs the follow-up
// of that type after its interstitial step. It also owns the no-internet notice.
class TransitionGate : public engine::Component {  // given: MobileAdsController
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("cgNoInternet", &TransitionGate::cgNoInternet)
        .Field("sceneLoad", &TransitionGate::sceneLoad)
        .Field("nextScene", &TransitionGate::nextScene)
        .Field("spawnObj", &TransitionGate::spawnObj);
  }
  static TransitionGate* OpenIn(const engine::Engine& engine);

  void ShowInterstitial(InterstitialType type);
  void CompleteInterstitial();
  void SetNextScene(const std::string& nameScene) { nextScene = nameScene; }
  void SetSpawnObject(const engine::AssetRef& obj) { spawnObj = obj; }  // given: SetSpawnObject
  bool HasInternet() const;
  void ShowNoInternet(bool isShow);

  void SetProvider(std::unique_ptr<InterstitialProvider> provider) { provider_ = std::move(provider); }
  void SetConnectivity(std::unique_ptr<ConnectivitySource> source) { connectivity_ = std::move(source); }

  engine::Handle<engine::CanvasGroup> cgNoInternet;
  InterstitialType currentInterstitialType = InterstitialType::OpenHouse;
  engine::Handle<LoadSceneButton> sceneLoad;
  bool isInterRewardShowing = false;  // given: isInter_Reward_Showing
  std::string nextScene;
  engine::AssetRef spawnObj;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Engine& GetEngine() const;
  void Spawn();

  std::unique_ptr<InterstitialProvider> provider_ = std::make_unique<LocalInterstitialProvider>();
  std::unique_ptr<ConnectivitySource> connectivity_ = std::make_unique<OfflineConnectivity>();
  std::uint64_t appListener_ = 0;
};
