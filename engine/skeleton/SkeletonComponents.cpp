/*
 * Ties each skeleton component class to the name under which the given registry knows it, so that
 * the component can be found by that string.
 */
#include "engine/skeleton/SkeletonComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace engine {

void RegisterSkeletonComponents(ComponentRegistry& registry) {
  registry.Register<SkeletonAnimation>("SkeletonAnimation");
  registry.Register<SkeletonGraphic>("SkeletonGraphic");
  registry.Register<BoneFollower>("BoneFollower");
}

}  // namespace engine
