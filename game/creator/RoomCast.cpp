/*
 * Finds, moves and deletes a character's subtree in a room's flat record dictionary, where each
 * record names its parent by guid. TakeOut and RemoveDeleted both start from CollectAttached,
 * since the links can no longer be followed once records are gone. ClearData reads the room and
 * guid from the plain store, runs RemoveDeleted on either the open room's live dictionary or the
 * room's saved JSON, and deletes the placement keys last.
 */
#include "game/creator/RoomCast.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creator/RosterKeys.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectID.h"

namespace room_cast {

// With records C under B, B under A and A, in that order, the first pass adds B and the second
// adds C, giving A, B, C. The taken set also ends the loop when parent links form a circle,
// because no record joins twice.
std::vector<std::string> CollectAttached(const RecordDictionary& dict, const std::string& guidCharacter) {
  std::vector<std::string> ids;
  if (!dict.Contains(guidCharacter)) return ids;
  ids.push_back(guidCharacter);
  std::unordered_set<std::string> taken{guidCharacter};
  // Repeated passes until one adds nothing: a child listed before its parent is found next pass.
  bool grew = true;
  while (grew) {
    grew = false;
    for (const RecordDictionary::Entry& entry : dict) {
      if (taken.count(entry.guid) != 0 || taken.count(entry.record.guidParent) == 0) continue;
      taken.insert(entry.guid);
      ids.push_back(entry.guid);
      grew = true;
    }
  }
  return ids;
}

// Copies the records first and removes them afterwards, so Find cannot return null inside the
// copying loop. Only the top record loses its parent; those below keep theirs, because their
// parents move with them.
RecordDictionary TakeOut(RecordDictionary& dict, const std::string& guidCharacter) {
  RecordDictionary moved;
  for (const std::string& guid : CollectAttached(dict, guidCharacter)) {
    ObjectData record = *dict.Find(guid);
    if (guid == guidCharacter) {
      record.guidParent.clear();
      record.currentAnim.clear();
    }
    moved.Set(guid, record);
  }
  for (const RecordDictionary::Entry& entry : moved) dict.Remove(entry.guid);
  return moved;
}

std::vector<std::string> RemoveDeleted(RecordDictionary& dict, const std::string& guidCharacter) {
  const ObjectData* character = dict.Find(guidCharacter);
  if (character == nullptr) return {};
  // Where the things left behind fall: where the character stood when it stood free.
  const bool free = character->guidParent.empty();
  // A position under a parent is relative to that parent and means nothing in the room, so a held
  // character's belongings fall at 0, 0. Both values are copied now because the character's record
  // is about to be removed.
  const float standX = free ? character->localPosX : 0.0f;
  const float standY = free ? character->localPosY : 0.0f;
  const std::vector<std::string> attached = CollectAttached(dict, guidCharacter);

  // Example: a character holds H (the head holder), L and R, with a hat under H and a toy under L.
  // The list becomes character, hat, H, L, R, and the toy is set free. A fourth direct child would
  // also stay and be set free.
  std::vector<std::string> removed{guidCharacter};
  std::size_t children = 0;
  for (const RecordDictionary::Entry& entry : dict) {
    if (children >= 3) break;
    if (entry.record.guidParent != guidCharacter) continue;
    ++children;
    if (entry.record.indexHandCharacter == ObjectData::kRoleHead) {
      for (const RecordDictionary::Entry& worn : dict) {
        if (worn.record.guidParent == entry.guid && worn.record.objectID != ObjectID::ID::StudyHeadPhone) {
          removed.push_back(worn.guid);
          break;
        }
      }
    }
    removed.push_back(entry.guid);
  }
  // Removal waits until the list is complete, because the loops above are still iterating over the
  // dictionary.
  for (const std::string& guid : removed) dict.Remove(guid);
  // Nothing may keep pointing at a removed record: it would come back somewhere odd each load.
  for (const std::string& guid : attached) {
    ObjectData* left = dict.Find(guid);
    if (left == nullptr) continue;
    // A record whose own parent survives keeps its link and position: a thing inside a dropped bag
    // stays in the bag.
    if (std::find(removed.begin(), removed.end(), left->guidParent) == removed.end()) continue;
    left->guidParent.clear();
    left->localPosX = standX;
    left->localPosY = standY;
    left->fixedWithInteractOther = false;
    left->indexPosFixed = -1;
  }
  return removed;
}

bool ClearData(engine::Engine& engine, std::int32_t idCharacter) {
  auto* prefs = engine.FindModule<engine::Preferences>();
  if (prefs == nullptr || !prefs->IsOpen()) return false;
  engine::PlainStore& plain = prefs->Plain();
  const std::string placementKey = roster_keys::PlacementKey(idCharacter);
  if (!plain.HasKey(placementKey)) return false;
  const std::string room = plain.GetString(placementKey, "");
  const std::string guid = plain.GetString(roster_keys::GuidKey(idCharacter), "");

  GameManager* open = GameManager::OpenIn(engine);
  if (open != nullptr && open->saveDataKey == room) {
    // The room is open: its live objects go with their records, and what they held that stays
    // drops into the room first (it would go with its holder otherwise).
    const std::vector<std::string> removed = RemoveDeleted(open->dictObjectData, guid);
    const auto isRemoved = [&](const std::string& g) {
      return std::find(removed.begin(), removed.end(), g) != removed.end();
    };
    // The live objects are gathered before anything is reparented, since moving nodes to the top
    // level would change the tree being walked.
    std::vector<ObjectBase*> live;
    for (const auto& root : engine.ActiveScene()->Roots()) {
      for (ObjectBase* object : root->GetComponentsInChildren<ObjectBase>(true)) {
        if (isRemoved(object->GuidObject())) live.push_back(object);
      }
    }
    // Every kept object is detached before the next loop destroys a character node, which would
    // take its children with it.
    for (ObjectBase* object : live) {
      for (ObjectBase* inside : object->ObjectsDirectlyInside()) {
        if (inside != nullptr && !isRemoved(inside->GuidObject())) {
          inside->node().SetParent(nullptr);
          if (inside->dragAndDrop != nullptr) inside->dragAndDrop->FreeDrop();
        }
      }
    }
    for (ObjectBase* object : live) {
      open->dictAllObject.erase(object->GuidObject());
      if (object->IsCharacter()) engine::Destroy(&object->node());
    }
    // The dictionary edited here is the open room's own, so the room saves itself and the stored
    // copy is not edited separately.
    open->SaveData();
  } else if (!room.empty()) {
    engine::SecureStore& secure = prefs->Secure();
    if (const std::optional<std::string> stored = secure.GetString(room)) {
      if (auto records = RecordDictionary::FromJson(*stored, room)) {
        // An empty result means the record was not in the room, so the stored text is left as it
        // was.
        if (!RemoveDeleted(*records, guid).empty()) {
          secure.SetString(room, records->ToJson());
          (void)secure.Save();
        }
      } else {
        engine::LogLine() << "CAST: " << room << " cannot be read; character " << idCharacter << " stays in it";
      }
    }
  }
  // The keys go only after the room has been handled; until then they are the only way to find the
  // record. They are also deleted when the room's name is empty or its records cannot be read.
  plain.DeleteKey(placementKey);
  plain.DeleteKey(roster_keys::GuidKey(idCharacter));
  (void)plain.Save();
  return true;
}

}  // namespace room_cast
