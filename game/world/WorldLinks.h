#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Signal.h"
#include "engine/scene/Engine.h"

class ObjectBase;

// What the world core of one engine tells, and asks of, the parts of the game built on top of it:
// the loading overlay, character looks, the effect sounds, and whoever waits for a room to be
// whole. Each link is empty until that part connects it, and an empty link does nothing, so rooms
// open, save and spawn on their own (and in tests). Every engine has its own, so a link never
// reaches into another run. Main thread only, like everything in the world.
class WorldLinks final : public engine::EngineModule {
 public:
  explicit WorldLinks(engine::Engine& /*engine*/) {}
  // The links of this engine (made empty on first use).
  static WorldLinks& Of(engine::Engine& engine) { return engine.Module<WorldLinks>(); }

  // Loading overlay: the room has all its objects, or has nothing to load.
  std::function<void()> loadDone;

  // Effect sounds: the shared pick-up sound.
  std::function<void()> playPickSound;
  // Effect sounds: a thing a finger let go of has landed.
  std::function<void()> playDropSound;

  // Characters: give a restored character the look saved for its identity.
  std::function<void(ObjectBase& character, std::int32_t characterID)> loadCharacterFrom;

  // Raised once per room opening when everything is spawned (at the first frame in test mode).
  // Objects connect when they are created and keep the connection while they live.
  engine::Signal<> objectLoaded;  // given: GameManager.onObjectLoaded
};
