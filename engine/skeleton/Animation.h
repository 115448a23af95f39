#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {

class Skeleton;

// How a value moves from one key to the next.
enum class CurveType : std::int32_t { Linear = 0, Stepped = 1, Bezier = 2 };

struct Curve {
  CurveType type = CurveType::Linear;
  // Bezier control points from (0, 0) to (1, 1); x1 and x2 within 0..1.
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 1.0f;
  float y2 = 1.0f;

  // Progress (0 at this key, 1 at the next) for a time fraction 0..1 between the two keys.
  float Progress(float fraction) const;
};

// Keys of one timeline, in ascending time. A key's curve shapes the way to the next key.
struct FloatKey {
  float time = 0.0f;
  float value = 0.0f;
  Curve curve;
};
struct Vec2Key {
  float time = 0.0f;
  glm::vec2 value{0.0f};
  Curve curve;
};
struct ColorKey {
  float time = 0.0f;
  Color value;
  Curve curve;
};
struct AttachmentKey {
  float time = 0.0f;
  std::string name;  // "" shows nothing
};
struct DrawOrderKey {
  float time = 0.0f;
  std::vector<std::int32_t> order;  // slot indices back to front; empty: the setup order
};

// A named moment of an animation (a sound, an item moving hands), with its payload. Values the
// key does not give come from the skeleton's event definition.
struct Event {
  std::string name;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  float time = 0.0f;  // within the animation
};

// A bone's keys. Rotation values are degrees added to the bone's setup rotation, translation
// values are added to its setup position, scale values multiply its setup scale.
struct BoneTimeline {
  std::int32_t bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<Vec2Key> translate;
  std::vector<Vec2Key> scale;
};

// A slot's keys: which attachment it shows (no easing: each key holds until the next) and its colour.
struct SlotTimeline {
  std::int32_t slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

// Before its first key a timeline leaves its property alone; after its last key the last value
// holds. Between keys values follow the earlier key's curve.
std::optional<float> SampleFloat(const std::vector<FloatKey>& keys, float time);
std::optional<glm::vec2> SampleVec2(const std::vector<Vec2Key>& keys, float time);
std::optional<Color> SampleColor(const std::vector<ColorKey>& keys, float time);
const AttachmentKey* SampleAttachment(const std::vector<AttachmentKey>& keys, float time);
const DrawOrderKey* SampleDrawOrder(const std::vector<DrawOrderKey>& keys, float time);

// One animation of a skeleton: timelines over [0, duration]. Read-only once in the skeleton data.
class Animation {
 public:
  Animation(std::string name, float duration);

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }

  const std::vector<BoneTimeline>& Bones() const { return bones_; }
  const std::vector<SlotTimeline>& Slots() const { return slots_; }
  const std::vector<DrawOrderKey>& DrawOrder() const { return drawOrder_; }
  const std::vector<Event>& Events() const { return events_; }  // ascending time

  // Building, before the animation is added to its skeleton data.
  void AddBoneTimeline(BoneTimeline timeline) { bones_.push_back(std::move(timeline)); }
  void AddSlotTimeline(SlotTimeline timeline) { slots_.push_back(std::move(timeline)); }
  void SetDrawOrderKeys(std::vector<DrawOrderKey> keys) { drawOrder_ = std::move(keys); }
  void SetEvents(std::vector<Event> events) { events_ = std::move(events); }
  void SetDuration(float seconds) { duration_ = seconds; }

  // Where playback stands after `trackTime` seconds: wrapped when looping, held at the end otherwise.
  float TimeAt(float trackTime, bool loop) const;

  // Poses the skeleton at a moment of the animation (no mixing, no events): the keyed bones from
  // their setup values, the keyed slots, the draw order. For tools and simple stills; playback
  // goes through AnimationState.
  void Apply(Skeleton& skeleton, float trackTime, bool loop) const;

 private:
  std::string name_;
  float duration_;
  std::vector<BoneTimeline> bones_;
  std::vector<SlotTimeline> slots_;
  std::vector<DrawOrderKey> drawOrder_;
  std::vector<Event> events_;
};

}  // namespace engine
