#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/scenes/Loading_Control.h"

namespace engine {
class Engine;
}  // namespace engine

// The run-long owner of the overlay, the version text, the event channel and the rating check. It
// sits on the node above the overlay's, so ending or skipping the overlay never takes it along.
class InstanceLoading : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("versionText", &InstanceLoading::versionText)
        .Field("loading", &InstanceLoading::loading)
        .Field("popupRate", &InstanceLoading::popupRate);
  }
  static InstanceLoading* OpenIn(const engine::Engine& engine);  // given: instance

  // Shows the overlay for a scene change that ends when the room reports it is loaded.
  void ShowOverlay();
  void CallLoadingToScene(float time);
  // A scene change to `target` starts: the next "loaded" report is the new scene's, and the
  // overlay waits for that scene to be the open one.
  void BeginSceneChange(std::string target) {
    loadDoneLatch_ = false;
    changeTarget_ = std::move(target);
  }
  const std::string& ChangeTarget() const { return changeTarget_; }
  void LoadDone();
  bool IsLoadDoneLatched() const { return loadDoneLatch_; }
  void CallEventTracking(std::string_view log);
  void InvokeCallCheckPopupRate();
  void CallCheckPopupRate();

  // The application version without its dots ("0.1.0" -> "010").
  static std::string VersionWithoutDots(std::string_view version);

  std::string version;
  engine::Handle<engine::Text> versionText;
  engine::Handle<Loading_Control> loading;
  engine::AssetRef popupRate;
  engine::Signal<> onRateDone;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine CheckPopupRateLater();
  bool loadDoneLatch_ = false;
  std::string changeTarget_;
};
