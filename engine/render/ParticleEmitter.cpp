/*
 * Simulates particles on the CPU and turns the live ones into draw items. Play emits the burst and
 * arms the rate; each Simulate step then moves and ages the particles, removes the expired ones
 * and emits what the rate has accrued. Every random number comes from rng_, so the sequence of
 * draws is part of the result. CollectDrawItems only reads this state, deriving size and colour
 * from age.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void ParticleEmitter::SetSeed(std::int32_t seed) {
  seed_ = seed;
  // splitmix64 of the seed: nearby seeds give unrelated streams, and the state is never zero.
  std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // Setting the lowest bit matters because a xorshift state of zero would stay zero forever.
  rng_ = (z ^ (z >> 31)) | 1u;
}

float ParticleEmitter::Random01() {
  // xorshift64*: small, fast, and the same on every platform (unlike the standard distributions).
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  const std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
  // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
  // 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Awake() {
  SetSeed(seed_);
  // The negated test also catches NaN, which lifetime_ <= 0 would let through.
  if (!(lifetime_ > 0.0f)) {
    LogLine() << "RENDER: ParticleEmitter on '" << node().Path() << "' has lifetime " << lifetime_ << "; using 1";
    lifetime_ = 1.0f;
  }
}

void ParticleEmitter::Start() {
  if (playOnAwake_ && !emitting_) Play();
}

void ParticleEmitter::Update() {
  const Scene* scene = node().GetScene();
  if (scene == nullptr) return;
  Simulate(scene->GetEngine().GetTime().deltaTime);
}

void ParticleEmitter::Play() {
  emitting_ = true;
  // Old particles survive a replay and still count against maxParticles_, so a second burst may
  // come out smaller.
  emitTime_ = 0.0;
  rateCarry_ = 0.0;
  Emit(std::max(burstCount_, 0));
  // A burst alone has nothing more to emit: the effect plays on while its particles live.
  if (!(ratePerSecond_ > 0.0f)) emitting_ = false;
}

void ParticleEmitter::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
  const glm::vec3 origin = node().Position();
  // Clamped at zero for the case where the limit was lowered below the number already alive.
  // Particles beyond the room are dropped, not postponed.
  const int room = std::max(0, maxParticles_ - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    // Angle is drawn first, then speed; swapping or adding draws changes every seeded run. With
    // direction 90 and spread 60 the angle runs from 60 up to 120 degrees.
    const float angle = glm::radians(directionDegrees_ + (Random01() - 0.5f) * spreadDegrees_);
    const float speed = startSpeed_ + (Random01() * 2.0f - 1.0f) * speedVariation_;
    Particle p;
    p.position = origin;
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
    particles_.push_back(p);
  }
}

void ParticleEmitter::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  // SetLifetime can store zero or less after Awake has run, so the fallback is repeated here and
  // in CollectDrawItems.
  const float life = lifetime_ > 0.0f ? lifetime_ : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the path depends slightly on the step size.
    p.velocity += gravity_ * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
  }
  // erase_if keeps the order of the survivors, which keeps the oldest first for drawing.
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });

  if (!emitting_) return;
  double span = dt;
  if (duration_ > 0.0f) {
    // Only the part of the step inside the duration emits: with duration 1, 0.9 s elapsed and dt
    // 0.25, span is 0.1.
    span = std::min(span, static_cast<double>(duration_) - emitTime_);
    if (span < 0.0) span = 0.0;
  }
  emitTime_ += dt;
  rateCarry_ += span * static_cast<double>(std::max(ratePerSecond_, 0.0f));
  // The fraction carries over: at 40 per second and steps of 1/60 s, 0.667 accrues and emits
  // nothing, then 1.333 emits one and leaves 0.333.
  const int due = static_cast<int>(rateCarry_);
  rateCarry_ -= due;
  Emit(due);
  if (duration_ > 0.0f && emitTime_ >= static_cast<double>(duration_)) emitting_ = false;
}

void ParticleEmitter::CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const {
  if (particles_.empty()) return;
  const engine::Sprite* sprite = sprite_.Empty() ? nullptr : context.sprites.Find(sprite_.key);
  // An empty reference means plain coloured quads, but a named sprite that is not found draws
  // nothing.
  if (!sprite_.Empty() && sprite == nullptr) return;
  const float life = lifetime_ > 0.0f ? lifetime_ : 1.0f;
  const float aspect = sprite != nullptr && sprite->width > 0
                           ? static_cast<float>(sprite->height) / static_cast<float>(sprite->width)
                           : 1.0f;
  DrawItem item;
  if (sprite != nullptr) {
    item.texture = sprite->texture.get();
    item.uvs = sprite->Uvs();
    item.region = {sprite->x, sprite->y, sprite->width, sprite->height};
  }
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / life, 0.0f, 1.0f);
    const float half = 0.5f * std::max(Lerp(startSize_, endSize_, t), 0.0f);
    if (half <= 0.0f) continue;
    item.color = Color{Lerp(startColor_.r, endColor_.r, t), Lerp(startColor_.g, endColor_.g, t),
                       Lerp(startColor_.b, endColor_.b, t), Lerp(startColor_.a, endColor_.a, t)};
    if (item.color.a <= 0.0f) continue;
    const float hx = half;
    // Size is the width; height follows the sprite, so size 0.2 with a 16 by 32 sprite gives half
    // extents 0.1 and 0.2.
    const float hy = half * aspect;
    item.corners = {p.position + glm::vec3(-hx, -hy, 0.0f), p.position + glm::vec3(hx, -hy, 0.0f),
                    p.position + glm::vec3(hx, hy, 0.0f), p.position + glm::vec3(-hx, hy, 0.0f)};
    out.push_back(item);
  }
}

}  // namespace engine
