#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace engine {
class Engine;
}  // namespace engine

class InstanceLoading;

// The loading overlay that covers a scene change until the new room has all its objects.
//
//   start (node enabled): "NoLoading" > 0 without manual end -> skip (key back to 0, deactivate)
//                         else opaque, figure white, routine, "[ver]_loading_start" with isTrack
//   routine: isLoadScene, isStillLoading, fill 0 -> 0.25 s -> fill = curve(t / loadingTime)
//            -> fill 1 -> 0.5 s (automatic) | until done (manual) -> end
//   done (manual): once the change's target is the open scene, the load-done latch is set, or
//                  the room reports all objects loaded, or the scene is no room; or else when a
//                  minute of real time has passed
//   end: openPanel restarted, fade over fadeTime -> opacity 0, "[ver]_loading_end", isLoadScene
//        cleared, the node deactivated (the run-long overlay is never destroyed)
//
// The latch is what keeps a room that reports "loaded" before the routine starts (an empty room
// reports at once) from leaving the overlay up for ever: it is cleared only when a scene change
// starts, never by the routine.
class Loading_Control : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("canvasGroup", &Loading_Control::canvasGroup)
        .Field("fillLoading", &Loading_Control::fillLoading)
        .Field("animationCurveLoading", &Loading_Control::animationCurveLoading)
        .Field("skeletonRenderer", &Loading_Control::skeletonRenderer)
        .Field("BG", &Loading_Control::bg)
        .Field("openPanel", &Loading_Control::openPanel)
        .Field("loadingTime", &Loading_Control::loadingTime)
        .Field("fadeTime", &Loading_Control::fadeTime)
        .Field("backgroundScrollSpeed", &Loading_Control::backgroundScrollSpeed)
        .Field("isManualEnd", &Loading_Control::isManualEnd)
        .Field("isNotDestroy", &Loading_Control::isNotDestroy)
        .Field("isTrack", &Loading_Control::isTrack);
  }

  // The fill for a share of the loading time (0..1): the curve's keys (time, value), joined by
  // straight lines, held flat beyond the ends.
  float FillAt(float share) const;
  void SkipLoading();
  bool IsRunning() const { return running_; }

  engine::Handle<engine::CanvasGroup> canvasGroup;
  engine::Handle<engine::UiImage> fillLoading;
  std::vector<glm::vec2> animationCurveLoading{{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}};
  engine::Handle<engine::Graphic> skeletonRenderer;  // the figure on the overlay, faded with it
  engine::Handle<engine::RectTransform> bg;          // given: BG; a strip twice as wide as its tile
  engine::Handle<engine::Node> openPanel;
  float loadingTime = 1.5f;
  float fadeTime = 0.35f;
  float backgroundScrollSpeed = 0.1f;  // tile widths per second
  float offsetBG = 0.0f;
  bool isManualEnd = false;
  bool isNotDestroy = true;
  bool isTrack = true;
  bool isStillLoading = false;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine Loading();
  engine::Routine FadeOut();
  bool LoadIsDone() const;
  void SetCover(float alpha);
  void Finish();
  InstanceLoading* Owner() const;
  engine::Engine& GetEngine() const;

  bool running_ = false;
  float hop_ = 0.0f;
};
