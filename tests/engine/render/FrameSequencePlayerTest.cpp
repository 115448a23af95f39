/*
 * Runs the engine a set number of frames and reads back which sprite key the player has put on the
 * SpriteRenderer beside it. Engine frames last 1/60 s and pictures 0.1 s, so the picture changes
 * on engine frames 6, 12 and 18. No images are needed, since only the keys are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FrameSequencePlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::AssetRef;
using engine::FrameSequencePlayer;

struct Screen {
  Screen() {
    engine::Node* node = f.scene->CreateNode("Television");
    renderer = node->AddComponent<engine::SpriteRenderer>();
    player = node->AddComponent<FrameSequencePlayer>();
    player->SetFrames({AssetRef{"Tv/0"}, AssetRef{"Tv/1"}, AssetRef{"Tv/2"}});
    player->SetFramesPerSecond(10.0f);  // six engine frames per picture at 60 frames a second
  }
  const std::string& Shown() const { return renderer->Sprite().key; }

  testsupport::EngineFixture f;
  engine::SpriteRenderer* renderer = nullptr;
  FrameSequencePlayer* player = nullptr;
};

TEST(FrameSequencePlayer, ShowsEachFrameForItsTimeAndLoops) {
  Screen s;
  struct Step {
    int frames;  // engine frames to run before looking
    const char* shown;
  };
  // Start plays in the first frame, whose own 1/60 s already counts.
  const Step steps[] = {{1, "Tv/0"}, {4, "Tv/0"}, {1, "Tv/1"}, {6, "Tv/2"}, {5, "Tv/2"}, {1, "Tv/0"}, {6, "Tv/1"}};
  // The running totals are 1, 5, 6, 12, 17, 18 and 24: 5 and 6 look on both sides of a switch, 17
  // and 18 on both sides of the wrap to the first picture.
  int total = 0;
  for (const Step& step : steps) {
    total += step.frames;
    SCOPED_TRACE(total);
    s.f.engine.RunFrames(step.frames);
    EXPECT_EQ(s.Shown(), step.shown);
    EXPECT_TRUE(s.player->IsPlaying());
  }
}

TEST(FrameSequencePlayer, WithoutLoopItHoldsTheLastFrameAndStops) {
  Screen s;
  s.player->SetLoop(false);
  s.f.engine.RunFrames(17);
  EXPECT_EQ(s.Shown(), "Tv/2");
  EXPECT_TRUE(s.player->IsPlaying()) << "the last picture shows for its full time";
  // The last picture's time is up on frame 18; this runs to frame 19.
  s.f.engine.RunFrames(2);
  EXPECT_EQ(s.Shown(), "Tv/2");
  EXPECT_FALSE(s.player->IsPlaying());
  EXPECT_EQ(s.player->CurrentFrame(), 2);
  s.player->Play();
  // Play sets the first picture at once, without an engine frame in between.
  EXPECT_EQ(s.Shown(), "Tv/0");
  EXPECT_TRUE(s.player->IsPlaying());
}

TEST(FrameSequencePlayer, StopHoldsTheFrameAndPlayStartsOver) {
  Screen s;
  s.f.engine.RunFrames(7);
  EXPECT_EQ(s.Shown(), "Tv/1");
  s.player->Stop();
  s.f.engine.RunFrames(20);
  EXPECT_EQ(s.Shown(), "Tv/1");
  s.player->Play();
  EXPECT_EQ(s.Shown(), "Tv/0");
}

TEST(FrameSequencePlayer, WithoutASpriteRendererItSaysSoOnce) {
  testsupport::EngineFixture f;
  // The capture starts before the player exists, so a message from any stage counts, and 30 frames
  // give it room to repeat.
  engine::LogCapture log;
  auto* player = f.scene->CreateNode("Poster")->AddComponent<FrameSequencePlayer>();
  player->SetFrames({AssetRef{"A"}, AssetRef{"B"}});
  f.engine.RunFrames(30);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("RENDER: FrameSequencePlayer on 'Poster' has no SpriteRenderer"), std::string::npos);
}

}  // namespace
