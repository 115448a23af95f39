#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

// Interface elements pop in with a small overshoot and pop out by shrinking. Every scale is
// uniform and every step happens once per frame with that frame's time.
//
//   pop-in (on enable, after stopping whatever ran):
//     scale 0.01 -> wait delay -> grow from minSize by speed/s while below maxSize
//     -> maxSize -> shrink by 1.5 speed/s while above 1 -> exactly 1
//   pop-out (UIPopInOut):   from 1 shrink by 1.8 speed/s while above 0 -> minSize -> one frame ->
//                           destroy (isDestroy) or deactivate the node (its parent with isOffParent)
//   pop-out (UIJustPopOut): the same from maxSize while above minSize, logging each size
class UIBase : public engine::Component {
 public:
  virtual void GoIn() {}
  virtual void GoOut() {}
  virtual void DestroyThis();
};

class UIPopInOut : public UIBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("minSize", &UIPopInOut::minSize)
        .Field("maxSize", &UIPopInOut::maxSize)
        .Field("speed", &UIPopInOut::speed)
        .Field("delay", &UIPopInOut::delay)
        .Field("isDestroy", &UIPopInOut::isDestroy)
        .Field("isOffParent", &UIPopInOut::isOffParent);
  }

  void GoIn() override;
  void GoOut() override;
  // Scale 0 now, the pop-in after `wait` seconds: staggered tabs.
  void StartPop(float wait);

  float minSize = 0.6f;
  float maxSize = 1.1f;
  float speed = 4.0f;
  float delay = 0.0f;
  bool isDestroy = false;
  bool isOffParent = false;

 protected:
  void OnEnable() override;
  // The node whose scale moves: its own, or its parent's with isOffParent.
  engine::Node& Target() const;
  void SetScale(float size) const;
  engine::Routine PopIn(float wait);
  engine::Routine PopOut(float from, float until, bool logSizes);
};

class UIJustPopOut : public UIPopInOut {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    UIPopInOut::Describe(t);
  }
  void GoOut() override;
};
