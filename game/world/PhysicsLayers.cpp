/*
 * Switches off collision between each of the five probed layers and layers 0 to 31, itself
 * included.
 */
#include "game/world/PhysicsLayers.h"

#include "engine/physics/Physics2D.h"

namespace PhysicsLayers {

void Configure(engine::Physics2D& physics) {
  for (const int probed : {kStand, kCannotStand, kFloor, kBlock, kFloorDoor}) {
    for (int other = 0; other < 32; ++other) physics.SetLayerCollision(probed, other, false);
  }
}

}  // namespace PhysicsLayers
