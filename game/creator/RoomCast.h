#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/RecordDictionary.h"

namespace engine {
class Engine;
}  // namespace engine

// Where the player's characters and the neighbours stand, and moving them between the saved
// records of the rooms. A character stands in at most one room: its keys "Character" + id (the
// room) and "CharacterGUID" + id (its record there) say which.
namespace room_cast {

// The character's record and every record attached below it at any depth, the character first,
// then in the order they are found (a record joins once its parent has).
std::vector<std::string> CollectAttached(const RecordDictionary& dict, const std::string& guidCharacter);

// Takes a character and everything below it out of a room's records. The character's copy stands
// free and without its old posture. Empty when the record is not there.
RecordDictionary TakeOut(RecordDictionary& dict, const std::string& guidCharacter);

// What a deleted character leaves: its record, its first three child records (the holders) and,
// under the head holder, its first record that is not headphones go; whatever else hung below
// them stays in the room, set free where the character stood. Returns the records removed.
std::vector<std::string> RemoveDeleted(RecordDictionary& dict, const std::string& guidCharacter);

// Removes a deleted character from the room it stood in: the open room's live store when it is
// that room, else that room's saved records; then its placement keys. Everything committed.
// False when it stood nowhere.
bool ClearData(engine::Engine& engine, std::int32_t idCharacter);

}  // namespace room_cast
