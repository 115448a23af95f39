#pragma once

#include "game/characters/CharacterBodyPart.h"
#include "game/world/ObjectBase.h"

// The holder of a character's hand or head: what the hand holds, or the head wears, hangs under it
// as its child, so that it is saved with the character and comes back in the same hand.
class HandObject : public ObjectBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("myBodyPart", &HandObject::myBodyPart);
  }

  CharacterBodyPart* myBodyPart = nullptr;

  void ActionWhenRemoveChild() override;
};
