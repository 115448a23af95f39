#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::ParticleEmitter;

ParticleEmitter* AddFountain(engine::Scene& scene) {
  engine::Node* node = scene.CreateNode("Fountain");
  node->SetPosition({1.0f, 2.0f, 3.0f});
  auto* e = node->AddComponent<ParticleEmitter>();
  e->SetBurstCount(20);
  e->SetRatePerSecond(30.0f);
  e->SetLifetime(0.5f);
  e->SetStartSpeed(4.0f, 1.0f);
  e->SetDirection(90.0f, 90.0f);
  e->SetGravity({0.0f, -10.0f});
  return e;
}

std::vector<ParticleEmitter::Particle> RunFountain(int frames, std::int32_t seed) {
  testsupport::EngineFixture f;
  ParticleEmitter* e = AddFountain(*f.scene);
  e->SetSeed(seed);
  f.engine.RunFrames(frames);
  return e->Particles();
}

bool Same(const std::vector<ParticleEmitter::Particle>& a, const std::vector<ParticleEmitter::Particle>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].age != b[i].age) return false;
  }
  return true;
}

TEST(ParticleEmitter, RepeatsExactlyWithTheSameSeedAndFixedDelta) {
  const auto first = RunFountain(45, 7);
  const auto second = RunFountain(45, 7);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(Same(first, second));
  EXPECT_FALSE(Same(first, RunFountain(45, 8))) << "another seed gives other particles";
}

TEST(ParticleEmitter, BurstsThenEmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  testsupport::EngineFixture f;
  ParticleEmitter* e = AddFountain(*f.scene);
  f.engine.Frame();  // Start plays: the burst, then this frame's 1/60 s of rate (half a particle)
  EXPECT_EQ(e->Particles().size(), 20u);
  f.engine.RunFrames(23);  // 0.4 s in all: 12 more from the rate, nobody is old enough to die
  EXPECT_EQ(e->Particles().size(), 32u);
  // Frame 37: the burst is gone, and of the rate's particles (born on even frames) those born on
  // frame 8 or later are younger than 0.5 s.
  f.engine.RunFrames(13);
  EXPECT_EQ(e->Particles().size(), 15u);
  for (const auto& p : e->Particles()) EXPECT_LT(p.age, 0.5f);
}

TEST(ParticleEmitter, ParticlesFlyInTheirConeFallAndStayWhereTheyWereEmitted) {
  testsupport::EngineFixture f;
  ParticleEmitter* e = AddFountain(*f.scene);
  e->SetRatePerSecond(0.0f);
  e->SetLifetime(5.0f);
  f.engine.Frame();
  for (const auto& p : e->Particles()) {
    // Up +-45 degrees at 3..5 units per second (gravity has had one frame).
    const float speed = glm::length(p.velocity + glm::vec2(0.0f, 10.0f / 60.0f));
    EXPECT_GE(speed, 3.0f - 1e-3f);
    EXPECT_LE(speed, 5.0f + 1e-3f);
    EXPECT_GE(p.velocity.y + 10.0f / 60.0f, std::abs(p.velocity.x) - 1e-3f);
    EXPECT_FLOAT_EQ(p.position.z, 3.0f);
  }
  const auto early = e->Particles();
  e->node().SetPosition({50.0f, 50.0f, 3.0f});  // world space: moving the emitter moves nothing
  f.engine.RunFrames(60);
  ASSERT_EQ(e->Particles().size(), early.size());
  for (std::size_t i = 0; i < early.size(); ++i) {
    EXPECT_LT(e->Particles()[i].velocity.y, early[i].velocity.y - 9.0f) << "gravity pulls down";
    EXPECT_LT(std::abs(e->Particles()[i].position.x - 1.0f), 6.0f);
  }
}

TEST(ParticleEmitter, StopEndsEmissionAndPlayingEndsWithTheLastParticle) {
  testsupport::EngineFixture f;
  ParticleEmitter* e = AddFountain(*f.scene);
  f.engine.RunFrames(10);
  EXPECT_TRUE(e->IsEmitting());
  e->Stop();
  const std::size_t live = e->Particles().size();
  f.engine.Frame();
  EXPECT_LE(e->Particles().size(), live) << "no new particles";
  EXPECT_TRUE(e->IsPlaying()) << "the live ones play on";
  f.engine.RunFrames(30);
  EXPECT_FALSE(e->IsPlaying());

  // A burst alone stops emitting at once and plays while its particles live.
  e->SetRatePerSecond(0.0f);
  e->Play();
  EXPECT_FALSE(e->IsEmitting());
  EXPECT_TRUE(e->IsPlaying());
  e->Stop(/*clear=*/true);
  EXPECT_FALSE(e->IsPlaying());
}

TEST(ParticleEmitter, DrawsParticlesWithSizeAndColourOverLife) {
  rendertest::RenderFixture fx;
  engine::Node* node = fx.f.scene->CreateNode("Puff");
  auto* e = node->AddComponent<ParticleEmitter>();
  e->SetPlayOnAwake(false);
  e->SetBurstCount(1);
  e->SetStartSpeed(0.0f);
  e->SetGravity({0.0f, 0.0f});
  e->SetLifetime(1.0f);
  e->SetSizeOverLife(10.0f, 2.0f);
  e->SetColorOverLife(engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 1});
  e->Play();
  engine::Image image = fx.Render();
  // A 10 x 10 red square centred on the origin: columns 15..24.
  EXPECT_EQ(rendertest::At(image, 15, 12), rendertest::kRed);
  EXPECT_EQ(rendertest::At(image, 24, 12), rendertest::kRed);
  EXPECT_EQ(rendertest::At(image, 14, 12), rendertest::kBackground);
  e->Simulate(0.5f);  // half its life: 6 wide, half red half blue
  image = fx.Render();
  EXPECT_TRUE(rendertest::Near(rendertest::At(image, 20, 15), rendertest::Px{128, 0, 128, 255}, 1));
  EXPECT_EQ(rendertest::At(image, 16, 15), rendertest::kBackground);
  EXPECT_NE(rendertest::At(image, 17, 15), rendertest::kBackground);
}

}  // namespace
