/*
 * Builds the emote view under a canvas and connects it to the game's services. The template is
 * looked up, instantiated as a child of the canvas root, and its links are then filled with small
 * functions. A failure at any step ends the work early and leaves the links unset; template and
 * instantiation errors are logged.
 */
#include "game/scenes/EmoteRing.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/Loading_Control.h"
#include "game/services/Rewards.h"

namespace {
constexpr const char* kEmoteViewTemplate = "ui/EmoteView";
}  // namespace

void AddEmoteRing(engine::Node& canvasRoot) {
  engine::Scene* scene = canvasRoot.GetScene();
  if (scene == nullptr) return;
  engine::Engine& eng = scene->GetEngine();
  auto data = eng.Scenes().Templates().Get(kEmoteViewTemplate);
  if (!data) {
    engine::LogLine() << "EMOTES: " << data.error();
    return;
  }
  auto made = eng.Scenes().GetInstantiator().Instantiate(**data, *scene, &canvasRoot);
  if (!made) {
    engine::LogLine() << "EMOTES: " << made.error();
    return;
  }
  auto* view = (*made)->GetComponent<EmoGroupControl_View>();
  if (view == nullptr) return;
  // The links keep only the engine pointer and look up the loading and music objects at each call,
  // since these may be absent or replaced during the view's life. When one is absent,
  // isLoadingShown answers false and the other calls do nothing.
  engine::Engine* e = &eng;
  view->links.isLoadingShown = [e] {
    const InstanceLoading* loading = InstanceLoading::OpenIn(*e);
    const Loading_Control* overlay = loading != nullptr ? loading->loading.Get() : nullptr;
    return overlay != nullptr && overlay->IsRunning();
  };
  view->links.track = [e](std::string_view event) {
    if (InstanceLoading* loading = InstanceLoading::OpenIn(*e)) loading->CallEventTracking(event);
  };
  view->links.playClick = [e] {
    if (InstanceBgm* bgm = InstanceBgm::OpenIn(*e)) bgm->PlayClickSFX();
  };
  // The gift panel stands in for the video; the reward call keeps the key through a kill.
  view->links.showUnlockVideo = [e](std::string unlockKey, std::function<void()> onReward) {
    Rewards::Request(*e, RewardAdsType::UnlockAnimation, std::move(unlockKey), std::move(onReward));
  };
}
