/*
 * Checks how colliders turn the shapes they are given into something the physics world can query,
 * and what happens when a shape is unusable. Tests build nodes through the physics fixture, add
 * colliders, run steps and then probe with point overlaps and raycasts, with a log capture around
 * the part that may complain. A bad shape is expected to cost one log line and to be absent from
 * queries. A concave or many-sided polygon is split into pieces but must still answer as one
 * collider.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Node;
using Lines = std::vector<std::string>;

class ColliderShapeTest : public physicstest::PhysicsTest {};

// A case's make function gets the fixture as well as the node, because some cases use the
// fixture's Box helper. The line is the full text expected in the log.
struct BadShapeCase {
  const char* name;
  std::function<void(ColliderShapeTest&, Node*)> make;
  std::string line;
};

TEST_F(ColliderShapeTest, BadShapesLogOneLineNamingTheNodeAndAreLeftOut) {
  using engine::PolygonCollider2D;
  auto polygon = [](std::vector<glm::vec2> points) {
    // The points are captured by value because the returned function runs long after the parameter
    // is gone.
    return [points](ColliderShapeTest&, Node* n) { n->AddComponent<PolygonCollider2D>()->SetPoints(points); };
  };
  // Points 0.001 apart count as one, which leaves two of the three. The bow tie has a signed area
  // of 0 too, as its halves cancel, yet the crossing is what gets reported.
  const std::vector<BadShapeCase> cases = {
      {"two points", polygon({{0, 0}, {1, 0}}),
       "PHYSICS: PolygonCollider2D on 'Room/Shelf' has 2 distinct points; a polygon needs at least 3 (collider "
       "ignored)"},
      {"three points, two of them one", polygon({{0, 0}, {0.001f, 0}, {1, 1}}),
       "PHYSICS: PolygonCollider2D on 'Room/Shelf' has 2 distinct points; a polygon needs at least 3 (collider "
       "ignored)"},
      {"points on a line", polygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
       "PHYSICS: PolygonCollider2D on 'Room/Shelf' has no area (collider ignored)"},
      {"a bow tie", polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}),
       "PHYSICS: PolygonCollider2D on 'Room/Shelf' has edges that cross each other (collider ignored)"},
      {"a flat box",
       [](ColliderShapeTest& t, Node* n) {
         t.Box(n, {0.0f, 1.0f});
       },
       "PHYSICS: BoxCollider2D on 'Room/Shelf' has size (0, 1), too small for a box (collider ignored)"},
      {"a circle of no radius",
       [](ColliderShapeTest&, Node* n) { n->AddComponent<engine::CircleCollider2D>()->SetRadius(0.0f); },
       "PHYSICS: CircleCollider2D on 'Room/Shelf' has radius 0, too small for a circle (collider ignored)"},
      {"an edge of one point",
       [](ColliderShapeTest&, Node* n) {
         n->AddComponent<engine::EdgeCollider2D>()->SetPoints({{1, 1}, {1, 1}});
       },
       "PHYSICS: EdgeCollider2D on 'Room/Shelf' has 1 distinct point; an edge needs at least 2 (collider ignored)"},
      {"a capsule of no width",
       [](ColliderShapeTest&, Node* n) {
         n->AddComponent<engine::CapsuleCollider2D>()->SetSize({0.0f, 1.0f});
       },
       "PHYSICS: CapsuleCollider2D on 'Room/Shelf' has size (0, 1), too small for a capsule (collider ignored)"},
      {"a good box on a node squashed flat",
       [](ColliderShapeTest& t, Node* n) {
         // The box's own size is good here; the fault lies in the node's y scale alone.
         n->SetLocalScale({1.0f, 0.0f, 1.0f});
         t.Box(n, {1.0f, 1.0f});
       },
       "PHYSICS: BoxCollider2D on 'Room/Shelf' has no area at its node's scale (1, 0) (collider ignored)"},
  };
  float x = 0.0f;
  for (const BadShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Nodes of earlier cases stay in the scene, so each case gets a column of its own, ten units
    // on, and the probes can meet only its shape.
    x += 10.0f;
    Node* room = NewNode("Room", {x, 0.0f, 0.0f});
    // A child of Room, so the log line has to give the path and not just the node's name.
    Node* shelf = NewNode("Shelf", {0.0f, 0.0f, 0.0f}, room);
    // Starts before the collider is added, to take in complaints from adding it as well as from
    // the steps. The bad colliders of earlier cases are still there, and a repeat from one of them
    // would fail the comparison too.
    engine::LogCapture capture;
    c.make(*this, shelf);
    Step(3);
    EXPECT_EQ(capture.Lines(), Lines{c.line}) << "once, not every step";
    // Several of these shapes would cover or touch this point if they were accepted; for the bow
    // tie it is where the edges cross. The ray then goes down the same column from y 2 to y -2.
    EXPECT_EQ(physics.OverlapPoint({x + 0.5f, 0.5f}), nullptr);
    EXPECT_FALSE(physics.Raycast({x + 0.5f, 2.0f}, {0.0f, -1.0f}, 4.0f).has_value());
  }
}

TEST_F(ColliderShapeTest, AFixedShapeJoinsTheWorldAndALaterFaultIsLoggedAgain) {
  Node* shelf = NewNode("Shelf");
  auto* polygon = shelf->AddComponent<engine::PolygonCollider2D>();
  engine::LogCapture capture;
  polygon->SetPoints({{0, 0}, {1, 0}});
  Step();
  // A good shape between two bad ones clears what was already reported, so the same fault is news
  // the second time and the log ends with two lines.
  polygon->SetPoints({{0, 0}, {1, 0}, {0, 1}});
  Step();
  EXPECT_EQ(physics.OverlapPoint({0.2f, 0.2f}), polygon);
  polygon->SetPoints({{0, 0}, {1, 0}});
  Step();
  EXPECT_EQ(capture.Lines().size(), 2u);
  // The last good shape must not linger once the points go bad again.
  EXPECT_EQ(physics.OverlapPoint({0.2f, 0.2f}), nullptr);
}

// A U-shaped shelf: concave, so it is split; the notch between the arms stays empty.
//   (0,3)-(1,3)   (2,3)-(3,3)
//     |     |       |     |
//     |   (1,1)---(2,1)   |
//   (0,0)-------------(3,0)
TEST_F(ColliderShapeTest, AScaleGrowingFromZeroIsReportedOnceAndThenTheShapeAppears) {
  Node* n = NewNode("Gift");
  n->SetLocalScale(glm::vec3(0.0f));
  Box(n, {1.0f, 1.0f});
  engine::LogCapture capture;
  // The scale in the message would differ at each of these steps, so a report for every change
  // would add lines. Only the first, for (0, 0), is expected.
  for (float s : {0.0f, 0.001f, 0.002f, 0.003f}) {
    n->SetLocalScale(glm::vec3(s));
    Step();
  }
  EXPECT_EQ(capture.Lines(),
            Lines{"PHYSICS: BoxCollider2D on 'Gift' has no area at its node's scale (0, 0) (collider ignored)"});
  // The shape has to come back through the scale alone, with no further call on the collider. At
  // full size the box reaches 0.5 each way, so (0.4, 0.4) is inside.
  n->SetLocalScale(glm::vec3(1.0f));
  Step();
  EXPECT_NE(physics.OverlapPoint({0.4f, 0.4f}), nullptr);
}

TEST_F(ColliderShapeTest, AConcavePolygonIsSplitAndQueriesSeeItsRealOutline) {
  Node* shelf = NewNode("Shelf", {40.0f, 0.0f, 0.0f});
  auto* polygon = shelf->AddComponent<engine::PolygonCollider2D>();
  polygon->SetPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  Step();
  EXPECT_GT(polygon->PieceCount(), 1u);

  EXPECT_EQ(physics.OverlapPoint({40.5f, 2.0f}), polygon) << "left arm";
  EXPECT_EQ(physics.OverlapPoint({42.5f, 2.0f}), polygon) << "right arm";
  EXPECT_EQ(physics.OverlapPoint({41.5f, 0.5f}), polygon) << "base";
  EXPECT_EQ(physics.OverlapPoint({41.5f, 2.0f}), nullptr) << "the notch";

  // Down the middle of the notch, the first solid thing is its floor at y 1, 4 below the start. If
  // the notch were filled in, the hit would come at y 3, after 2.
  auto intoNotch = physics.RaycastAll({41.5f, 5.0f}, {0.0f, -1.0f}, 10.0f);
  ASSERT_EQ(intoNotch.size(), 1u);
  EXPECT_NEAR(intoNotch[0].distance, 4.0f, 1e-4f);
  EXPECT_NEAR(intoNotch[0].normal.y, 1.0f, 1e-4f);

  // Through the base, crossing every piece: still one hit, where the outline starts.
  auto across = physics.RaycastAll({39.0f, 0.5f}, {1.0f, 0.0f}, 10.0f);
  ASSERT_EQ(across.size(), 1u);
  EXPECT_NEAR(across[0].distance, 1.0f, 1e-4f);
}

TEST_F(ColliderShapeTest, APolygonOfManyVerticesIsSplitIntoPiecesTheWorldAccepts) {
  // A star of 12 spikes: 24 vertices, concave.
  std::vector<glm::vec2> star;
  for (int i = 0; i < 24; ++i) {
    // Steps of 15 degrees, even corners at radius 2 and odd ones at 1, so the spikes point at
    // multiples of 30 degrees.
    const float angle = static_cast<float>(i) * 3.14159265f / 12.0f;
    const float r = i % 2 == 0 ? 2.0f : 1.0f;
    star.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  Node* n = NewNode("Star", {-40.0f, 0.0f, 0.0f});
  // Mirroring reverses the winding of the corners. The star is its own mirror image from left to
  // right, so the probes below need no change.
  n->SetLocalScale({-1.0f, 1.0f, 1.0f});  // mirrored too
  auto* polygon = n->AddComponent<engine::PolygonCollider2D>();
  polygon->SetPoints(star);
  engine::LogCapture capture;
  Step();
  EXPECT_EQ(capture.Lines(), Lines{});
  EXPECT_GT(polygon->PieceCount(), 2u);

  auto at = [](float r, float angle) { return glm::vec2(-40.0f + r * std::cos(angle), r * std::sin(angle)); };
  const float spike = 0.0f;
  // Half way between two spikes, where the outline is only 1 from the centre. A probe at 1.8 is
  // therefore outside here, but inside along a spike, which reaches 2.
  const float gap = 3.14159265f / 12.0f;
  EXPECT_EQ(physics.OverlapPoint({-40.0f, 0.0f}), polygon);
  EXPECT_EQ(physics.OverlapPoint(at(1.8f, spike)), polygon);
  EXPECT_EQ(physics.OverlapPoint(at(1.8f, 3.14159265f)), polygon);
  EXPECT_EQ(physics.OverlapPoint(at(1.8f, gap)), nullptr);
  EXPECT_EQ(physics.OverlapPoint(at(1.8f, 3.14159265f + gap)), nullptr);
}

TEST_F(ColliderShapeTest, ASecondRigidbodyOnANodeIsLoggedAndIgnored) {
  Node* n = NewNode("Crate");
  Body(n, engine::RigidbodyType2D::Kinematic);
  engine::LogCapture capture;
  // Order decides which body counts: the kinematic one was there first, so this one is turned
  // away.
  Body(n, engine::RigidbodyType2D::Dynamic);
  Box(n, {1.0f, 1.0f});
  // Ten steps give a dynamic body time to move, so an unmoved node shows which body is in force.
  Step(10);
  EXPECT_EQ(capture.Lines(), Lines{"PHYSICS: a second Rigidbody2D on 'Crate' is ignored"});
  EXPECT_EQ(n->Position(), glm::vec3(0.0f)) << "the first body, kinematic, holds";
}

TEST_F(ColliderShapeTest, ACapsuleHasRoundEnds) {
  Node* n = NewNode("Pill");
  n->AddComponent<engine::CapsuleCollider2D>()->SetSize({1.0f, 3.0f});  // ends centred at y = +-1
  EXPECT_NE(physics.OverlapPoint({0.0f, 1.45f}), nullptr);
  EXPECT_NE(physics.OverlapPoint({0.45f, 0.0f}), nullptr);
  // This point is 0.45 aside of and 0.45 above the upper centre, so about 0.64 from it and beyond
  // the radius of 0.5, though within the 1 x 3 bounds.
  EXPECT_EQ(physics.OverlapPoint({0.45f, 1.45f}), nullptr) << "the corner is rounded off";
  // The top is at 1 + 0.5 = 1.5, half way down from the start at y 3.
  EXPECT_NEAR(physics.Raycast({0.0f, 3.0f}, {0.0f, -1.0f}, 5.0f)->distance, 1.5f, 1e-4f);
}

}  // namespace
