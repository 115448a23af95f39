#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Result.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skin.h"

namespace engine {

struct BoneData {
  std::string name;
  std::int32_t index = 0;
  std::int32_t parent = -1;  // index of the parent bone, -1 for a root
  float length = 0.0f;
  // Setup pose, in the parent's space: world units, degrees anticlockwise.
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

struct SlotData {
  std::string name;
  std::int32_t index = 0;  // also its place in the setup draw order
  std::int32_t bone = 0;
  Color color;
  std::string attachmentName;  // shown in the setup pose; "" for none
};

// Defaults of a named event; each key may override them.
struct EventData {
  std::string name;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

// Everything loaded for one skeleton: bones (parents before children), slots in setup draw
// order, skins, event definitions, animations and mix durations. Built once (by the JSON
// reader or by code), then shared read-only by every figure as shared_ptr<const SkeletonData>.
class SkeletonData {
 public:
  // `name` is what messages call it: the asset key ("skeletons/Character").
  explicit SkeletonData(std::string name = {});
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  // A data with no bones, slots or animations: what a figure shows until its data is there.
  static std::shared_ptr<const SkeletonData> Empty();

  const std::string& Name() const { return name_; }

  // --- building (before the data is shared) ---
  // The add calls check what they can (names unique, references in range, keys in order) and
  // refuse bad input with an error naming the place.
  Status AddBone(BoneData bone);
  Status AddSlot(SlotData slot);
  // The skin named "default" becomes the default skin.
  Status AddSkin(std::shared_ptr<Skin> skin);
  Status AddEvent(EventData event);
  Status AddAnimation(Animation animation);
  void SetDefaultMix(float seconds) { defaultMix_ = seconds; }
  void SetMix(const std::string& from, const std::string& to, float seconds) { mixes_[{from, to}] = seconds; }

  // --- reading ---
  const std::vector<BoneData>& Bones() const { return bones_; }
  const std::vector<SlotData>& Slots() const { return slots_; }
  const std::vector<std::shared_ptr<const Skin>>& Skins() const { return skins_; }
  const std::vector<EventData>& Events() const { return events_; }
  const std::vector<Animation>& Animations() const { return animations_; }

  const BoneData* FindBone(std::string_view name) const;
  std::int32_t FindBoneIndex(std::string_view name) const;  // -1 when absent
  const SlotData* FindSlot(std::string_view name) const;
  std::int32_t FindSlotIndex(std::string_view name) const;  // -1 when absent
  std::shared_ptr<const Skin> FindSkin(std::string_view name) const;
  const Skin* DefaultSkin() const { return defaultSkin_.get(); }
  const EventData* FindEvent(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

  // Seconds of crossfade when `to` replaces `from` on a track: the pair's own value, else the default.
  float GetMix(const std::string& from, const std::string& to) const;
  // The pair's own value only.
  std::optional<float> FindMix(const std::string& from, const std::string& to) const;
  float DefaultMix() const { return defaultMix_; }

  // True the first time a missing animation name is reported for this data, so that a figure
  // asked again and again for art that is not there logs it once.
  bool FirstReportOfMissingAnimation(std::string_view name) const;

  // Animated properties are numbered: three per bone (rotate, translate, scale), two per slot
  // (attachment, colour), then the draw order.
  std::size_t PropertyCount() const { return bones_.size() * 3 + slots_.size() * 2 + 1; }

 private:
  using NameIndex = std::map<std::string, std::int32_t, std::less<>>;

  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<std::shared_ptr<const Skin>> skins_;
  std::shared_ptr<const Skin> defaultSkin_;
  std::vector<EventData> events_;
  std::vector<Animation> animations_;
  NameIndex boneIndex_;
  NameIndex slotIndex_;
  NameIndex skinIndex_;
  NameIndex eventIndex_;
  NameIndex animationIndex_;
  float defaultMix_ = 0.0f;
  std::map<std::pair<std::string, std::string>, float> mixes_;

  mutable std::mutex reportMutex_;
  mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
