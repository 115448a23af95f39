#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

class ObjectBase;

// What the world core asks of the parts of the game built on top of it: the loading overlay, the
// drag component, character looks, the effect sounds and the touch controller. Each link is empty
// until that part connects it, and an empty link does nothing, so rooms open, save and spawn on
// their own (and in tests). Main thread only, like everything in the world.
struct WorldLinks {
  // Loading overlay: the room has all its objects, or has nothing to load.
  static std::function<void()> loadDone;

  // Drag component of an object: press feedback starts / stops.
  static std::function<void(ObjectBase&)> startScaleObject;
  static std::function<void(ObjectBase&)> stopScaleObject;
  // Drag component: start falling from where the object is.
  static std::function<void(ObjectBase&)> firstSpawnNewObject;
  // Drag component: an impulse on the object's body.
  static std::function<void(ObjectBase&, glm::vec2 impulse)> addImpulse;
  // Drag component: throw for `seconds` with `force`.
  static std::function<void(ObjectBase&, float seconds, glm::vec3 force)> addForceForObject;

  // Effect sounds: the shared pick-up sound.
  static std::function<void()> playPickSound;

  // Characters: give a restored character the look saved for its identity.
  static std::function<void(ObjectBase& character, std::int32_t characterID)> loadCharacterFrom;

  // Touch controller: clamp the camera to the room after it was restored.
  static std::function<void()> fixedPosCamera;

  // Empties every link (tests, and a game that is torn down).
  static void Reset();
};
