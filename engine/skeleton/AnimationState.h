#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/core/Signal.h"

namespace engine {

class Skeleton;
class AnimationState;
class TrackEntry;

enum class TrackEventType : std::int32_t { Start = 0, Interrupt = 1, End = 2, Complete = 3, Event = 4 };

using TrackListener = std::function<void(TrackEntry&)>;
using TrackEventListener = std::function<void(TrackEntry&, const Event&)>;

// One animation placed on a track: playing, queued to play, or fading out under its successor.
//
// Its life, as listeners see it:
//   start      it became the track's current animation
//   interrupt  another animation took its place (set, or a queued one coming due)
//   end        it left the track (replaced or cleared); nothing more is raised for it. A replaced
//              entry may still fade out for the mix duration, silently.
//   complete   it played to its end (each time it crosses the end, when looping)
//   event      playback crossed one of its animation's events
class TrackEntry {
 public:
  const Animation& GetAnimation() const { return *animation_; }
  const std::string& AnimationName() const { return animation_->Name(); }
  std::int32_t TrackIndex() const { return track_; }

  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Seconds still to wait. For a queued entry: the time on the previous entry's clock at which it
  // takes over.
  float Delay() const { return delay_; }
  // Seconds played (scaled by the time scales).
  float TrackTime() const { return trackTime_; }
  // Where the animation stands: wrapped when looping, held at the end otherwise.
  float AnimationTime() const { return animation_->TimeAt(trackTime_, loop_); }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  // Seconds of crossfade from the animation it replaces.
  float MixDuration() const { return mixDuration_; }
  void SetMixDuration(float seconds) { mixDuration_ = seconds; }
  float MixTime() const { return mixTime_; }
  // It has reached its end at least once.
  bool IsComplete() const { return completed_; }
  bool HasEnded() const { return ended_; }
  const TrackEntry* MixingFrom() const { return mixingFrom_.get(); }
  const TrackEntry* Next() const { return next_.get(); }

  // Listeners of this entry only; they are called before the state-wide ones.
  [[nodiscard]] ScopedConnection OnStart(TrackListener listener) { return start_.Connect(std::move(listener)); }
  [[nodiscard]] ScopedConnection OnInterrupt(TrackListener listener) { return interrupt_.Connect(std::move(listener)); }
  [[nodiscard]] ScopedConnection OnEnd(TrackListener listener) { return end_.Connect(std::move(listener)); }
  [[nodiscard]] ScopedConnection OnComplete(TrackListener listener) { return complete_.Connect(std::move(listener)); }
  [[nodiscard]] ScopedConnection OnEvent(TrackEventListener listener) { return event_.Connect(std::move(listener)); }

 private:
  friend class AnimationState;

  TrackEntry(const Animation& animation, std::int32_t track, bool loop) : animation_(&animation), track_(track), loop_(loop) {}
  // Weight against the entry it fades in from: 0 at the start of the mix, 1 once it is done.
  float MixAlpha() const;

  const Animation* animation_;
  std::int32_t track_;
  bool loop_;
  float delay_ = 0.0f;
  float trackTime_ = 0.0f;
  float eventTime_ = -1.0f;  // track time up to which events were raised; -1 before the first pass
  float timeScale_ = 1.0f;
  float mixDuration_ = 0.0f;
  float mixTime_ = 0.0f;
  bool applied_ = false;
  bool completed_ = false;
  bool ended_ = false;
  std::shared_ptr<TrackEntry> mixingFrom_;
  std::shared_ptr<TrackEntry> next_;

  Signal<TrackEntry&> start_, interrupt_, end_, complete_;
  Signal<TrackEntry&, const Event&> event_;
};

// What a figure plays, on numbered tracks: each track has a current animation, a queue of
// animations to follow it and the animations still fading out under it. Higher tracks are applied
// over lower ones and replace the properties they key.
//
// Each frame: Update(delta) moves the clocks and hands over to queued entries; Apply(skeleton)
// poses the skeleton and raises the events crossed. Listener calls are queued while the state
// works and made after, so a listener may set, queue or clear animations.
//
// Mixing: while an entry fades in over `mix` seconds, every keyed value is
// base + sum(weight_i * (value_i - base)), where base is what lower tracks left (or the setup
// pose), the newest entry weighs alpha and each older one the weight left over. Attachments and
// the draw order switch when the entries keying them outweigh the rest (half-way for two).
// A property no animation keys keeps its value: clearing a track leaves the pose as it is.
class AnimationState {
 public:
  static constexpr std::int32_t kMaxTracks = 16;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data = SkeletonData::Empty());
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;
  ~AnimationState();

