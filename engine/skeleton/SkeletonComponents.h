#pragma once

namespace engine {

class ComponentRegistry;

// Adds "SkeletonAnimation", "SkeletonGraphic" and "BoneFollower" for scenes and templates.
void RegisterSkeletonComponents(ComponentRegistry& registry);

}  // namespace engine
