#pragma once

namespace engine {
class Physics2D;
}

// The physics layers of the project, as authored on colliders in templates and scenes.
namespace PhysicsLayers {

constexpr int kObject = 0;       // touch boxes on the roots of world objects
constexpr int kStand = 6;        // surface lines things rest on
constexpr int kCannotStand = 7;  // bodies of furniture and containers
constexpr int kFloor = 8;        // the floor band of a room
constexpr int kBlock = 10;       // areas that take things only while their owner is open
constexpr int kCharacter = 12;   // body parts of characters
constexpr int kFloorDoor = 13;   // floor doors that take characters to another floor

// The drop and door layers are only probed (ray casts and point tests, which ignore the layer
// matrix); nothing listens for their trigger overlaps. Left on, every thing standing on the floor
// band or inside a container would be tracked against it every physics step.
void Configure(engine::Physics2D& physics);

}  // namespace PhysicsLayers
