#include "game/world/WorldLinks.h"

std::function<void()> WorldLinks::loadDone;
std::function<void(ObjectBase&)> WorldLinks::startScaleObject;
std::function<void(ObjectBase&)> WorldLinks::stopScaleObject;
std::function<void(ObjectBase&)> WorldLinks::firstSpawnNewObject;
std::function<void(ObjectBase&, glm::vec2)> WorldLinks::addImpulse;
std::function<void(ObjectBase&, float, glm::vec3)> WorldLinks::addForceForObject;
std::function<void()> WorldLinks::playPickSound;
std::function<void(ObjectBase&, std::int32_t)> WorldLinks::loadCharacterFrom;
std::function<void()> WorldLinks::fixedPosCamera;

void WorldLinks::Reset() {
  loadDone = nullptr;
  startScaleObject = nullptr;
  stopScaleObject = nullptr;
  firstSpawnNewObject = nullptr;
  addImpulse = nullptr;
  addForceForObject = nullptr;
  playPickSound = nullptr;
  loadCharacterFrom = nullptr;
  fixedPosCamera = nullptr;
}
