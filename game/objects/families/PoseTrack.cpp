/*
 * Runs named sprite animations on one node, driven by a routine of the owner. Play and Add look a
 * clip up by name; Play replaces everything, while Add queues, or plays at once when nothing runs.
 * Begin sets the sprite and start time, and Run then swells the node frame by frame and moves on
 * to the next clip.
 */
#include "game/objects/families/PoseTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/scene/Engine.h"
#include "game/world/ObjectBase.h"

void PoseTrack::Bind(ObjectBase& owner, engine::SpriteRenderer* renderer, std::vector<Clip> clips) {
  owner_ = &owner;
  renderer_ = renderer;
  node_ = renderer != nullptr ? &renderer->node() : nullptr;
  // The present scale becomes the rest scale, so binding belongs at a moment when the node is not
  // swollen.
  if (node_ != nullptr) restScale_ = node_->LocalScale();
  // playing_ and queue_ hold pointers into this list, so it must not change while the track runs.
  clips_ = std::move(clips);
}

const PoseTrack::Clip* PoseTrack::FindClip(std::string_view name) const {
  for (const Clip& clip : clips_) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

std::vector<std::string> PoseTrack::Queued() const {
  std::vector<std::string> names;
  for (const Entry& entry : queue_) names.push_back(entry.clip->name);
  return names;
}

bool PoseTrack::Play(std::string_view name, bool loop) {
  const Clip* clip = FindClip(name);
  if (clip == nullptr || owner_ == nullptr) return false;
  routine_.Stop();
  queue_.clear();
  loop_ = loop;
  Begin(*clip);
  routine_ = owner_->Routines().Start(Run());
  return true;
}

bool PoseTrack::Add(std::string_view name, bool loop) {
  const Clip* clip = FindClip(name);
  if (clip == nullptr || owner_ == nullptr) return false;
  if (!routine_.IsRunning()) return Play(name, loop);
  // Queued after a looping animation it never comes: a loop ends only by a Play.
  queue_.push_back({clip, loop});
  return true;
}

void PoseTrack::Stop() {
  routine_.Stop();
  queue_.clear();
  Rest();
}

void PoseTrack::Begin(const Clip& clip) {
  playing_ = &clip;
  current_ = clip.name;
  startedAt_ = engine::CurrentTime().time;
  if (renderer_ != nullptr && !clip.sprite.key.empty()) renderer_->SetSprite(clip.sprite);
  Rest();
}

void PoseTrack::Rest() {
  if (node_ != nullptr) node_->SetLocalScale(restScale_);
}

engine::Routine PoseTrack::Run() {
  while (playing_ != nullptr) {
    co_await engine::NextFrame();
    // The floor of 0.01 s keeps a clip of zero length from dividing by zero below and lets a loop
    // still advance.
    const double seconds = std::max(static_cast<double>(playing_->seconds), 0.01);
    const double t = engine::CurrentTime().time - startedAt_;
    if (t < seconds) {
      if (node_ != nullptr) {
        // The sine goes from 0 to 1 and back. For a 0.3 s clip with squash.x 1.2, the factor is
        // about 1.14 at 0.075 s, 1.2 at 0.15 s and 1 again at the end.
        const float swell = static_cast<float>(std::sin(std::numbers::pi * t / seconds));
        const glm::vec2 s = glm::vec2(1.0f) + (playing_->squash - glm::vec2(1.0f)) * swell;
        node_->SetLocalScale(glm::vec3(restScale_.x * s.x, restScale_.y * s.y, restScale_.z));
      }
      continue;
    }
    if (loop_) {
      // Adding the length instead of taking the present time keeps the rhythm: a 0.3 s loop
      // noticed at 0.32 s goes on 0.02 s into its next round.
      startedAt_ += seconds;
      continue;
    }
    if (queue_.empty()) break;
    const Entry next = queue_.front();
    queue_.erase(queue_.begin());
    loop_ = next.loop;
    Begin(*next.clip);
  }
  Rest();
}
