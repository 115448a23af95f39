#pragma once

namespace engine {

class ComponentRegistry;

// Adds the render components that scenes and templates may name: SpriteRenderer, SortingGroup,
// SpriteMask, GlobalLight2D, ParticleEmitter, FrameSequencePlayer (the camera registers apart).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
