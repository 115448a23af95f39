#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Engine.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Node;
class Component;
namespace physics_detail {
struct World;
}

/// The bit of one layer in a layer mask: LayerBit(6) | LayerBit(8). Out-of-range layers give 0.
constexpr std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// One ray hit. `collider` and `node` stay valid until the end of the frame at least.
struct RaycastHit2D {
  glm::vec2 point{0.0f};   ///< world point where the ray enters the shape
  glm::vec2 normal{0.0f};  ///< unit surface normal there, facing the ray
  float distance = 0.0f;   ///< from the origin, world units
  float fraction = 0.0f;   ///< distance / the cast's length, 0..1
  Collider2D* collider = nullptr;
  Node* node = nullptr;
};

/// The 2D physics world of an engine (one per engine: engine.Module<Physics2D>()). y is up;
/// gravity (0, -9.81) by default. Stepped once per fixed step (Time::fixedDeltaTime, 0.02 s) in
/// FramePhase::FixedStep, after the components' FixedUpdate:
///   1. bodies and colliders catch up with their nodes (see Rigidbody2D, Collider2D)
///   2. the world steps
///   3. dynamic bodies write their positions back to their nodes
///   4. trigger overlaps are found and OnTriggerEnter2D/Stay2D/Exit2D sent to both nodes'
///      components, after the step, never while the world is locked
///
/// Layers: 32, with a symmetric collision matrix (every pair collides by default) that decides
/// contacts and triggers. Queries take a layer mask instead.
///
/// Triggers: every pair of overlapping colliders where at least one is a trigger, whatever the
/// body types (kinematic and static ones included), except two colliders of one body. Enter once,
/// stay every fixed step while they overlap, exit once; exit is also sent at once when either
/// collider is disabled, destroyed or its node deactivated while they overlap (to the components
/// that are still active then). Touching counts as overlapping.
class Physics2D final : public EngineModule {
 public:
  explicit Physics2D(Engine& engine);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  glm::vec2 Gravity() const;
  void SetGravity(const glm::vec2& gravity);

  /// Whether colliders on layers a and b (0..31) touch and trigger each other. Symmetric.
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;

  /// The nearest collider along the ray within `distance` world units whose layer is in
  /// `layerMask`, triggers included. A ray that starts inside or on a shape hits it at distance 0
  /// (point = origin, normal = -direction). Ties go to the collider created first. A zero
  /// direction finds nothing; distance is capped at kMaxRayDistance.
  std::optional<RaycastHit2D> Raycast(const glm::vec2& origin, const glm::vec2& direction,
                                      float distance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers);
  /// Every collider along the ray, one hit each (its nearest), sorted by distance.
  std::vector<RaycastHit2D> RaycastAll(const glm::vec2& origin, const glm::vec2& direction,
                                       float distance = std::numeric_limits<float>::infinity(),
                                       std::uint32_t layerMask = kAllLayers);
  /// Colliders whose shape contains the point (edges contain none), in creation order; the
  /// single form gives the first or null.
  Collider2D* OverlapPoint(const glm::vec2& point, std::uint32_t layerMask = kAllLayers);
  std::vector<Collider2D*> OverlapPointAll(const glm::vec2& point, std::uint32_t layerMask = kAllLayers);

  static constexpr float kMaxRayDistance = 100000.0f;

  /// Brings bodies and colliders in line with their nodes now. Steps do it first; queries do it
  /// first while auto-sync is on (the default), which costs a look at each collider per query.
  void SyncTransforms();
  bool AutoSyncTransforms() const { return autoSync_; }
  void SetAutoSyncTransforms(bool on) { autoSync_ = on; }

  /// One fixed step by hand (tools and tests); the engine calls it from its FixedStep hook.
  void Step();

  /// Bodies in the world, the colliders' own static bodies included.
  std::size_t BodyCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend struct physics_detail::World;

  void MaybeSync();
  void DispatchTriggers();
  static void SendTrigger(Component& component, int kind, Collider2D& other);

  Engine& engine_;
  std::unique_ptr<physics_detail::World> world_;
  std::uint64_t hookId_ = 0;
  bool autoSync_ = true;
};

}  // namespace engine