  const SkeletonData& Data() const { return *data_; }
  // Forgets every track (no listener is called) and plays animations of `data` from now on.
  void Reset(std::shared_ptr<const SkeletonData> data);

  // Replaces what plays on the track: the old entry gets interrupt and end, the new one start;
  // what was queued is dropped. An unknown name is logged (once per name) and the track is left
  // as it was; the result is then null.
  std::shared_ptr<TrackEntry> SetAnimation(std::int32_t track, std::string_view name, bool loop);
  // Queues after the track's last entry. delay > 0: seconds after that entry starts; delay <= 0:
  // added to the moment it ends (the end of its current loop when looping), less the mix. On an
  // empty track the entry starts at once, after `delay` seconds when positive.
  std::shared_ptr<TrackEntry> AddAnimation(std::int32_t track, std::string_view name, bool loop, float delay);
  // The track's entry ends; queued ones are dropped. The pose stays as it is.
  void ClearTrack(std::int32_t track);
  void ClearTracks();

  // The track's current entry; null when nothing plays there.
  std::shared_ptr<TrackEntry> GetCurrent(std::int32_t track) const;
  std::int32_t TrackCount() const { return static_cast<std::int32_t>(tracks_.size()); }

  // Crossfade seconds for a pair of animations (over the data's own), and for other pairs.
  void SetMix(const std::string& from, const std::string& to, float seconds);
  float GetMix(const std::string& from, const std::string& to) const;
  void SetDefaultMix(float seconds) { defaultMix_ = seconds; }
  float DefaultMix() const { return defaultMix_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }

  void Update(float delta);
  void Apply(Skeleton& skeleton);

  // Listeners of every entry of this state, called after the entry's own.
  [[nodiscard]] ScopedConnection OnStart(TrackListener listener) { return start_.Connect(std::move(listener)); }
  [[nodiscard]] ScopedConnection OnInterrupt(TrackListener listener) { return interrupt_.Connect(std::move(listener)); }
  [[nodiscard]] ScopedConnection OnEnd(TrackListener listener) { return end_.Connect(std::move(listener)); }
  [[nodiscard]] ScopedConnection OnComplete(TrackListener listener) { return complete_.Connect(std::move(listener)); }
  [[nodiscard]] ScopedConnection OnEvent(TrackEventListener listener) { return event_.Connect(std::move(listener)); }

 private:
  struct Pending {
    std::shared_ptr<TrackEntry> entry;
    TrackEventType type;
    const Event* event;
  };
  // Per animated property, for one Apply.
  struct Mixing {
    std::uint32_t applyStamp = 0;
    std::uint32_t trackStamp = 0;
    bool lowerTouched = false;  // a lower track set it during this Apply
    float base[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float keyedWeight = 0.0f;   // discrete properties: weight of the entries keying it
    float bestWeight = -1.0f;
    const void* best = nullptr;
  };

  const Animation* FindAnimation(std::int32_t track, std::string_view name);
  bool ValidTrack(std::int32_t track, const char* what) const;
  std::shared_ptr<TrackEntry>& Track(std::int32_t track);
  std::shared_ptr<TrackEntry> NewEntry(const Animation& animation, std::int32_t track, bool loop);
  void Replace(std::int32_t track, std::shared_ptr<TrackEntry> entry);
  void CollectEvents(const std::shared_ptr<TrackEntry>& entry, float upTo);
  void Queue(const std::shared_ptr<TrackEntry>& entry, TrackEventType type, const Event* event = nullptr);
  void Drain();

  void ApplyEntry(Skeleton& skeleton, const TrackEntry& entry, float weight);
  Mixing& Begin(std::size_t property, bool* first);
  void ResolveDiscrete(Skeleton& skeleton);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::map<std::pair<std::string, std::string>, float> mixes_;
  float defaultMix_;
  float timeScale_ = 1.0f;

  std::vector<Pending> queue_;
  bool draining_ = false;
  bool reportedMismatch_ = false;  // a skeleton of other data: said once, not every frame

  std::vector<Mixing> mixing_;
  std::vector<std::size_t> discrete_;
  std::vector<const TrackEntry*> chain_;
  std::vector<float> weights_;
  std::vector<bool> fired_;
  std::uint32_t applyStamp_ = 0;
  std::uint32_t trackStamp_ = 0;

  Signal<TrackEntry&> start_, interrupt_, end_, complete_;
  Signal<TrackEntry&, const Event&> event_;
};

}  // namespace engine
