/*
 * Gives each object an instance id and a slot in a global table, so that a handle of slot and
 * generation can be checked before use. Construction registers the object and destruction frees
 * the slot for reuse; Lookup returns null once the generation no longer matches or the slot is
 * empty.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero handle is always null
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
  InstanceId nextInstanceId = 1;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

Object::Object() : instanceId_(TheTable().nextInstanceId++), slot_(0), generation_(0) {
  HandleTable::Register(*this);
}

Object::~Object() { HandleTable::Unregister(*this); }

void HandleTable::Register(Object& object) {
  Table& t = TheTable();
  std::uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  // Raising the generation makes handles to the slot's former object stale: one made with
  // generation 3 fails once the slot is reused with 4.
  Slot& s = t.slots[slot];
  // Generations start at 1 and skip 0 on wrap-around: 0 means "no handle".
  s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  s.object = &object;
  object.slot_ = slot;
  object.generation_ = s.generation;
  ++t.live;
}

void HandleTable::Unregister(Object& object) {
  Table& t = TheTable();
  assert(object.slot_ < t.slots.size());
  Slot& s = t.slots[object.slot_];
  assert(s.object == &object);
  // The generation stays, so the next Register can count on from it.
  s.object = nullptr;
  t.freeSlots.push_back(object.slot_);
  --t.live;
}

Object* HandleTable::Lookup(std::uint32_t slot, std::uint32_t generation) {
  Table& t = TheTable();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

std::size_t HandleTable::LiveCount() { return TheTable().live; }

}  // namespace engine
