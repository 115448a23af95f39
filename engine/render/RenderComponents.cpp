/*
 * Binds the render component classes to the names under which a ComponentRegistry knows them.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/FrameSequencePlayer.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The string is independent of the C++ class name: after renaming a class, keep the string, or
  // scenes and templates that use it no longer match.
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<SortingGroup>("SortingGroup");
  registry.Register<SpriteMask>("SpriteMask");
  registry.Register<GlobalLight2D>("GlobalLight2D");
  registry.Register<ParticleEmitter>("ParticleEmitter");
  registry.Register<FrameSequencePlayer>("FrameSequencePlayer");
}

}  // namespace engine
