#include "tests/game/monkey/RoomInvariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/ObjectInteractWithOther.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"

namespace monkey {
namespace {

// Hops end exactly on their target; this only absorbs float rounding of world positions.
constexpr float kEpsilon = 1e-4f;

bool MovingItself(const ObjectBase& object) {
  const DragAndDrop2D* drag = object.dragAndDrop;
  if (drag != nullptr && (drag->IsDragging() || drag->IsDropping())) return true;
  // A throw has a dynamic body but neither flag.
  if (drag != nullptr && drag->rig != nullptr && drag->rig->BodyType() == engine::RigidbodyType2D::Dynamic) {
    return true;
  }
  const engine::Scene* scene = object.node().GetScene();
  return scene != nullptr && scene->GetEngine().Module<engine::Tweens>().IsTweening(&object.node());
}

std::string Number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

bool Within(float x, float minX, float maxX) { return x >= minX - kEpsilon && x <= maxX + kEpsilon; }

// Lying beyond the room's edges is lost only when nothing that could be carried back holds it: a
// thing inside a box, or in a character's hand, that sticks out comes back with the box or the
// character. Furniture never moves.
bool Reachable(const ObjectBase& object, float minX, float maxX) {
  if (Within(object.node().Position().x, minX, maxX)) return true;
  for (const engine::Node* n = &object.node(); n != nullptr; n = n->Parent()) {
    const ObjectBase* holder = n->GetComponent<ObjectBase>();
    if (holder == nullptr) continue;
    if (Within(n->Position().x, minX, maxX)) return true;
    if (holder->isStaticObject) return false;
  }
  return false;
}

// A thing put into a container lies over it: on the fixed position it took, or with its feet over
// the container's (give or take its own width, for things that stand on a rim).
std::optional<std::string> AwayFromHost(const ObjectBase& object) {
  const ObjectBase* host = object.parentCache.Get();
  const engine::Node* container = object.node().Parent();
  if (host == nullptr || host->dragAndDrop == nullptr || container == nullptr || container->Parent() != &host->node()) {
    return std::nullopt;
  }
  const glm::vec2 at(object.node().Position());
  const int slot = object.indexFixedPosition;
  if (object.isFixedWithInteractOther && slot >= 0 &&
      static_cast<std::size_t>(slot) < host->listTransformFixedPosition.size() &&
      host->listTransformFixedPosition[static_cast<std::size_t>(slot)] != nullptr) {
    const glm::vec2 place(host->listTransformFixedPosition[static_cast<std::size_t>(slot)]->Position());
    const float slack = 2.0f * glm::length(object.offsetFixedPosition) + 0.01f;
    if (glm::distance(at, place) > slack) {
      return RoomInvariants::Describe(object) + " takes fixed position " + std::to_string(slot) + " of " +
             RoomInvariants::Describe(*host) + " but lies " + Number(glm::distance(at, place)) + " away from it";
    }
    return std::nullopt;
  }
  const float left = std::min(host->dragAndDrop->GetPosLeft(), host->dragAndDrop->GetPosRight());
  const float right = std::max(host->dragAndDrop->GetPosLeft(), host->dragAndDrop->GetPosRight());
  const float slack = (object.dragAndDrop != nullptr ? object.dragAndDrop->GetWidth() : 0.0f) + 0.1f;
  if (at.x < left - slack || at.x > right + slack) {
    return RoomInvariants::Describe(object) + " is inside " + RoomInvariants::Describe(*host) + " but lies at x " +
           Number(at.x) + ", away from its feet (" + Number(left) + " to " + Number(right) + ")";
  }
  return std::nullopt;
}

// Where a record says its thing is, read in the space of the parent it names: at the top of the room
// within its edges and not below the lowest resting height; inside a container near it and not
// below that height either. A kill or a close at this frame reopens the thing there, so a record
// that mixes one parent with another's coordinates would put it out of reach.
constexpr float kFarthestInsideContainer = 5.0f;

std::optional<std::string> RecordOutOfPlace(const ObjectData& record, const ObjectBase* parent, float minX,
                                            float maxX) {
  const glm::vec2 local(record.localPosX, record.localPosY);
  const auto line = [&](const std::string& why) {
    return "the record " + record.guidObject + " (" + ObjectID::NameOrNumber(record.objectID) + ") puts it at (" +
           Number(local.x) + ", " + Number(local.y) + ")" + why;
  };
  if (record.guidParent.empty()) {
    if (local.y < DragAndDrop2D::kLowestY - kEpsilon) return line(", below the room's floor");
    if (!Within(local.x, minX - kFarthestInsideContainer, maxX + kFarthestInsideContainer)) {
      return line(", outside the room");
    }
    return std::nullopt;
  }
  const engine::Node* container = parent == nullptr ? nullptr : parent->GetTransformContainChild();
  if (container == nullptr) return std::nullopt;
  if (glm::length(local) > kFarthestInsideContainer) return line(" in " + record.guidParent + ", far off it");
  // Below the floor only counts for a host at rest: one being carried or falling takes it along.
  if (!RoomInvariants::IsMoving(*parent) &&
      container->TransformPoint(glm::vec3(local, 0.0f)).y < DragAndDrop2D::kLowestY - kEpsilon) {
    return line(" in " + record.guidParent + ", below the room's floor");
  }
  return std::nullopt;
}

}  // namespace

RoomInvariants::RoomInvariants(engine::Engine& engine) : engine_(engine) {}

std::vector<ObjectBase*> RoomInvariants::LiveObjects(const engine::Engine& engine) {
  std::vector<ObjectBase*> out;
  for (const auto& scene : engine.LoadedScenes()) {
    for (const auto& root : scene->Roots()) {
      for (ObjectBase* object : root->GetComponentsInChildren<ObjectBase>(/*includeInactive=*/true)) {
        if (!object->IsMarkedForDestroy() && !object->node().IsMarkedForDestroy()) out.push_back(object);
      }
    }
  }
  return out;
}

const std::vector<ObjectBase*>& RoomInvariants::CurrentObjects() {
  // Walking the whole scene costs more than the frame itself, so it is walked again only when a
  // known object went or the count of live engine objects changed. An object that came while
  // something else went in the same frame leaves the count as it was: for that, the walk is also
  // repeated every kWalkAtLeastEvery frames.
  constexpr int kWalkAtLeastEvery = 30;
  bool walk = engine::HandleTable::LiveCount() != objectCount_ || ++framesSinceWalk_ >= kWalkAtLeastEvery;
  for (std::size_t i = 0; !walk && i < known_.size(); ++i) {
    const ObjectBase* object = known_[i].Get();
    walk = object != live_[i] || object->IsMarkedForDestroy() || object->node().IsMarkedForDestroy();
  }
  if (walk) {
    live_ = LiveObjects(engine_);
    known_.assign(live_.begin(), live_.end());
    objectCount_ = engine::HandleTable::LiveCount();
    framesSinceWalk_ = 0;
  }
  return live_;
}

bool RoomInvariants::IsMoving(const ObjectBase& object) {
  for (const engine::Node* n = &object.node(); n != nullptr; n = n->Parent()) {
    const ObjectBase* holder = n->GetComponent<ObjectBase>();
    if (holder != nullptr && MovingItself(*holder)) return true;
  }
  return false;
}

std::string RoomInvariants::Describe(const ObjectBase& object) {
  return ObjectID::NameOrNumber(object.objectID) + " '" + object.node().Path() + "' (" + object.GuidObject() + ")";
}

bool RoomInvariants::IsSettled() const {
  for (const ObjectBase* object : LiveObjects(engine_)) {
    if (MovingItself(*object)) return false;
  }
  return true;
}

std::optional<std::string> RoomInvariants::Check() {
  const GameManager* store = GameManager::OpenIn(engine_);
  if (store == nullptr) return "the room store is gone";
  const RecordDictionary& records = store->dictObjectData;
  const std::vector<ObjectBase*>& live = CurrentObjects();

  // Most frames nothing comes or goes and no GUID changes: the costly comparisons run only when
  // something did.
  std::vector<Seen> liveNow;
  liveNow.reserve(live.size());
  for (const ObjectBase* object : live) liveNow.push_back({object->GetInstanceID(), object->GuidObject()});
  const bool liveChanged = !seenBefore_ || liveNow != liveBefore_;
  if (liveChanged) {
    std::unordered_map<std::string_view, const ObjectBase*> byGuid;
    for (const ObjectBase* object : live) {
      const auto [it, added] = byGuid.emplace(object->GuidObject(), object);
      if (!added) return "two live objects share one GUID: " + Describe(*it->second) + " and " + Describe(*object);
    }
  }

  for (const ObjectBase* object : live) {
    if (object->isStaticObject) continue;
    const ObjectData* record = records.Find(object->GuidObject());
    if (record == nullptr) return Describe(*object) + " has no record in the room";
    if (record->guidObject != object->GuidObject()) {
      return "the record of " + Describe(*object) + " names GUID " + record->guidObject;
    }
  }

  for (const RecordDictionary::Entry& entry : records) {
    const std::string& parent = entry.record.guidParent;
    if (!parent.empty() && !records.Contains(parent)) {
      return "the record " + entry.guid + " (" + ObjectID::NameOrNumber(entry.record.objectID) + ") names parent " +
             parent + ", which has no record";
    }
  }

  // Where things lie matters only once they rest: the few that look wrong are asked whether they
  // are still on their way.
  const CheckObjectDrag* touches = store->checkObjectDrag.Get();
  if (touches == nullptr) touches = store->node().GetScene()->FindComponent<CheckObjectDrag>();

  // Records are checked at every frame, moving or not: a save may land at any of them.
  if (touches != nullptr) {
    std::unordered_map<std::string_view, const ObjectBase*> liveByGuid;
    for (const ObjectBase* object : live) liveByGuid.emplace(object->GuidObject(), object);
    for (const ObjectBase* object : live) {
      if (object->isStaticObject) continue;
      const ObjectData* record = records.Find(object->GuidObject());
      const std::int32_t role = record == nullptr ? ObjectData::kRoleObject : record->indexHandCharacter;
      if (record == nullptr || (role != ObjectData::kRoleObject && role != ObjectData::kRoleCharacter)) continue;
      const auto parent = liveByGuid.find(record->guidParent);
      const ObjectBase* host = parent == liveByGuid.end() ? nullptr : parent->second;
      if (auto broken = RecordOutOfPlace(*record, host, touches->minPosX, touches->maxPosX)) return broken;
    }
  }
  // Characters: what a hand or a head holds is a record under that holder, and a character is
  // inside another object only where the interaction table lets that host take it.
  for (const ObjectBase* object : live) {
    const bool holder = object->indexHandCharacter == ObjectData::kRoleFirstHand ||
                        object->indexHandCharacter == ObjectData::kRoleSecondHand ||
                        object->indexHandCharacter == ObjectData::kRoleHead;
    if (holder) {
      for (const ObjectBase* held : object->ObjectsDirectlyInside()) {
        if (held == nullptr || IsMoving(*held)) continue;
        const ObjectData* record = records.Find(held->GuidObject());
        if (record != nullptr && record->guidParent != object->GuidObject()) {
          return Describe(*held) + " hangs in the holder " + Describe(*object) + " but its record names parent '" +
                 record->guidParent + "'";
        }
      }
    }
    const ObjectBase* host = object->parentCache.Get();
    if (object->IsCharacter() && host != nullptr && !IsMoving(*object) &&
        !object->RoomInteractTable().IsCanInteract(host, object)) {
      return Describe(*object) + " is inside " + Describe(*host) + ", which the interaction table does not let take it";
    }
  }

  for (const ObjectBase* object : live) {
    if (object->isStaticObject || object->dragAndDrop == nullptr) continue;
    const glm::vec3 at = object->node().Position();
    std::optional<std::string> broken;
    if (at.y < DragAndDrop2D::kLowestY - kEpsilon) {
      broken = Describe(*object) + " rests at y " + Number(at.y) + ", below the lowest resting height " +
               Number(DragAndDrop2D::kLowestY);
    } else if (touches != nullptr && !Reachable(*object, touches->minPosX, touches->maxPosX)) {
      broken = Describe(*object) + " rests at x " + Number(at.x) + ", outside the room (" + Number(touches->minPosX) +
               " to " + Number(touches->maxPosX) + ") where no camera position shows it";
    } else {
      broken = AwayFromHost(*object);
    }
    if (broken && !IsMoving(*object)) return broken;
  }

  std::vector<std::string_view> recordsNow;
  recordsNow.reserve(records.Size());
  for (const RecordDictionary::Entry& entry : records) recordsNow.push_back(entry.guid);
  const bool recordsChanged = !seenBefore_ || recordsNow.size() != recordsBefore_.size() ||
                              !std::equal(recordsNow.begin(), recordsNow.end(), recordsBefore_.begin());
  if (seenBefore_ && (liveChanged || recordsChanged)) {
    std::unordered_set<std::string_view> liveGuids;
    for (const Seen& seen : liveNow) liveGuids.insert(seen.guid);
    std::unordered_set<std::string_view> wasLive;
    for (const Seen& seen : liveBefore_) wasLive.insert(seen.guid);
    for (const Seen& seen : liveBefore_) {
      if (liveGuids.count(seen.guid) == 0 && records.Contains(seen.guid)) {
        return "the object " + seen.guid + " (" + ObjectID::NameOrNumber(records.Find(seen.guid)->objectID) +
               ") left the room while its record stays";
      }
    }
    const std::unordered_set<std::string_view> recordGuids(recordsNow.begin(), recordsNow.end());
    for (const std::string& guid : recordsBefore_) {
      if (recordGuids.count(guid) == 0 && wasLive.count(guid) == 0) {
        return "the record " + guid + " was dropped with no object going with it";
      }
    }
  }
  if (liveChanged) liveBefore_ = std::move(liveNow);
  if (recordsChanged) recordsBefore_.assign(recordsNow.begin(), recordsNow.end());
  seenBefore_ = true;
  return std::nullopt;
}

std::optional<std::string> RoomInvariants::CheckSettled() const {
  const GameManager* store = GameManager::OpenIn(engine_);
  if (store == nullptr) return "the room store is gone";
  for (const ObjectBase* object : LiveObjects(engine_)) {
    if (object->isStaticObject) continue;
    const ObjectData* record = store->dictObjectData.Find(object->GuidObject());
    if (record == nullptr) return Describe(*object) + " has no record in the room";
    const std::string hangsUnder = object->ParentGuidFromNodes();
    if (record->guidParent != hangsUnder) {
      return Describe(*object) + " hangs under '" + hangsUnder + "' but its record names '" + record->guidParent + "'";
    }
    // Holders keep the place their character gives them; only objects and characters are placed
    // from their records.
    const std::int32_t role = record->indexHandCharacter;
    if (role != ObjectData::kRoleObject && role != ObjectData::kRoleCharacter) continue;
    // What a hand or the head holds is placed by the character's emote (on an anchor), not by its
    // record, which keeps the holder's rest place.
    if (const ObjectBase* host = object->parentCache.Get()) {
      const std::int32_t hostRole = host->indexHandCharacter;
      if (hostRole == ObjectData::kRoleFirstHand || hostRole == ObjectData::kRoleSecondHand ||
          hostRole == ObjectData::kRoleHead) {
        continue;
      }
    }
    const glm::vec3 local = object->node().LocalPosition();
    if (std::abs(local.x - record->localPosX) > kEpsilon || std::abs(local.y - record->localPosY) > kEpsilon) {
      return Describe(*object) + " rests at (" + Number(local.x) + ", " + Number(local.y) + ") but its record says (" +
             Number(record->localPosX) + ", " + Number(record->localPosY) + ")";
    }
  }
  return std::nullopt;
}

}  // namespace monkey
