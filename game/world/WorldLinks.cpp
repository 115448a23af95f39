/*
 * Gives the static links their single storage; they start empty, and Reset empties them again.
 */
#include "game/world/WorldLinks.h"

std::function<void()> WorldLinks::loadDone;
std::function<void()> WorldLinks::playPickSound;
std::function<void(ObjectBase&, std::int32_t)> WorldLinks::loadCharacterFrom;

void WorldLinks::Reset() {
  loadDone = nullptr;
  playPickSound = nullptr;
  loadCharacterFrom = nullptr;
}
