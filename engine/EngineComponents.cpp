#include "engine/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterCameraComponents(registry);
  RegisterPhysicsComponents(registry);
  registry.Register<SortingGroup>("SortingGroup");
  registry.Register<SpriteMask>("SpriteMask");
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
