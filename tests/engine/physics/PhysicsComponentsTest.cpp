/*
 * Checks that physics components can be authored as template data and behave as written. Each test
 * writes a JSON template into a temporary directory, starts an engine on it, registers the physics
 * components and instantiates the template into the scene. It then reads the components back and
 * runs frames, so both the parsed fields and the resulting bodies and shapes are covered.
 * Registration has to come before instantiation, because the template names its component types by
 * string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

// The child node sits at world (12, 3), and its four shapes are set 3 apart in y, so a query near
// one cannot hit another.
constexpr const char* kCrate = R"({
  "format": 1,
  "root": {
    "name": "Crate", "layer": 7, "position": [2, 3],
    "components": [
      {"type": "Rigidbody2D", "fields": {"bodyType": 1, "mass": 3, "gravityScale": 0.5, "freezeRotation": true,
                                         "simulated": true, "linearDrag": 0.1, "angularDrag": 0.2}},
      {"type": "BoxCollider2D", "fields": {"size": [2, 1], "offset": [0.5, 0], "isTrigger": true}}
    ],
    "children": [{"name": "Parts", "position": [10, 0], "components": [
      {"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [0, 1]]}},
      {"type": "CircleCollider2D", "fields": {"radius": 0.25, "offset": [0, 3]}},
      {"type": "CapsuleCollider2D", "fields": {"size": [2, 0.5], "direction": 1, "offset": [0, 6]}},
      {"type": "EdgeCollider2D", "fields": {"points": [[0, 9], [1, 9]]}}
    ]}]
  }
})";

TEST(PhysicsComponents, TemplatesAuthorBodiesAndColliders) {
  testsupport::TempDir dir;
  dir.Write("templates/Crate.json", kCrate);
  testsupport::EngineFixture f(dir.Path());
  engine::RegisterPhysicsComponents(f.engine.Scenes().Registry());
  const auto names = f.engine.Scenes().Registry().Names();
  for (const char* name : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D", "PolygonCollider2D",
                           "EdgeCollider2D"}) {
    // The name is streamed so that a failure tells which type is absent from the registry.
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }

  auto made = f.engine.Scenes().InstantiateNow("Crate", *f.scene);
  ASSERT_TRUE(made.ok()) << made.error();
  engine::Node* crate = *made;
  auto* rb = crate->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->BodyType(), engine::RigidbodyType2D::Kinematic);
  EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
  EXPECT_FLOAT_EQ(rb->GravityScale(), 0.5f);
  EXPECT_TRUE(rb->FreezeRotation());
  EXPECT_FLOAT_EQ(rb->AngularDrag(), 0.2f);
  auto* box = crate->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->Size(), glm::vec2(2.0f, 1.0f));

  engine::Physics2D& physics = f.engine.Module<engine::Physics2D>();
  // The body has a gravity scale of 0.5, so only its kinematic type keeps it in place over these
  // frames.
  f.engine.RunFrames(10);
  EXPECT_EQ(crate->Position(), glm::vec3(2.0f, 3.0f, 0.0f)) << "kinematic";
  // The offset puts the box centre at (2.5, 3), so it spans x 1.5 to 3.5. Without the offset it
  // would end at 3 and miss this point. The mask also proves that the node's layer reached the
  // collider.
  EXPECT_EQ(physics.OverlapPoint({3.4f, 3.0f}, engine::LayerBit(7)), box);
  engine::Node* parts = crate->Find("Parts");
  EXPECT_NE(physics.OverlapPoint({12.2f, 3.2f}), nullptr) << "polygon";
  EXPECT_EQ(physics.OverlapPoint({12.0f, 6.2f}), parts->GetComponent<engine::CircleCollider2D>());
  // The capsule spans x 11 to 13 around (12, 9), and this point lies just inside its right end.
  EXPECT_EQ(physics.OverlapPoint({12.9f, 9.0f}), parts->GetComponent<engine::CapsuleCollider2D>());
  // An edge has no area for a point to fall in, so a ray is used: it starts at y 13, reaches down
  // to 11 and crosses the edge at y 12.
  auto edge = physics.Raycast({12.5f, 13.0f}, {0.0f, -1.0f}, 2.0f);
  ASSERT_TRUE(edge.has_value());
  EXPECT_EQ(edge->collider, parts->GetComponent<engine::EdgeCollider2D>());
  EXPECT_EQ(edge->collider->AttachedRigidbody(), rb) << "below the crate's body";
}

// Values the physics would assert on: authored ones are replaced when the body wakes.
constexpr const char* kBadCrate = R"({
  "format": 1,
  "root": {
    "name": "BadCrate", "position": [0, 5],
    "components": [
      {"type": "Rigidbody2D", "fields": {"mass": -2, "gravityScale": 1e39, "linearDrag": -0.5, "angularDrag": 1e39}},
      {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}
    ]
  }
})";

// The literal 1e39 is beyond the largest float, about 3.4e38, which is why the expected lines say
// inf.
TEST(PhysicsComponents, ABodyAuthoredWithValuesThePhysicsCannotTakeUsesTheDefaultsAndSaysSo) {
  testsupport::TempDir dir;
  dir.Write("templates/BadCrate.json", kBadCrate);
  testsupport::EngineFixture f(dir.Path());
  engine::RegisterPhysicsComponents(f.engine.Scenes().Registry());
  // Capturing starts before instantiation, since the warnings are written while the body wakes.
  engine::LogCapture log;
  auto made = f.engine.Scenes().InstantiateNow("BadCrate", *f.scene);
  ASSERT_TRUE(made.ok()) << made.error();
  // The whole list is compared, so the order of the warnings matters and one extra line fails the
  // test.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "PHYSICS: Rigidbody2D on 'BadCrate' has mass -2; using 1",
                             "PHYSICS: Rigidbody2D on 'BadCrate' has gravityScale inf; using 1",
                             "PHYSICS: Rigidbody2D on 'BadCrate' has linearDrag -0.5; using 0",
                             "PHYSICS: Rigidbody2D on 'BadCrate' has angularDrag inf; using 0.05",
                         }));
  auto* rb = (*made)->GetComponent<engine::Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
  EXPECT_FLOAT_EQ(rb->GravityScale(), 1.0f);
  EXPECT_FLOAT_EQ(rb->LinearDrag(), 0.0f);
  EXPECT_FLOAT_EQ(rb->AngularDrag(), 0.05f);
  f.engine.RunFrames(10);
  EXPECT_LT((*made)->Position().y, 5.0f) << "it falls as a body with the defaults would";
  // A bad value that slipped through would spread into the position as infinity or NaN.
  EXPECT_TRUE(std::isfinite((*made)->Position().y));
}

}  // namespace
