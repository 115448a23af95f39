#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// A button that puts a template into the room: where the template puts it, at the finger, or at
// the button's own node. The last one may wait between presses, so that a quick second press
// makes nothing.
class CallObject : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("objectCall", &CallObject::objectCall)
        .Field("interstitialType", &CallObject::interstitialType)
        .Field("offset", &CallObject::offset)
        .Field("waitTime", &CallObject::waitTime);
  }

  engine::AssetRef objectCall;        // the template to put in
  std::int32_t interstitialType = 0;  // the gate to pass first (read by the call through the gate)
  glm::vec3 offset{0.0f};             // from this node, for CallOutObjectWithoutAdsOnThis
  float waitTime = 0.0f;              // seconds between two presses that make something; 0: no wait
  bool isWaiting = false;             // (code)

  // Each makes one instance, asynchronously (the template loads first).
  void CallOutObjectWithoutAds();
  void CallOutObjectWithoutAdsOnHand();  // at the pointer's world point (depth 0), unrotated
  void CallOutObjectWithoutAdsOnThis();  // at this node + offset, unrotated; ignored while waiting
  void DoneWaiting() { isWaiting = false; }

 private:
  // Loads the template and makes the instance; at `at` (unrotated) when given.
  engine::Routine CallOut(engine::AssetRef key, std::optional<glm::vec3> at);
  engine::Routine Wait(float seconds);
};
