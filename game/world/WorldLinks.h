#pragma once

#include <cstdint>
#include <functional>

class ObjectBase;

// What the world core asks of the parts of the game built on top of it that do not exist yet: the
// loading overlay, character looks and the effect sounds. Each link is empty until that part
// connects it, and an empty link does nothing, so rooms open, save and spawn on their own (and in
// tests). Main thread only, like everything in the world.
struct WorldLinks {
  // Loading overlay: the room has all its objects, or has nothing to load.
  static std::function<void()> loadDone;

  // Effect sounds: the shared pick-up sound.
  static std::function<void()> playPickSound;

  // Characters: give a restored character the look saved for its identity.
  static std::function<void(ObjectBase& character, std::int32_t characterID)> loadCharacterFrom;

  // Empties every link (tests, and a game that is torn down).
  static void Reset();
};
