#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/Signal.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {
class ComponentRegistry;
class Scene;
}  // namespace engine

// Keeps an interface element over a point of the world: the map's buildings are drawn in the world
// and touched through buttons that ride on them as the map pans. `size` is in world units.
class FollowWorldPoint : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("target", &FollowWorldPoint::target).Field("size", &FollowWorldPoint::size);
  }

  engine::Handle<engine::Node> target;
  glm::vec2 size{1.0f, 1.0f};
  // Brings the element over its point now (also done after every frame's updates).
  void Follow();

 protected:
  void Start() override { Follow(); }
  void LateUpdate() override { Follow(); }
};

// A building of the map that has no room yet: a touch shows its sign for a moment instead of
// loading nothing.
class ComingSoon : public engine::Component {
 public:
  static constexpr float kShowSeconds = 2.5f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("sign", &ComingSoon::sign);
  }

  engine::Handle<engine::Node> sign;
  void Show();

 protected:
  void Start() override;
  void Update() override;

 private:
  float left_ = 0.0f;
  engine::ScopedConnection click_;
};

namespace select_map {

// The edges of the map picture, world x.
inline constexpr float kMinPosX = -12.5f;
inline constexpr float kMaxPosX = 12.5f;

// Builds "SelectMap": the neighbourhood from above with its streets, traffic, buildings, fountain,
// day and night, and its interface.
engine::Status BuildSelectMap(engine::Scene& scene);

// The map's components, the cameras' and those of day and night.
void RegisterMapComponents(engine::ComponentRegistry& registry);

}  // namespace select_map
