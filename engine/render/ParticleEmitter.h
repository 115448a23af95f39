#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Simple world-space particles: a burst when it starts playing, then `ratePerSecond` for `duration`
// seconds (0: until Stop; with no rate, emission ends with the burst). Each particle leaves the emitter's world
// position in a direction of directionDegrees (world angle: 0 is +x, 90 is up) within +-spreadDegrees/2, at startSpeed
// +-speedVariation, falls with `gravity` and lives `lifetime` seconds while its size (world width)
// and colour go from start to end. Once emitted, particles do not follow the emitter.
//
// It advances in Update by the engine's delta time and draws its random numbers from its own
// generator (seeded by `seed` when it wakes and on SetSeed), so runs with a fixed delta repeat
// exactly. Particles sort as one item at the emitter's layer, order and z, oldest drawn first.
class ParticleEmitter : public Component, public Renderable {
 public:
  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec2 velocity{0.0f};
    float age = 0.0f;
  };

  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("sprite", &ParticleEmitter::sprite_)
        .Field("burstCount", &ParticleEmitter::burstCount_)
        .Field("ratePerSecond", &ParticleEmitter::ratePerSecond_)
        .Field("duration", &ParticleEmitter::duration_)
        .Field("lifetime", &ParticleEmitter::lifetime_)
        .Field("startSpeed", &ParticleEmitter::startSpeed_)
        .Field("speedVariation", &ParticleEmitter::speedVariation_)
        .Field("directionDegrees", &ParticleEmitter::directionDegrees_)
        .Field("spreadDegrees", &ParticleEmitter::spreadDegrees_)
        .Field("startSize", &ParticleEmitter::startSize_)
        .Field("endSize", &ParticleEmitter::endSize_)
        .Field("startColor", &ParticleEmitter::startColor_)
        .Field("endColor", &ParticleEmitter::endColor_)
        .Field("gravity", &ParticleEmitter::gravity_)
        .Field("maxParticles", &ParticleEmitter::maxParticles_)
        .Field("playOnAwake", &ParticleEmitter::playOnAwake_)
        .Field("seed", &ParticleEmitter::seed_)
        .Field("sortingLayerName", &ParticleEmitter::sortingLayerName_)
        .Field("sortingOrder", &ParticleEmitter::sortingOrder_);
  }

  /// Starts emitting: the burst now, then the rate. Playing again starts over (particles stay).
  void Play();
  /// Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  /// True while it emits or any particle is alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }

  /// Advances by dt seconds (Update does this each frame).
  void Simulate(float dt);
  const std::vector<Particle>& Particles() const { return particles_; }

  // --- settings ---
  const AssetRef& Sprite() const { return sprite_; }
  void SetSprite(AssetRef sprite) { sprite_ = std::move(sprite); }
  void SetBurstCount(std::int32_t count) { burstCount_ = count; }
  void SetRatePerSecond(float rate) { ratePerSecond_ = rate; }
  void SetDuration(float seconds) { duration_ = seconds; }
  void SetLifetime(float seconds) { lifetime_ = seconds; }
  void SetStartSpeed(float speed, float variation = 0.0f) {
    startSpeed_ = speed;
    speedVariation_ = variation;
  }
  void SetDirection(float degrees, float spreadDegrees) {
    directionDegrees_ = degrees;
    spreadDegrees_ = spreadDegrees;
  }
  void SetSizeOverLife(float start, float end) {
    startSize_ = start;
    endSize_ = end;
  }
  void SetColorOverLife(const Color& start, const Color& end) {
    startColor_ = start;
    endColor_ = end;
  }
  void SetGravity(glm::vec2 gravity) { gravity_ = gravity; }
  void SetMaxParticles(std::int32_t count) { maxParticles_ = count; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  void SetSeed(std::int32_t seed);
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }

  const std::string& SortingLayerName() const override { return sortingLayerName_; }
  std::int32_t SortingOrder() const override { return sortingOrder_; }
  void CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  float Random01();
  void Emit(int count);

  AssetRef sprite_;
  std::int32_t burstCount_ = 10;
  float ratePerSecond_ = 0.0f;
  float duration_ = 0.0f;
  float lifetime_ = 1.0f;
  float startSpeed_ = 2.0f;
  float speedVariation_ = 0.0f;
  float directionDegrees_ = 90.0f;
  float spreadDegrees_ = 60.0f;
  float startSize_ = 0.2f;
  float endSize_ = 0.05f;
  Color startColor_;
  Color endColor_{1.0f, 1.0f, 1.0f, 0.0f};
  glm::vec2 gravity_{0.0f, -9.8f};
  std::int32_t maxParticles_ = 500;
  bool playOnAwake_ = true;
  std::int32_t seed_ = 1;
  std::string sortingLayerName_ = "Default";
  std::int32_t sortingOrder_ = 0;

  std::vector<Particle> particles_;
  bool emitting_ = false;
  double emitTime_ = 0.0;
  double rateCarry_ = 0.0;
  std::uint64_t rng_ = 1;
};

}  // namespace engine
