#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"
#include "game/world/ObjectBase.h"

// A food with a second form that makes it edible (an egg cracked, a cucumber sliced): a one-way
// switch. The first tap changes it for good (the changed form is its saved isOn, its sprite
// sprChangeState, its footprint localPosXLeft/localPosXRight, its second touch shape); later taps
// do nothing. With two touch shapes on its own node, the first is the whole form's, the second the
// changed form's.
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
  std::vector<engine::Collider2D*> arrayPoly;  // the food's own touch shapes (code, at creation)

  void OnAwake() override;
  void OnStart() override;
  void OnState(bool initState) override;

 protected:
  // The start step after the base's: the saved form again.
  void ApplySavedForm();
  // Whether the changed form has a footprint of its own (a food bag keeps its width).
  bool hasFootprint = true;

 private:
  void ShowChanged();
  void ShowShape(int index);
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

// Spaghetti: opened and ready on a tap.
class Spaghetti : public ChangedStateFood {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ChangedStateFood::Describe(t);
  }
};

// The food bag, opened on a tap; the open bag is as wide as the shut one. Its start step is its
// own: it shows the saved form and skips the base start step.
class FoodBag : public ChangedStateFood {
 public:
  FoodBag() { hasFootprint = false; }
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ChangedStateFood::Describe(t);
  }
  void OnStart() override;
};
