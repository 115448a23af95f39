#pragma once

class DragAndDrop2D;

// What a character's body part offers to an object let go over it: the character work makes its
// body-part component one of these. The drag component asks the first body part under a released
// object (never when the dropped object is a character itself).
class BodyPartDropTarget {
 public:
  // Takes the object (typically through dragDrop.SetFixPosition on a hand or the head) and answers
  // true, or leaves it to fall and answers false.
  virtual bool CheckInteractWithBodyPart(DragAndDrop2D& dragDrop) = 0;

 protected:
  BodyPartDropTarget() = default;
  BodyPartDropTarget(const BodyPartDropTarget&) = default;
  BodyPartDropTarget& operator=(const BodyPartDropTarget&) = default;
  ~BodyPartDropTarget() = default;
};
