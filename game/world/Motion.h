#pragma once

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

// The numbers and tween names of the room's motions, in one place: the hop of a thing onto a place
// or into a container, and the press feedback.
namespace Motion {

// A hop's height and time grow with its length, within bounds, so a short hop is quick and low and
// a long one still lands within a moment.
inline float HopHeight(float distance) { return std::clamp(distance, 0.1f, 1.0f); }
inline float HopSeconds(float distance) { return std::clamp(distance / 10.0f, 0.3f, 0.7f); }

// The hop back up from below the room's lowest height: small and quick.
inline constexpr float kLowestHopHeight = 0.1f;
inline constexpr float kLowestHopSeconds = 0.1f;

// Press feedback: a pressed thing grows a little, and back, over this time.
inline constexpr float kPressedScale = 1.05f;
inline constexpr float kPressScaleSeconds = 0.1f;

// The id of a node's hops onto slots and into containers, so that picking it up can stop them.
inline std::string HopTweenId(const engine::Node& node) { return engine::Concat("hop:", node.GetInstanceID()); }
// The id of a node's press-feedback scale tween.
inline std::string PressScaleTweenId(const engine::Node& node) {
  return engine::Concat("press-scale:", node.GetInstanceID());
}

// The tweens of the engine the node's scene runs in; null for a node outside a scene.
inline engine::Tweens* TweensOf(const engine::Node& node) {
  engine::Scene* scene = node.GetScene();
  return scene == nullptr ? nullptr : &scene->GetEngine().Module<engine::Tweens>();
}

}  // namespace Motion
