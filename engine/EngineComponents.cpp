/*
 * Fills one registry with the engine's component types by handing it to each subsystem's
 * registration function, then adds the audio component directly.
 */
#include "engine/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterCameraComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterSkeletonComponents(registry);
  RegisterUiComponents(registry);
  // Scene and template files use this string as the component's type, so renaming it breaks them.
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
