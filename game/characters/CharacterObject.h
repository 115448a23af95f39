#pragma once

#include "game/world/ObjectBase.h"

// A character as a world object. This is the smallest form the world core needs (a type to find
// under containers and to spawn from the character template); postures, looks, hands and emotes
// are added to it by the character work.
class CharacterObject : public ObjectBase {
 public:
  bool IsCharacter() const override { return true; }
};
