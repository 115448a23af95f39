#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"

class ObjectBase;

// What a sprite-drawn object has in place of a skeleton's first track: named animations, each a
// pose sprite held for its length while the sprite node swells by `squash` and settles back.
// Playing one replaces what plays and what was queued; adding one queues it after the current one.
// A looping animation plays until it is replaced; after the last one the node is at rest again.
class PoseTrack {
 public:
  struct Clip {
    std::string name;
    engine::AssetRef sprite;  // shown while it plays; none keeps the sprite there is
    float seconds = 0.3f;
    glm::vec2 squash{1.0f, 1.0f};  // the node's scale at the middle of the animation
  };

  // `renderer` shows the poses and its node swells, at rest at its scale of now; the owner's
  // routines run the track.
  void Bind(ObjectBase& owner, engine::SpriteRenderer* renderer, std::vector<Clip> clips);
  // False (nothing changes) for a name the object has no animation of.
  bool Play(std::string_view name, bool loop);
  bool Add(std::string_view name, bool loop);
  // Ends what plays and what was queued, the node at rest (the owner going out of sight).
  void Stop();

  // The animation playing, or the last one played once it has ended ("" before any).
  const std::string& Current() const { return current_; }
  bool IsLooping() const { return loop_; }
  bool IsPlaying() const { return routine_.IsRunning(); }
  // Names queued after the current one, in order.
  std::vector<std::string> Queued() const;

 private:
  struct Entry {
    const Clip* clip;
    bool loop;
  };
  const Clip* FindClip(std::string_view name) const;
  void Begin(const Clip& clip);
  void Rest();
  engine::Routine Run();

  ObjectBase* owner_ = nullptr;
  engine::SpriteRenderer* renderer_ = nullptr;
  engine::Node* node_ = nullptr;
  glm::vec3 restScale_{1.0f};
  std::vector<Clip> clips_;
  std::vector<Entry> queue_;
  const Clip* playing_ = nullptr;
  std::string current_;
  bool loop_ = false;
  double startedAt_ = 0.0;
  engine::RoutineHandle routine_;
};
