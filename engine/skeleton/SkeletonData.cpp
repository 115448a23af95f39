/*
 * Builds the shared description of a skeleton and looks things up in it. Each Add call runs its
 * checks before it stores anything, so a refused item leaves the data as it was. Items refer to
 * one another by index or name, which fixes the order of building: parent bones before children,
 * bones before slots, slots before the skins that use them, and all of these but skins, plus
 * events, before the animations that refer to them. The name maps hold positions in the vectors,
 * and the Find calls go through them.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>

#include "engine/core/Format.h"

namespace engine {
namespace {

// Equal times pass, so two keys may share a moment: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 is
// refused at key 2.
template <class Keys>
Status CheckAscending(const Keys& keys, const std::string& where) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0.0f) return Error{Concat(where, ": key ", i, " has a negative time")};
    if (i > 0 && keys[i].time < keys[i - 1].time) return Error{Concat(where, ": key ", i, " is earlier than the key before it")};
  }
  return {};
}

// Looks only at the last key, which is the latest one because CheckAscending has already passed
// the list. An empty list gives 0, which cannot raise the running maximum in AddAnimation.
template <class Keys>
float LastTime(const Keys& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

SkeletonData::SkeletonData(std::string name) : name_(std::move(name)) {}

// The static is created on the first call, which the language makes thread-safe, and every caller
// then shares that one object.
std::shared_ptr<const SkeletonData> SkeletonData::Empty() {
  static const std::shared_ptr<const SkeletonData> empty = std::make_shared<SkeletonData>("(no skeleton)");
  return empty;
}

Status SkeletonData::AddBone(BoneData bone) {
  if (bone.name.empty()) return Error{Concat("bones[", bones_.size(), "]: a bone needs a name")};
  if (boneIndex_.contains(bone.name)) return Error{Concat("bone '", bone.name, "': defined twice")};
  // With two bones stored, a new one may have parent 0 or 1 but not 2, which will be its own
  // index. A single forward pass over the bones therefore meets every parent before its children.
  // A negative parent passes as a root.
  if (bone.parent >= static_cast<std::int32_t>(bones_.size())) {
    return Error{Concat("bone '", bone.name, "': its parent must be defined before it")};
  }
  // Overwrites whatever index the caller filled in, so that it always equals the bone's position
  // in the vector.
  bone.index = static_cast<std::int32_t>(bones_.size());
  boneIndex_.emplace(bone.name, bone.index);
  bones_.push_back(std::move(bone));
  return {};
}

Status SkeletonData::AddSlot(SlotData slot) {
  if (slot.name.empty()) return Error{Concat("slots[", slots_.size(), "]: a slot needs a name")};
  if (slotIndex_.contains(slot.name)) return Error{Concat("slot '", slot.name, "': defined twice")};
  // Unlike a bone's parent, a slot's bone has no "none" value, so a negative index is refused too.
  if (slot.bone < 0 || slot.bone >= static_cast<std::int32_t>(bones_.size())) {
    return Error{Concat("slot '", slot.name, "': no bone with index ", slot.bone)};
  }
  slot.index = static_cast<std::int32_t>(slots_.size());
  slotIndex_.emplace(slot.name, slot.index);
  slots_.push_back(std::move(slot));
  return {};
}

Status SkeletonData::AddSkin(std::shared_ptr<Skin> skin) {
  if (!skin || skin->Name().empty()) return Error{Concat("skins[", skins_.size(), "]: a skin needs a name")};
  if (skinIndex_.contains(skin->Name())) return Error{Concat("skin '", skin->Name(), "': defined twice")};
  // Entries are checked against the slots added so far, so a skin can only go in after the slots
  // it dresses.
  for (const Skin::Entry& entry : skin->Entries()) {
    if (entry.slotIndex >= static_cast<std::int32_t>(slots_.size())) {
      return Error{Concat("skin '", skin->Name(), "': attachment '", entry.name, "' for a slot that does not exist")};
    }
  }
  skinIndex_.emplace(skin->Name(), static_cast<std::int32_t>(skins_.size()));
  // The pointer is copied here, before the move below empties it; the default skin is thus owned
  // both by this member and by the list.
  if (skin->Name() == "default") defaultSkin_ = skin;
  skins_.push_back(std::move(skin));
  return {};
}

Status SkeletonData::AddEvent(EventData event) {
  if (event.name.empty()) return Error{Concat("events[", events_.size(), "]: an event needs a name")};
  if (eventIndex_.contains(event.name)) return Error{Concat("event '", event.name, "': defined twice")};
  eventIndex_.emplace(event.name, static_cast<std::int32_t>(events_.size()));
  events_.push_back(std::move(event));
  return {};
}

// Draw order keys are measured against the slot count at this moment, so a slot added later would
// leave them one entry short.
Status SkeletonData::AddAnimation(Animation animation) {
  const std::string where = Concat("animation '", animation.Name(), "'");
  if (animation.Name().empty()) return Error{Concat("animations[", animations_.size(), "]: an animation needs a name")};
  if (animationIndex_.contains(animation.Name())) return Error{where + ": defined twice"};
  // The negated comparison also refuses a NaN duration, which a plain "< 0" test would let
  // through.
  if (!(animation.Duration() >= 0.0f)) return Error{where + ": the duration must be 0 or more"};
  // Gathers the latest key time over all timelines, to be compared with the duration at the end.
  float lastKey = 0.0f;
  for (const BoneTimeline& timeline : animation.Bones()) {
    if (timeline.bone < 0 || timeline.bone >= static_cast<std::int32_t>(bones_.size())) {
      return Error{Concat(where, ": timeline for a bone that does not exist (index ", timeline.bone, ")")};
    }
    const std::string bone = Concat(where, ": bone '", bones_[static_cast<std::size_t>(timeline.bone)].name, "'");
    if (Status s = CheckAscending(timeline.rotate, bone + " rotate"); !s) return s;
    if (Status s = CheckAscending(timeline.translate, bone + " translate"); !s) return s;
    if (Status s = CheckAscending(timeline.scale, bone + " scale"); !s) return s;
    lastKey = std::max({lastKey, LastTime(timeline.rotate), LastTime(timeline.translate), LastTime(timeline.scale)});
  }
  for (const SlotTimeline& timeline : animation.Slots()) {
    if (timeline.slot < 0 || timeline.slot >= static_cast<std::int32_t>(slots_.size())) {
      return Error{Concat(where, ": timeline for a slot that does not exist (index ", timeline.slot, ")")};
    }
    const std::string slot = Concat(where, ": slot '", slots_[static_cast<std::size_t>(timeline.slot)].name, "'");
    if (Status s = CheckAscending(timeline.attachment, slot + " attachment"); !s) return s;
    if (Status s = CheckAscending(timeline.color, slot + " color"); !s) return s;
    lastKey = std::max({lastKey, LastTime(timeline.attachment), LastTime(timeline.color)});
  }
  if (Status s = CheckAscending(animation.DrawOrder(), where + ": draw order"); !s) return s;
  for (const DrawOrderKey& key : animation.DrawOrder()) {
    // An empty order means the setup order, as in Skeleton::SetDrawOrder, so there is nothing to
    // check.
    if (key.order.empty()) continue;
    std::vector<bool> seen(slots_.size(), false);
    // The right length with no index repeated or out of range means that every slot appears
    // exactly once. With three slots, 2, 0, 1 passes, while 2, 0, 0 fails at its last entry
    // because 0 has been seen.
    if (key.order.size() != slots_.size()) return Error{where + ": a draw order key must list every slot once"};
    for (std::int32_t slot : key.order) {
      // The range tests must come first, since they keep the lookup in the seen list within
      // bounds.
      if (slot < 0 || slot >= static_cast<std::int32_t>(slots_.size()) || seen[static_cast<std::size_t>(slot)]) {
        return Error{where + ": a draw order key must list every slot once"};
      }
      seen[static_cast<std::size_t>(slot)] = true;
    }
  }
  lastKey = std::max(lastKey, LastTime(animation.DrawOrder()));
  if (Status s = CheckAscending(animation.Events(), where + ": events"); !s) return s;
  for (const Event& event : animation.Events()) {
    if (!eventIndex_.contains(event.name)) return Error{Concat(where, ": event '", event.name, "' is not defined")};
  }
  lastKey = std::max(lastKey, LastTime(animation.Events()));
  // A key exactly at the end is allowed: with a duration of 1 s, a key at 1 s passes and one at
  // 1.2 s is refused.
  if (lastKey > animation.Duration()) {
    return Error{Concat(where, ": a key at ", lastKey, " s lies after the end (", animation.Duration(), " s)")};
  }
  animationIndex_.emplace(animation.Name(), static_cast<std::int32_t>(animations_.size()));
  animations_.push_back(std::move(animation));
  return {};
}

// The pointer leads into the vector, so adding another bone may invalidate it; keep such pointers
// only once building is finished. The same holds for slots, events and animations.
const BoneData* SkeletonData::FindBone(std::string_view name) const {
  const std::int32_t index = FindBoneIndex(name);
  return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

std::int32_t SkeletonData::FindBoneIndex(std::string_view name) const {
  auto it = boneIndex_.find(name);
  return it == boneIndex_.end() ? -1 : it->second;
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
  const std::int32_t index = FindSlotIndex(name);
  return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

std::int32_t SkeletonData::FindSlotIndex(std::string_view name) const {
  auto it = slotIndex_.find(name);
  return it == slotIndex_.end() ? -1 : it->second;
}

std::shared_ptr<const Skin> SkeletonData::FindSkin(std::string_view name) const {
  auto it = skinIndex_.find(name);
  return it == skinIndex_.end() ? nullptr : skins_[static_cast<std::size_t>(it->second)];
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
  auto it = eventIndex_.find(name);
  return it == eventIndex_.end() ? nullptr : &events_[static_cast<std::size_t>(it->second)];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  auto it = animationIndex_.find(name);
  return it == animationIndex_.end() ? nullptr : &animations_[static_cast<std::size_t>(it->second)];
}

// The pair is ordered: a mix set from "walk" to "run" does not apply from "run" to "walk", which
// gets the default unless it has its own entry.
float SkeletonData::GetMix(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix_ : it->second;
}

// Lets a caller tell a pair set explicitly to 0 from a pair with no entry, which GetMix cannot
// show when the default is 0 as well.
std::optional<float> SkeletonData::FindMix(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  if (it == mixes_.end()) return std::nullopt;
  return it->second;
}

// The insertion reports whether the name was new, so test and record are one step under the lock.
// The lock is needed because figures sharing this const data may ask from different threads, and
// the set changes even so.
bool SkeletonData::FirstReportOfMissingAnimation(std::string_view name) const {
  std::lock_guard lock(reportMutex_);
  return reportedMissing_.emplace(name).second;
}

}  // namespace engine
