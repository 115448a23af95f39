/*
 * Plays animations on numbered tracks and blends them into a skeleton. Update advances time and
 * lets queued entries that came due take over; Apply then poses the skeleton track by track,
 * lowest first, and collects the animation events passed since the last collection. Within a
 * track, a new entry keeps the ones it replaced in a mixingFrom_ chain until its fade is done.
 * Listeners are not called midway: calls go into queue_ and Drain raises them at the end of an
 * operation, so a listener may itself change tracks.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
namespace {

// Older entries fading out under a track's current one; beyond this the oldest is let go.
constexpr std::size_t kMaxMixDepth = 8;

// Wraps into [-180, 180) so that blending turns the short way: from 10 to 350 degrees the
// difference of 340 becomes -20. fmod keeps the sign of its input, hence the correction for
// negative results.
float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees - 180.0f;
}

}  // namespace

// Without a predecessor or a mix duration the entry counts fully. The oldest entry of a chain
// therefore has alpha 1, which makes the weights computed in Apply add up to 1.
float TrackEntry::MixAlpha() const {
  if (!mixingFrom_ || mixDuration_ <= 0.0f) return 1.0f;
  return std::min(1.0f, mixTime_ / mixDuration_);
}

// Null data is replaced by the empty skeleton data, so the other methods use data_ without
// checking it.
AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : SkeletonData::Empty()), defaultMix_(data_->DefaultMix()) {}

AnimationState::~AnimationState() = default;

// Entries and pending calls are dropped without raising End, and pairs given to SetMix are
// forgotten; timeScale_ and the listeners on the state itself stay. Emptying mixing_ makes the
// next Apply size it for the new data.
void AnimationState::Reset(std::shared_ptr<const SkeletonData> data) {
  data_ = data ? std::move(data) : SkeletonData::Empty();
  tracks_.clear();
  queue_.clear();
  mixes_.clear();
  defaultMix_ = data_->DefaultMix();
  mixing_.clear();
  reportedMismatch_ = false;
  applyStamp_ = 0;
  trackStamp_ = 0;
}

void AnimationState::SetMix(const std::string& from, const std::string& to, float seconds) { mixes_[{from, to}] = seconds; }

// The most specific setting wins: a pair given to SetMix, then one from the skeleton data, then
// the default. SetMix pairs have a direction, so A to B says nothing about B to A.
float AnimationState::GetMix(const std::string& from, const std::string& to) const {
  if (auto it = mixes_.find({from, to}); it != mixes_.end()) return it->second;
  if (auto own = data_->FindMix(from, to)) return *own;
  return defaultMix_;
}

bool AnimationState::ValidTrack(std::int32_t track, const char* what) const {
  if (track >= 0 && track < kMaxTracks) return true;
  LogLine() << "SKELETON: " << data_->Name() << ": " << what << " on track " << track << " (tracks are 0 to "
            << (kMaxTracks - 1) << ")";
  return false;
}

// Grows the list on demand. Callers must have checked the track number, and the reference holds
// only until the list grows again.
std::shared_ptr<TrackEntry>& AnimationState::Track(std::int32_t track) {
  if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1);
  return tracks_[static_cast<std::size_t>(track)];
}

const Animation* AnimationState::FindAnimation(std::int32_t track, std::string_view name) {
  if (!ValidTrack(track, "animation requested")) return nullptr;
  const Animation* animation = data_->FindAnimation(name);
  if (animation == nullptr && data_->FirstReportOfMissingAnimation(name)) {
    LogLine() << "SKELETON: " << data_->Name() << ": no animation '" << name << "'";
  }
  return animation;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(const Animation& animation, std::int32_t track, bool loop) {
  return std::shared_ptr<TrackEntry>(new TrackEntry(animation, track, loop));
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(std::int32_t track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)];
}

// Puts `entry` on the track and chains the old one beneath it for the fade. It only queues
// listener calls, so nothing can resize tracks_ while `slot` refers into it; the caller drains
// afterwards.
void AnimationState::Replace(std::int32_t track, std::shared_ptr<TrackEntry> entry) {
  std::shared_ptr<TrackEntry>& slot = Track(track);
  std::shared_ptr<TrackEntry> old = slot;
  if (old) {
    Queue(old, TrackEventType::Interrupt);
    Queue(old, TrackEventType::End);
    old->ended_ = true;
    // Whatever was queued behind the old entry is dropped. When Update promotes a queued entry,
    // its own pointer keeps that entry alive across this.
    old->next_.reset();
    // An entry replaced before it was ever shown has nothing to fade out: the new one fades in
    // over what was on screen.
    entry->mixingFrom_ = old->applied_ ? old : old->mixingFrom_;
    if (!old->applied_) old->mixingFrom_.reset();
    std::size_t depth = 0;
    for (TrackEntry* e = entry.get(); e != nullptr; e = e->mixingFrom_.get()) {
      // The new entry counts as the first, so a chain holds at most eight entries including it.
      if (++depth == kMaxMixDepth) {
        e->mixingFrom_.reset();
        break;
      }
    }
  }
  slot = std::move(entry);
  Queue(slot, TrackEventType::Start);
}

// Start is normally raised before this returns, so a listener connected to the returned entry
// comes too late for it. Called from inside a listener, the running Drain raises Start later
// instead. A bad track or unknown name returns null and leaves the track as it was.
std::shared_ptr<TrackEntry> AnimationState::SetAnimation(std::int32_t track, std::string_view name, bool loop) {
  const Animation* animation = FindAnimation(track, name);
  if (animation == nullptr) return nullptr;
  auto entry = NewEntry(*animation, track, loop);
  const std::shared_ptr<TrackEntry> current = GetCurrent(track);
  // The mix time belongs to the animation that is really on screen: if the current entry was never
  // applied, that is the one it was fading from.
  const TrackEntry* shown = current ? (current->applied_ ? current.get() : current->mixingFrom_.get()) : nullptr;
  if (shown != nullptr) entry->mixDuration_ = GetMix(shown->AnimationName(), animation->Name());
  Replace(track, entry);
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(std::int32_t track, std::string_view name, bool loop, float delay) {
  const Animation* animation = FindAnimation(track, name);
  if (animation == nullptr) return nullptr;
  auto entry = NewEntry(*animation, track, loop);
  std::shared_ptr<TrackEntry> last = GetCurrent(track);
  if (!last) {
    // On an empty track the delay is a plain wait that Update counts down, so a negative one
    // becomes zero.
    entry->delay_ = std::max(delay, 0.0f);
    Replace(track, entry);
    Drain();
    return entry;
  }
  while (last->next_) last = last->next_;
  entry->mixDuration_ = GetMix(last->AnimationName(), animation->Name());
  // Zero or less counts back from the end of the previous entry, leaving room for the mix, so that
  // the fade finishes as that animation ends.
  if (delay <= 0.0f) {
    const float duration = last->animation_->Duration();
    float end = last->trackTime_;
    if (duration > 0.0f) {
      // A looping entry ends with the loop it is in: duration 2 and track time 4.5 give 2 * (1 +
      // 2) = 6. With a mix of 0.25 and delay 0, the new entry is due at 5.75.
      end = last->loop_ ? duration * (1.0f + std::floor(last->trackTime_ / duration)) : std::max(duration, last->trackTime_);
    }
    delay = std::max(0.0f, end + delay - entry->mixDuration_);
  }
  // For a queued entry this is a moment on its predecessor's track time, not a countdown.
  entry->delay_ = delay;
  last->next_ = entry;
  return entry;
}

// Raises End without Interrupt and drops the fade and the queue too. No skeleton is touched here:
// what the track last posed stays until something else writes it.
void AnimationState::ClearTrack(std::int32_t track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  std::shared_ptr<TrackEntry> current = std::move(tracks_[static_cast<std::size_t>(track)]);
  tracks_[static_cast<std::size_t>(track)].reset();
  if (!current) return;
  current->next_.reset();
  current->mixingFrom_.reset();
  current->ended_ = true;
  Queue(current, TrackEventType::End);
  Drain();
}

void AnimationState::ClearTracks() {
  const bool wasDraining = draining_;
  draining_ = true;  // one drain at the end, after every track is empty
  for (std::int32_t i = 0; i < TrackCount(); ++i) ClearTrack(i);
  // If a listener made this call, the flag stays set and the outer Drain raises the queued calls.
  draining_ = wasDraining;
  Drain();
}

void AnimationState::Update(float delta) {
  delta *= timeScale_;
  for (std::int32_t i = 0; i < TrackCount(); ++i) {
    std::shared_ptr<TrackEntry> current = tracks_[static_cast<std::size_t>(i)];
    if (!current) continue;
    float step = delta;
    if (current->delay_ > 0.0f) {
      current->delay_ -= step;
      if (current->delay_ > 0.0f) continue;
      // Only the time left after the wait moves the entry: a delay of 0.25 and a step of 0.75
      // leave 0.5.
      step = -current->delay_;
      current->delay_ = 0.0f;
    }
    for (TrackEntry* e = current.get(); e != nullptr; e = e->mixingFrom_.get()) {
      e->trackTime_ += step * e->timeScale_;
      // The fade runs on the state's clock; an entry's own timeScale_ speeds up its animation but
      // not its mix.
      if (e->mixingFrom_) e->mixTime_ += step;
    }
    // Queued entries that came due take over, each raising what its predecessor crossed first.
    while (current->next_ && current->trackTime_ >= current->next_->delay_) {
      std::shared_ptr<TrackEntry> next = current->next_;
      // Converts the excess back to the state's clock before the next entry applies its own speed.
      // Due at 5.75, reached 6 at speed 2: the overshoot is 0.125. A stopped or reversed entry
      // passes none on.
      const float overshoot = current->timeScale_ > 0.0f ? (current->trackTime_ - next->delay_) / current->timeScale_ : 0.0f;
      // This must come before Replace, which queues Interrupt and End, or events would follow the
      // entry's end.
      CollectEvents(current, next->delay_);
      // Apply skips entries that still have a delay, so it has to be cleared on taking over.
      next->delay_ = 0.0f;
      Replace(i, next);
      next->trackTime_ = overshoot * next->timeScale_;
      next->mixTime_ = overshoot;
      current = next;
    }
  }
  Drain();
}

void AnimationState::Apply(Skeleton& skeleton) {
  // The timelines index bones and slots directly and mixing_ is sized from data_, so only a
  // skeleton with this very data object can be posed. The mismatch is logged once until Reset.
  if (&skeleton.Data() != data_.get()) {
    if (!reportedMismatch_) {
      reportedMismatch_ = true;
      LogLine() << "SKELETON: " << data_->Name() << ": animations applied to a figure of '" << skeleton.Data().Name() << "'";
    }
    return;
  }
  if (mixing_.size() != data_->PropertyCount()) mixing_.assign(data_->PropertyCount(), Mixing{});
  if (++applyStamp_ == 0) {
    // The stamps wrapped around: forget them all so an old stamp cannot pass for a new one.
    mixing_.assign(mixing_.size(), Mixing{});
    applyStamp_ = 1;
    trackStamp_ = 0;
  }
  for (std::int32_t i = 0; i < TrackCount(); ++i) {
    const std::shared_ptr<TrackEntry> current = tracks_[static_cast<std::size_t>(i)];
    if (!current || current->delay_ > 0.0f) continue;

    chain_.clear();
    for (const TrackEntry* e = current.get(); e != nullptr; e = e->mixingFrom_.get()) chain_.push_back(e);
    // Newest first: it weighs its alpha, each older entry a share of what is left.
    weights_.assign(chain_.size(), 0.0f);
    // Alphas of 0.5, 0.5 and 1, newest first, give weights 0.5, 0.25 and 0.25.
    float left = 1.0f;
    for (std::size_t k = 0; k < chain_.size(); ++k) {
      const float alpha = chain_[k]->MixAlpha();
      weights_[k] = left * alpha;
      left *= 1.0f - alpha;
    }
    if (++trackStamp_ == 0) trackStamp_ = 1;
    discrete_.clear();
    // Oldest first, zero weights included: they put what they keyed back to the base.
    for (std::size_t k = chain_.size(); k-- > 0;) ApplyEntry(skeleton, *chain_[k], weights_[k]);
    // Attachments and draw orders cannot be blended, so they are decided once all entries of the
    // track have been weighed.
    ResolveDiscrete(skeleton);

    for (TrackEntry* e = current.get(); e != nullptr; e = e->mixingFrom_.get()) e->applied_ = true;
    for (TrackEntry* e = current.get(); e != nullptr; e = e->mixingFrom_.get()) {
      // Dropping the older entries has to wait for a pass at full alpha: that pass applies them at
      // weight 0, which returns properties only they keyed to the base.
      if (e->mixingFrom_ && e->MixAlpha() >= 1.0f) {
        e->mixingFrom_.reset();  // faded out completely in this pass
        break;
      }
    }
    // Only the current entry raises events; entries fading out stay silent.
    CollectEvents(current, current->trackTime_);
  }
  Drain();
}

// Returns the blend record of a property and reports whether this track touches it for the first
// time in this pass. Comparing stamps saves clearing every record for each track.
AnimationState::Mixing& AnimationState::Begin(std::size_t property, bool* first) {
  Mixing& m = mixing_[property];
  *first = m.trackStamp != trackStamp_;
  if (*first) {
    // Has to be read before the stamp is renewed: an equal stamp here means a lower track already
    // wrote the property in this pass.
    m.lowerTouched = m.applyStamp == applyStamp_;
    m.applyStamp = applyStamp_;
    m.trackStamp = trackStamp_;
    m.keyedWeight = 0.0f;
    m.bestWeight = -1.0f;
    m.best = nullptr;
  }
  return m;
}

// Adds one entry's share to the pose. The first entry to key a property resets it to its base,
// which is the lower track's value if there is one and the setup value otherwise; each entry then
// adds weight * (target - base). Weight belonging to entries that do not key the property thus
// stays with the base.
void AnimationState::ApplyEntry(Skeleton& skeleton, const TrackEntry& entry, float weight) {
  const Animation& animation = *entry.animation_;
  const float time = entry.AnimationTime();
  const std::size_t boneCount = skeleton.Bones().size();
  const std::size_t slotBase = boneCount * 3;
  bool first = false;

  for (const BoneTimeline& timeline : animation.Bones()) {
    Bone& bone = skeleton.Bones()[static_cast<std::size_t>(timeline.bone)];
    const BoneData& setup = bone.Data();
    // Properties are numbered three per bone, then two per slot, then the draw order. With 10
    // bones and 4 slots, bone 2 has 6 to 8, slot 1 has 32 and 33, and the draw order is 38.
    const std::size_t property = static_cast<std::size_t>(timeline.bone) * 3;
    if (auto r = SampleFloat(timeline.rotate, time)) {
      Mixing& m = Begin(property, &first);
      if (first) {
        m.base[0] = m.lowerTouched ? bone.Rotation() : setup.rotation;
        bone.SetRotation(m.base[0]);
      }
      const float target = setup.rotation + *r;
      // At full weight the target is set as it is, so the angle is neither wrapped nor affected by
      // earlier shares.
      bone.SetRotation(weight >= 1.0f ? target : bone.Rotation() + weight * Wrap180(target - m.base[0]));
    }
    if (auto t = SampleVec2(timeline.translate, time)) {
      Mixing& m = Begin(property + 1, &first);
      if (first) {
        m.base[0] = m.lowerTouched ? bone.X() : setup.x;
        m.base[1] = m.lowerTouched ? bone.Y() : setup.y;
        bone.SetPosition(m.base[0], m.base[1]);
      }
      // With base 0, targets 10 and 20 and weights 0.25 and 0.75, x becomes 2.5 and then 17.5.
      bone.SetPosition(bone.X() + weight * (setup.x + t->x - m.base[0]), bone.Y() + weight * (setup.y + t->y - m.base[1]));
    }
    if (auto s = SampleVec2(timeline.scale, time)) {
      Mixing& m = Begin(property + 2, &first);
      if (first) {
        m.base[0] = m.lowerTouched ? bone.ScaleX() : setup.scaleX;
        m.base[1] = m.lowerTouched ? bone.ScaleY() : setup.scaleY;
        bone.SetScale(m.base[0], m.base[1]);
      }
      bone.SetScale(bone.ScaleX() + weight * (setup.scaleX * s->x - m.base[0]),
                    bone.ScaleY() + weight * (setup.scaleY * s->y - m.base[1]));
    }
  }

  for (const SlotTimeline& timeline : animation.Slots()) {
    Slot& slot = skeleton.Slots()[static_cast<std::size_t>(timeline.slot)];
    const std::size_t property = slotBase + static_cast<std::size_t>(timeline.slot) * 2;
    if (const AttachmentKey* key = SampleAttachment(timeline.attachment, time)) {
      Mixing& m = Begin(property, &first);
      if (first) discrete_.push_back(property);
      m.keyedWeight += weight;
      // Entries arrive oldest first, so on equal weights the newer key wins.
      if (weight >= m.bestWeight) {
        m.bestWeight = weight;
        m.best = key;
      }
    }
    if (auto c = SampleColor(timeline.color, time)) {
      Mixing& m = Begin(property + 1, &first);
      Color color = slot.GetColor();
      if (first) {
        const Color& setup = slot.Data().color;
        color = m.lowerTouched ? color : setup;
        m.base[0] = color.r;
        m.base[1] = color.g;
        m.base[2] = color.b;
        m.base[3] = color.a;
      }
      color.r += weight * (c->r - m.base[0]);
      color.g += weight * (c->g - m.base[1]);
      color.b += weight * (c->b - m.base[2]);
      color.a += weight * (c->a - m.base[3]);
      slot.SetColor(color);
    }
  }

  if (const DrawOrderKey* key = SampleDrawOrder(animation.DrawOrder(), time)) {
    const std::size_t property = slotBase + skeleton.Slots().size() * 2;
    Mixing& m = Begin(property, &first);
    if (first) discrete_.push_back(property);
    m.keyedWeight += weight;
    if (weight >= m.bestWeight) {
      m.bestWeight = weight;
      m.best = key;
    }
  }
}

// Settles attachments and draw order for the track just applied, using the strongest key that
// ApplyEntry recorded for each.
void AnimationState::ResolveDiscrete(Skeleton& skeleton) {
  const std::size_t slotBase = skeleton.Bones().size() * 3;
  const std::size_t drawOrder = slotBase + skeleton.Slots().size() * 2;
  for (std::size_t property : discrete_) {
    const Mixing& m = mixing_[property];
    // The weight not keyed counts as a vote for the base. If only the older entry keys an
    // attachment, its key holds at weight 0.6 against 0.4 and loses at 0.4 against 0.6.
    const bool keyedWins = m.best != nullptr && m.bestWeight >= 1.0f - m.keyedWeight;
    if (!keyedWins && m.lowerTouched) continue;  // a lower track's value stands
    if (property == drawOrder) {
      const auto* key = static_cast<const DrawOrderKey*>(m.best);
      // An empty order stands for the setup order.
      skeleton.SetDrawOrder(keyedWins ? key->order : std::vector<std::int32_t>{});
      continue;
    }
    Slot& slot = skeleton.Slots()[(property - slotBase) / 2];
    const std::string& name = keyedWins ? static_cast<const AttachmentKey*>(m.best)->name : slot.Data().attachmentName;
    const auto* found = name.empty() ? nullptr : skeleton.FindAttachment(slot.Index(), name);
    const RegionAttachment* wanted = found == nullptr ? nullptr : found->get();
    if (slot.Attachment() != wanted) slot.SetAttachment(found == nullptr ? nullptr : *found);
  }
}

// Queues the events after eventTime_ and up to `upTo`, then moves eventTime_ forward. A span is
// therefore not raised twice, even when Update and Apply both reach it.
void AnimationState::CollectEvents(const std::shared_ptr<TrackEntry>& entry, float upTo) {
  const float from = entry->eventTime_;
  if (!(upTo > from)) return;
  entry->eventTime_ = upTo;
  const Animation& animation = *entry->animation_;
  const float duration = animation.Duration();
  const std::vector<Event>& events = animation.Events();
  auto complete = [&] {
    entry->completed_ = true;
    Queue(entry, TrackEventType::Complete);
  };

  if (!entry->loop_ || duration <= 0.0f) {
    // Events placed after the duration are not raised.
    const float high = std::min(upTo, duration);
    for (const Event& event : events) {
      if (event.time > from && event.time <= high) Queue(entry, TrackEventType::Event, &event);
    }
    // True only for the step that reaches the end, so a held animation completes once.
    if (from < duration && upTo >= duration) complete();
    return;
  }

  // Looping: (low, duration] of the first cycle, the loop's end, then [0, high] of the last one;
  // however many loops one step spans, each event is raised at most once.
  const float cycleFrom = from < 0.0f ? 0.0f : std::floor(from / duration);
  // An entry that has raised nothing yet starts from below zero, so that the exclusive lower bound
  // still lets an event at time 0 through.
  const float low = from < 0.0f ? -1.0f : from - cycleFrom * duration;
  const float cycleTo = std::floor(upTo / duration);
  const float high = upTo - cycleTo * duration;
  fired_.assign(events.size(), false);
  auto raise = [&](float lo, float hi, bool inclusiveLow) {
    for (std::size_t k = 0; k < events.size(); ++k) {
      const float t = events[k].time;
      const bool above = inclusiveLow ? t >= lo : t > lo;
      if (fired_[k] || !above || t > hi) continue;
      fired_[k] = true;
      Queue(entry, TrackEventType::Event, &events[k]);
    }
  };
  if (cycleTo == cycleFrom) {
    raise(low, high, false);
    return;
  }
  // With duration 2, going from 1.5 to 2.5 raises the events in (1.5, 2], then Complete, then
  // those in [0, 0.5].
  raise(low, duration, false);
  complete();
  // If at least one whole loop lies in between, every event time was passed, so the range covers
  // the full duration and fired_ holds back those already raised. Complete is still queued once.
  raise(0.0f, cycleTo - cycleFrom >= 2.0f ? duration : high, true);
}

void AnimationState::Queue(const std::shared_ptr<TrackEntry>& entry, TrackEventType type, const Event* event) {
  queue_.push_back(Pending{entry, type, event});
}

void AnimationState::Drain() {
  // A nested call returns at once and leaves its entries to the loop already running, which keeps
  // calls in the order they were queued.
  if (draining_) return;
  draining_ = true;
  // Listeners may queue more (by setting animations): the loop picks those up too.
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    // Copied because a listener may grow or clear queue_; the copy also keeps the entry alive
    // during its calls.
    const Pending pending = queue_[i];
    TrackEntry& entry = *pending.entry;
    switch (pending.type) {
      case TrackEventType::Start:
        entry.start_.Emit(entry);
        start_.Emit(entry);
        break;
      case TrackEventType::Interrupt:
        entry.interrupt_.Emit(entry);
        interrupt_.Emit(entry);
        break;
      case TrackEventType::End:
        entry.end_.Emit(entry);
        end_.Emit(entry);
        // Nothing more is raised for it: let its listeners (and what they hold) go.
        entry.start_.DisconnectAll();
        entry.interrupt_.DisconnectAll();
        entry.end_.DisconnectAll();
        entry.complete_.DisconnectAll();
        entry.event_.DisconnectAll();
        break;
      case TrackEventType::Complete:
        entry.complete_.Emit(entry);
        complete_.Emit(entry);
        break;
      case TrackEventType::Event:
        entry.event_.Emit(entry, *pending.event);
        event_.Emit(entry, *pending.event);
        break;
    }
  }
  queue_.clear();
  draining_ = false;
}

}  // namespace engine
