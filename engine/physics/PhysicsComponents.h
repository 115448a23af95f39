#pragma once

namespace engine {

class ComponentRegistry;

/// Registers Rigidbody2D, BoxCollider2D, CircleCollider2D, CapsuleCollider2D, PolygonCollider2D
/// and EdgeCollider2D under those names, with their authored fields.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
