/*
 * Carries a request to change scene or open a dialog through an interstitial step and then
 * performs it. The caller sets nextScene or spawnObj first, ShowInterstitial stores the type and
 * hands the provider a callback, and CompleteInterstitial acts on the stored type. The target is
 * read when the follow-up runs, not when the pass begins. The gate also takes down its connection
 * notice on application events.
 */
#include "game/scenes/TransitionGate.h"

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "game/creator/SkinCustom_View.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/SceneKeys.h"

TransitionGate* TransitionGate::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<TransitionGate>::OpenIn(engine);
}

engine::Engine& TransitionGate::GetEngine() const { return node().GetScene()->GetEngine(); }

void TransitionGate::Awake() {
  if (!engine::SceneSingleton<TransitionGate>::Claim(*this)) {
    engine::Destroy(&node());
    return;
  }
  if (node().Parent() != nullptr) node().SetParent(nullptr);
  GetEngine().DontDestroyOnLoad(&node());
  if (sceneLoad.Get() == nullptr) sceneLoad = engine::Handle<LoadSceneButton>(node().GetComponent<LoadSceneButton>());
  engine::Handle<TransitionGate> self(this);
  // Coming back to the foreground with a connection takes the notice down.
  appListener_ = GetEngine().AddApplicationListener([self](engine::ApplicationEvent event) {
    TransitionGate* gate = self.Get();
    if (gate == nullptr || event == engine::ApplicationEvent::Quit) return;
    if (gate->HasInternet()) gate->ShowNoInternet(false);
  });
}

void TransitionGate::OnDestroy() {
  // A copy rejected in Awake never registered a listener, and its id is still 0.
  if (appListener_ != 0) GetEngine().RemoveApplicationListener(appListener_);
  engine::SceneSingleton<TransitionGate>::Release(*this);
}

void TransitionGate::ShowInterstitial(InterstitialType type) {
  // Must be set before Show: the local provider calls back at once, so the follow-up runs before
  // this method returns.
  currentInterstitialType = type;
  engine::LogLine() << scene_keys::kLogShowInterstitial;
  const bool changesScene = type == InterstitialType::CreateCharacter || type == InterstitialType::OpenHouse ||
                            type == InterstitialType::Back;
  if (changesScene) {
    if (InstanceLoading* loading = InstanceLoading::OpenIn(GetEngine())) loading->BeginSceneChange(nextScene);
  }
  engine::Handle<TransitionGate> self(this);
  provider_->Show(type, [self] {
    if (TransitionGate* gate = self.Get()) gate->CompleteInterstitial();
  });
}

void TransitionGate::CompleteInterstitial() {
  engine::Engine& eng = GetEngine();
  // Normal speed is restored before the follow-up, so an earlier pause does not carry into the
  // next scene or dialog.
  eng.GetTime().timeScale = 1.0f;
  isInterRewardShowing = false;
  LoadSceneButton* loader = sceneLoad.Get();
  switch (currentInterstitialType) {
    case InterstitialType::CreateCharacter:
      if (loader != nullptr) loader->LoadScene(nextScene);
      break;
    case InterstitialType::OpenHouse:
      if (loader != nullptr) loader->LoadSceneAsy(nextScene);
      break;
    case InterstitialType::PopupRate:
    case InterstitialType::ResetWorld:
      Spawn();
      break;
    case InterstitialType::Back: {
      const engine::Scene* active = eng.ActiveScene();
      const bool fromCustomize = active != nullptr && active->Name() == scene_keys::kCustomize;
      if (fromCustomize) {
        if (const engine::PlainStore* plain = scene_keys::PlainOf(eng)) {
          // Leaving the customize scene, the target comes from the store; without a store
          // nextScene stays as the caller set it.
          nextScene = scene_keys::SceneBeforeCustomize(*plain, nextScene);
        }
      }
      InstanceLoading* loading = InstanceLoading::OpenIn(eng);
      // Leaving any other scene, or returning to the map choice, loads directly. From customize to
      // another scene the overlay goes up, the load is asynchronous and the music is switched off.
      if (!fromCustomize || nextScene == scene_keys::kSelectMap) {
        if (loader != nullptr) loader->LoadScene(nextScene);
      } else {
        if (loading != nullptr) {
          // Announced again because nextScene may have been replaced since ShowInterstitial
          // announced it.
          loading->BeginSceneChange(nextScene);
          loading->ShowOverlay();
        }
        if (loader != nullptr) loader->LoadSceneAsy(nextScene);
        if (InstanceBgm* bgm = InstanceBgm::OpenIn(eng)) bgm->SetMusicOn(false);
      }
      if (loading != nullptr) loading->InvokeCallCheckPopupRate();
      break;
    }
    case InterstitialType::CustomeDone:
      if (SkinCustom_View* creator = SkinCustom_View::OpenIn(eng)) creator->BackAfterAds();
      break;
    // Nothing follows beyond the resets at the top.
    case InterstitialType::ShopBack:
      break;
  }
}

// The object is made in the active scene. spawnObj is not cleared, so a later pass of these types
// makes the same one unless the caller sets another.
void TransitionGate::Spawn() {
  engine::Engine& eng = GetEngine();
  engine::Scene* scene = eng.ActiveScene();
  if (spawnObj.key.empty() || scene == nullptr) return;
  if (auto made = eng.Scenes().InstantiateNow(spawnObj.key, *scene); !made) engine::LogLine() << made.error();
}

bool TransitionGate::HasInternet() const {
  if (connectivity_->IsNetworkReachable()) return true;
  engine::LogLine() << scene_keys::kLogNoInternet;
  return false;
}

void TransitionGate::ShowNoInternet(bool isShow) {
  if (engine::CanvasGroup* panel = cgNoInternet.Get()) {
    panel->SetAlpha(isShow ? 1.0f : 0.0f);
    // Changed together with alpha, since an invisible panel that still blocked raycasts would
    // swallow taps meant for what lies behind it.
    panel->SetBlocksRaycasts(isShow);
    panel->SetInteractable(isShow);
  }
  engine::LogLine() << (isShow ? scene_keys::kLogShowInternetPanel : scene_keys::kLogHideInternetPanel);
}
