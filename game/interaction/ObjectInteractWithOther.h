#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "game/world/ObjectID.h"

class ObjectBase;

// How a host takes a kind it accepts.
enum class EventInteract : std::int32_t {
  None = 0,                     // hops inside as an ordinary child
  FixedPosition = 1,            // snaps onto one of the host's fixed positions
  InteractSurfacePosition = 2,  // places itself on the host's surface (its own InteractSurface)
  NotInteractive = 3,           // no rule applies
};

// One rule of the interaction table: what a host kind takes, and how.
struct InteractWithOther {
  ObjectID::ID objID = ObjectID::ID::None;            // the host (container) kind
  std::vector<ObjectID::ID> listObjectIDInteract;     // kinds it takes
  EventInteract eventInteract = EventInteract::None;  // how it takes a listed kind
  bool requireObjectNotContainChild = false;          // a listed kind is refused while it holds something
  bool requireSelfNotContainChild = false;            // nothing is taken while the host holds something
  bool isCanInteractWithOther = false;  // the host also takes kinds not in its list; given: isCanInterWithOther
  EventInteract eventInteractOther = EventInteract::None;  // how it takes those
};

// The interaction table of object kinds, an authored data asset of the room store
// (assets/Data/InteractWithOther.json):
//   {"listInteractWithOther": [{"objID": 101, "listObjectIDInteract": [102], "eventInteract": 1,
//     "requireObjectNotContainChild": false, "requireSelfNotContainChild": false,
//     "isCanInterWithOther": false, "eventInteractOther": 0}, ...]}
// Kinds and events are written as their numbers. Author one rule per host kind: the pair test uses
// the first rule of a kind, the event lookup walks all of them.
class ObjectInteractWithOther {
 public:
  std::vector<InteractWithOther> listInteractWithOther;

  // How `firstObject` takes `secondObject`: the first rule of `firstObject` that lists it gives
  // its event, else the first such rule that takes any kind gives its other event; NotInteractive
  // when no rule answers.
  EventInteract GetInteractObject(ObjectID::ID firstObject, ObjectID::ID secondObject) const;
  // Whether `host` may take `object`. A kind without a rule takes everything; a null
  // object takes and is taken by nothing.
  bool IsCanInteract(const ObjectBase* host, const ObjectBase* object) const;

  // Reads the table; an entry that is not a rule object is an error naming it.
  static engine::Result<ObjectInteractWithOther> FromJson(std::string_view text, std::string_view what);

  // A table without rules: every pair allowed, no events. What a room without a table, or no
  // room, answers.
  static const ObjectInteractWithOther& Empty();
};

// "None", "FixedPosition", ... for log lines.
std::string_view EventInteractName(EventInteract event);
