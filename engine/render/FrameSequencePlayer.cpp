/*
 * Maps accumulated play time to a frame index and hands that frame's sprite to the SpriteRenderer
 * on the same node. Update passes the engine's delta time to Advance, which works from the total
 * time since Play, so a long delta skips frames rather than slowing the sequence. Show touches the
 * renderer only when the index changes.
 */
#include "engine/render/FrameSequencePlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void FrameSequencePlayer::Start() {
  if (playOnAwake_ && !playing_) Play();
}

void FrameSequencePlayer::Update() {
  const Scene* scene = node().GetScene();
  if (scene != nullptr) Advance(scene->GetEngine().GetTime().deltaTime);
}

void FrameSequencePlayer::Play() {
  time_ = 0.0;
  // No frame has index -1, so Show(0) below reaches the renderer even on a replay from frame 0.
  current_ = -1;
  playing_ = !frames_.empty();
  if (playing_) Show(0);
}

void FrameSequencePlayer::Advance(float dt) {
  if (!playing_ || frames_.empty() || !(dt > 0.0f)) return;
  if (!(framesPerSecond_ > 0.0f)) return;
  time_ += dt;
  const int count = static_cast<int>(frames_.size());
  // A tiny tolerance so that 12 frames of 1/60 s at 5 fps reach frame 1 despite rounding.
  const double position = time_ * static_cast<double>(framesPerSecond_) + 1e-9;
  const double whole = std::floor(position);
  int frame = 0;
  if (loop_) {
    // Wrapping happens in double before the cast, which keeps the result inside 0..count-1: step
    // 14 of 12 frames gives 2.
    frame = static_cast<int>(std::fmod(whole, static_cast<double>(count)));
  } else if (whole >= static_cast<double>(count - 1)) {
    frame = count - 1;
    // The last frame shows for its full time too, then playing ends on it.
    if (whole >= static_cast<double>(count)) playing_ = false;
  } else {
    frame = static_cast<int>(whole);
  }
  Show(frame);
}

void FrameSequencePlayer::Show(int frame) {
  if (frame == current_) return;
  SpriteRenderer* renderer = node().GetComponent<SpriteRenderer>();
  if (renderer == nullptr) {
    if (!reportedNoRenderer_) {
      reportedNoRenderer_ = true;
      LogLine() << "RENDER: FrameSequencePlayer on '" << node().Path() << "' has no SpriteRenderer on its node";
    }
    // current_ stays as it was, so later calls retry and pick up a renderer added meanwhile.
    return;
  }
  renderer->SetSprite(frames_[static_cast<std::size_t>(frame)]);
  current_ = frame;
}

}  // namespace engine
