/*
 * Samples keyed timelines and poses a skeleton from a single animation. Animation::Apply turns
 * track time into animation time and asks each timeline for its value there; the samplers find the
 * key at or before that time and ease towards the next one through Curve::Progress. An empty
 * result means the timeline has not begun, and the property is then left unwritten. The lookups
 * are binary searches, so keys must be in ascending time.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

// One coordinate of a cubic Bezier whose ends are fixed at 0 and 1, so only the two inner control
// values are passed. With p1 = 0.4 and p2 = 1, s = 0.5 gives 0.15 + 0.375 + 0.125 = 0.65.
float BezierAxis(float s, float p1, float p2) {
  const float inv = 1.0f - s;
  return 3.0f * inv * inv * s * p1 + 3.0f * inv * s * s * p2 + s * s * s;
}

// Derivative of BezierAxis by s, needed for the Newton steps in Curve::Progress.
float BezierSlope(float s, float p1, float p2) {
  const float inv = 1.0f - s;
  return 3.0f * inv * inv * p1 + 6.0f * inv * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
}

// The last key at or before `time` and the fraction towards the next; null before the first key.
template <class Key>
const Key* Locate(const std::vector<Key>& keys, float time, const Key** next, float* fraction) {
  // This finds the first key later than `time`, so a key exactly at `time` counts as reached, and
  // of several keys with equal times the last one wins.
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  if (after == keys.begin()) return nullptr;
  const Key* key = &*(after - 1);
  *next = nullptr;
  *fraction = 0.0f;
  if (after != keys.end()) {
    *next = &*after;
    const float span = after->time - key->time;
    *fraction = span > 0.0f ? (time - key->time) / span : 1.0f;
  }
  return key;
}

template <class Key, class Value, class Lerp>
std::optional<Value> SampleEased(const std::vector<Key>& keys, float time, Lerp lerp) {
  const Key* next = nullptr;
  float fraction = 0.0f;
  const Key* key = Locate(keys, time, &next, &fraction);
  if (key == nullptr) return std::nullopt;
  if (next == nullptr || key->curve.type == CurveType::Stepped) return key->value;
  return lerp(key->value, next->value, key->curve.Progress(fraction));
}

}  // namespace

// The curve's x is time and its y is progress, so a Bezier is first solved for s and then read at
// y. With x1 = 0.4, y1 = 0, x2 = 1, y2 = 1, a fraction of 0.65 solves to s = 0.5 and returns 0.5.
float Curve::Progress(float fraction) const {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  switch (type) {
    case CurveType::Stepped:
      return 0.0f;
    case CurveType::Linear:
      return fraction;
    case CurveType::Bezier:
      break;
  }
  // Find s with x(s) = fraction: Newton from a good guess, bisection when it strays.
  float s = fraction;
  for (int i = 0; i < 8; ++i) {
    const float error = BezierAxis(s, x1, x2) - fraction;
    if (std::fabs(error) < 1e-6f) return BezierAxis(s, y1, y2);
    const float slope = BezierSlope(s, x1, x2);
    // On a nearly flat stretch the division would throw s far off, so bisection takes over.
    if (std::fabs(slope) < 1e-6f) break;
    s -= error / slope;
    if (s < 0.0f || s > 1.0f) break;
  }
  float lo = 0.0f;
  float hi = 1.0f;
  s = fraction;
  // Halving works because x rises with s as long as x1 and x2 stay within 0..1.
  for (int i = 0; i < 30; ++i) {
    s = 0.5f * (lo + hi);
    if (BezierAxis(s, x1, x2) < fraction) {
      lo = s;
    } else {
      hi = s;
    }
  }
  return BezierAxis(s, y1, y2);
}

std::optional<float> SampleFloat(const std::vector<FloatKey>& keys, float time) {
  return SampleEased<FloatKey, float>(keys, time, [](float a, float b, float p) { return a + (b - a) * p; });
}

std::optional<glm::vec2> SampleVec2(const std::vector<Vec2Key>& keys, float time) {
  return SampleEased<Vec2Key, glm::vec2>(keys, time, [](glm::vec2 a, glm::vec2 b, float p) { return a + (b - a) * p; });
}

std::optional<Color> SampleColor(const std::vector<ColorKey>& keys, float time) {
  return SampleEased<ColorKey, Color>(keys, time, [](const Color& a, const Color& b, float p) {
    return Color{a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
  });
}

const AttachmentKey* SampleAttachment(const std::vector<AttachmentKey>& keys, float time) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AttachmentKey& k) { return t < k.time; });
  return after == keys.begin() ? nullptr : &*(after - 1);
}

const DrawOrderKey* SampleDrawOrder(const std::vector<DrawOrderKey>& keys, float time) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const DrawOrderKey& k) { return t < k.time; });
  return after == keys.begin() ? nullptr : &*(after - 1);
}

Animation::Animation(std::string name, float duration) : name_(std::move(name)), duration_(duration) {}

// With a duration of 2, track time 5 gives 1 when looping and 2 when not; track time 2 gives 0
// when looping.
float Animation::TimeAt(float trackTime, bool loop) const {
  if (duration_ <= 0.0f) return 0.0f;
  if (loop) return std::fmod(trackTime, duration_);
  return std::min(trackTime, duration_);
}

void Animation::Apply(Skeleton& skeleton, float trackTime, bool loop) const {
  const float time = TimeAt(trackTime, loop);
  auto& bones = skeleton.Bones();
  for (const BoneTimeline& timeline : bones_) {
    // The cast turns a negative index into a huge one, so this single test skips both kinds of bad
    // index.
    if (static_cast<std::size_t>(timeline.bone) >= bones.size()) continue;
    Bone& bone = bones[static_cast<std::size_t>(timeline.bone)];
    const BoneData& setup = bone.Data();
    if (auto r = SampleFloat(timeline.rotate, time)) bone.SetRotation(setup.rotation + *r);
    if (auto t = SampleVec2(timeline.translate, time)) bone.SetPosition(setup.x + t->x, setup.y + t->y);
    if (auto s = SampleVec2(timeline.scale, time)) bone.SetScale(setup.scaleX * s->x, setup.scaleY * s->y);
  }
  auto& slots = skeleton.Slots();
  for (const SlotTimeline& timeline : slots_) {
    if (static_cast<std::size_t>(timeline.slot) >= slots.size()) continue;
    Slot& slot = slots[static_cast<std::size_t>(timeline.slot)];
    if (const AttachmentKey* key = SampleAttachment(timeline.attachment, time)) {
      const auto* found = key->name.empty() ? nullptr : skeleton.FindAttachment(timeline.slot, key->name);
      // An empty key name and a name the skeleton does not find both clear the slot.
      slot.SetAttachment(found == nullptr ? nullptr : *found);
    }
    if (auto c = SampleColor(timeline.color, time)) slot.SetColor(*c);
  }
  if (const DrawOrderKey* key = SampleDrawOrder(drawOrder_, time)) skeleton.SetDrawOrder(key->order);
}

}  // namespace engine
