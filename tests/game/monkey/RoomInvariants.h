#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Engine;
}  // namespace engine

class ObjectBase;

namespace monkey {

// The rules the open room keeps however it is played, checked between frames once it has loaded.
// Each check answers the first broken rule as one line, or nothing:
//   - every live non-static object has its record in the room under its own GUID, and no two
//     live objects share a GUID;
//   - every record's guidParent names a record of the room, and its place, read in that parent's
//     space, is one the parent can hold (checked at every frame, moving or not: a save may land
//     at any of them);
//   - nothing at rest (neither carried, falling, thrown nor hopping) lies below the lowest resting
//     height of the drag component, nor beyond the room's left and right edges, where no camera
//     position shows it again, nor away from the container it is in;
//   - objects and records leave the room only together: an object that vanishes while its record
//     stays, or a record dropped while nothing left with it, is lost;
//   - what a character's hand or head holds is a record under that holder, and a character rests
//     inside another object only where the interaction table lets that host take it.
class RoomInvariants {
 public:
  explicit RoomInvariants(engine::Engine& engine);

  std::optional<std::string> Check();
  // Once play is over and everything has come to rest: each object hangs under the object its
  // record names, at the place its record gives, so the room opens again as it was left.
  std::optional<std::string> CheckSettled() const;
  // Nothing is carried, falling, thrown or hopping.
  bool IsSettled() const;

  // The live world objects of the loaded scenes, in scene order.
  static std::vector<ObjectBase*> LiveObjects(const engine::Engine& engine);
  // Carried, falling, thrown or hopping, itself or through a container it is in.
  static bool IsMoving(const ObjectBase& object);
  // "Toothbrush 'Room/Basket/Contain/Toothbrush' (25c172dd-...)": for failure lines.
  static std::string Describe(const ObjectBase& object);

 private:
  struct Seen {
    std::int64_t id = 0;  // instance id: a GUID may move to another object
    std::string guid;
    bool operator==(const Seen&) const = default;
  };

  const std::vector<ObjectBase*>& CurrentObjects();

  engine::Engine& engine_;
  std::vector<ObjectBase*> live_;
  std::vector<engine::Handle<ObjectBase>> known_;  // live_, to notice one going
  std::size_t objectCount_ = 0;                    // live engine objects when live_ was made
  int framesSinceWalk_ = 0;
  bool seenBefore_ = false;
  std::vector<Seen> liveBefore_;            // the live objects after the last check, in scene order
  std::vector<std::string> recordsBefore_;  // the record GUIDs after the last check, in order
};

}  // namespace monkey
