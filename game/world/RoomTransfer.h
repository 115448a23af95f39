#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"

namespace engine {
class Node;
}  // namespace engine

class ObjectBase;

// A character walking from one room to another with everything it holds. The data rules, which
// every way between rooms (a stair, a door, the room cast calling a character in) goes through:
//
// - The travellers are the character first, then every world object in its node tree in tree
//   order (its holders, what they hold). Nothing else travels, whatever else lies where it stood.
// - Their records leave this room's records and go to the carry-over at once, in one step; this
//   room is written without them, but its commit waits until the next room has taken them
//   (`GameManager::AddDataCharacterOnScene`). A game killed before the next room opened finds the
//   character where it stood; killed after, in the next room only. Never in both, never in none.
// - The next room takes the whole carry-over when it opens, the character at its arrival point
//   (`posStartObjectSpawn`), a record it already had replaced by the carried one, and commits both
//   rooms at once.
// - One character at a time: while one is on its way (carried, not yet taken), another is
//   refused and stays where it is.
// - The live objects that left are destroyed at once, so nothing of them writes into this room's
//   records again (a seat move finishing, a fall landing).
namespace room_transfer {

// The GUIDs that travel with `character`: its own first, then its tree's objects in tree order.
std::vector<std::string> TravellersOf(const ObjectBase& character);

// Sends a character with what it holds out of the room open in its engine (the rules above) and
// marks it as the one arriving by a stair or door (`guidCharacterTransition`). False, with one log
// line and nothing changed, when `character` is no character, no room is open, it is not in the
// room's records, or another character is on its way.
bool SendCharacter(ObjectBase& character);

}  // namespace room_transfer

// The floor doors of an engine: a character let go of over a floor-door collider (layer 13) is
// handed to the door that owns that collider. The door itself lives in a layer above the
// characters, so it connects here when it wakes; empty, nothing happens.
class FloorDoorLinks final : public engine::EngineModule {
 public:
  explicit FloorDoorLinks(engine::Engine& /*engine*/) {}
  static FloorDoorLinks& Of(engine::Engine& engine) { return engine.Module<FloorDoorLinks>(); }

  // `door` is the node of the collider the release ray hit. True when a door took the character.
  std::function<bool(engine::Node& door, ObjectBase& character)> transitionStair;  // given: TransitionStair
};
