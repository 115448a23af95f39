#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class SpriteRenderer;

// Plays a list of sprites as frames on the SpriteRenderer of its node: the game's stand-in for
// video (a television, an animated poster). Frame i shows from i / framesPerSecond seconds after
// Play; at the end it loops or stays on the last frame and stops. Driven by the engine's delta time
// in Update, so fixed-delta runs show the same frame at the same frame number.
class FrameSequencePlayer : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("frames", &FrameSequencePlayer::frames_)
        .Field("framesPerSecond", &FrameSequencePlayer::framesPerSecond_)
        .Field("loop", &FrameSequencePlayer::loop_)
        .Field("playOnAwake", &FrameSequencePlayer::playOnAwake_);
  }

  /// From the first frame.
  void Play();
  /// Stays on the frame it shows.
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  /// The frame shown, or -1 before anything was shown.
  int CurrentFrame() const { return current_; }

  const std::vector<AssetRef>& Frames() const { return frames_; }
  void SetFrames(std::vector<AssetRef> frames) { frames_ = std::move(frames); }
  float FramesPerSecond() const { return framesPerSecond_; }
  void SetFramesPerSecond(float fps) { framesPerSecond_ = fps; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  /// Advances by dt seconds (Update does this each frame).
  void Advance(float dt);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(int frame);

  std::vector<AssetRef> frames_;
  float framesPerSecond_ = 12.0f;
  bool loop_ = true;
  bool playOnAwake_ = true;

  bool playing_ = false;
  double time_ = 0.0;
  int current_ = -1;
  bool reportedNoRenderer_ = false;
};

}  // namespace engine
