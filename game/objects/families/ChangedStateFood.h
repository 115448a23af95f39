#pragma once

#include "game/world/ObjectBase.h"

// A food with a second form that makes it edible (an egg cracked, a cucumber sliced): a one-way
// switch. The first tap changes it for good (the changed form is its saved isOn, its sprite
// sprChangeState, its footprint localPosXLeft/localPosXRight); later taps do nothing.
class ChangedStateFood : public ObjectBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("localPosXLeft", &ChangedStateFood::localPosXLeft)
        .Field("localPosXRight", &ChangedStateFood::localPosXRight);
  }

  float localPosXLeft = 0.0f;
  float localPosXRight = 0.0f;

  void OnStart() override;
  void OnState(bool initState) override;

 private:
  void ShowChanged();
};

// The food kinds of the kitchen that change by a tap.
class Egg : public ChangedStateFood {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ChangedStateFood::Describe(t);
  }
};

class Cucumber : public ChangedStateFood {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ChangedStateFood::Describe(t);
  }
};
