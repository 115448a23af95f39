/*
 * Pins down what raycasts and point overlaps report against a fixed room of colliders: which ones,
 * in what order and at what distance. The room is built anew before each test, so a test may move,
 * disable or relayer nodes without touching the next. The two table tests put each case through
 * both the list query and the single-result query, which must agree on the first entry. The others
 * check the details of a hit and how changes to nodes reach the next query.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::LayerBit;
using engine::Node;
using engine::RigidbodyType2D;

// These are layer numbers, not masks: SetLayer takes them as they are, while queries take the
// LayerBit of them.
constexpr int kStand = 6;
constexpr int kCannotStand = 7;
constexpr int kFloor = 8;

// A room of colliders, each alone in its own column, so that every case below sees one thing.
class QueryRoom : public physicstest::PhysicsTest {
 protected:
  // The distances in the tables below follow from these places and sizes, so moving a node here
  // means working out its cases again. Creation order counts as well, because colliders that tie
  // are reported oldest first.
  void SetUp() override {
    Node* floor = NewNode("Floor");  // x -5..5, y -0.5..0.5
    floor->SetLayer(kFloor);
    Box(floor, {10.0f, 1.0f});

    Node* trigger = NewNode("Trigger", {-3.0f, 2.0f, 0.0f});  // y 1.5..2.5, above the floor
    trigger->SetLayer(kCannotStand);
    Box(trigger, {1.0f, 1.0f})->SetTrigger(true);

    // This node and the inactive one stand above the floor, so a ray from y 8 passes both places
    // on its way down. If either were in the world, it would be hit before the floor.
    Node* disabled = NewNode("Disabled", {0.0f, 5.0f, 0.0f});
    Box(disabled, {1.0f, 1.0f})->SetEnabled(false);

    Node* inactive = NewNode("Inactive", {0.0f, 7.0f, 0.0f});
    Box(inactive, {1.0f, 1.0f});
    inactive->SetActive(false);

    Node* scaled = NewNode("Scaled", {6.0f, 5.0f, 0.0f});  // x 5..7, y 4.75..5.25
    scaled->SetLocalScale({2.0f, 0.5f, 1.0f});
    Box(scaled, {1.0f, 1.0f});

    Node* rotated = NewNode("Rotated", {-6.0f, 5.0f, 0.0f});  // stood up: x -6.1..-5.9, y 4..6
    rotated->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    Box(rotated, {2.0f, 0.2f});

    Node* flipped = NewNode("Flipped", {10.0f, 5.0f, 0.0f});  // facing right: the offset mirrors, x 8.5..9.5
    flipped->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    Box(flipped, {1.0f, 1.0f}, {1.0f, 0.0f});

    Node* circle = NewNode("Circle", {-10.0f, 5.0f, 0.0f});
    circle->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);

    // A collider below a body is part of it: x 14.5..15.5, y 4.5..5.5.
    Node* body = NewNode("Body", {14.0f, 5.0f, 0.0f});
    // The body's node has no collider of its own, which is why a ray down at x 14 finds nothing.
    Body(body, RigidbodyType2D::Kinematic);
    Box(NewNode("Child", {1.0f, 0.0f, 0.0f}, body), {1.0f, 1.0f});

    Node* edge = NewNode("Edge", {0.0f, 10.0f, 0.0f});
    // Of the layers set in this room, kStand is used by this node alone, so a mask of it singles
    // out the edge.
    edge->SetLayer(kStand);
    edge->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-2.0f, 0.0f}, {2.0f, 0.0f}});

    // Same centre, different sizes. From above, the tops at y 1 and y 0.5 give two distances; at
    // the centre both shapes hold the point, and only their age can order them.
    Box(NewNode("StackA", {20.0f, 0.0f, 0.0f}), {2.0f, 2.0f});
    Box(NewNode("StackB", {20.0f, 0.0f, 0.0f}), {1.0f, 1.0f});
  }
};

struct RayCase {
  const char* name;
  glm::vec2 origin;
  glm::vec2 direction;
  float distance;
  std::uint32_t mask;
  // An empty list means that the ray must find nothing.
  std::vector<std::pair<std::string, float>> hits;  // node, distance; nearest first
};

TEST_F(QueryRoom, RaycastFindsTheNearestAndRaycastAllEveryColliderInOrder) {
  const std::uint32_t all = engine::kAllLayers;
  // The floor's top is at y 0.5, so from y 3 it is 2.5 away and a ray of 2.4 misses. Distance is
  // in world units whatever the length of the direction, so {0, -7} gives 2.5 too. A start inside
  // a shape or on its surface is a hit at 0. The side ray at the circle is 3 long so that it ends
  // at x -9, short of the upright box.
  const std::vector<RayCase> cases = {
      {"down onto the floor", {0, 3}, {0, -1}, 10, all, {{"Floor", 2.5f}}},
      {"a length that falls short", {0, 3}, {0, -1}, 2.4f, all, {}},
      {"direction need not be unit", {0, 3}, {0, -7}, 10, all, {{"Floor", 2.5f}}},
      {"a mask without the floor's layer", {0, 3}, {0, -1}, 10, LayerBit(kStand), {}},
      {"origin inside the floor", {0, 0.2f}, {0, -1}, 0.02f, all, {{"Floor", 0.0f}}},
      {"origin on the floor's surface", {0, 0.5f}, {0, -1}, 0.02f, all, {{"Floor", 0.0f}}},
      {"just above the surface", {0, 0.51f}, {0, -1}, 0.02f, all, {{"Floor", 0.01f}}},
      {"zero length from inside", {0, 0.2f}, {0, -1}, 0, all, {{"Floor", 0.0f}}},
      {"triggers are hit too", {-3, 3}, {0, -1}, 10, all, {{"Trigger", 0.5f}, {"Floor", 2.5f}}},
      {"a mask of the trigger's layer", {-3, 3}, {0, -1}, 10, LayerBit(kCannotStand), {{"Trigger", 0.5f}}},
      {"disabled and inactive colliders are absent", {0, 8}, {0, -1}, 10, all, {{"Floor", 7.5f}}},
      {"scale widens a box", {6.9f, 8}, {0, -1}, 10, all, {{"Scaled", 2.75f}}},
      {"and not beyond its scaled size", {7.1f, 8}, {0, -1}, 10, all, {}},
      {"a box turned upright, from above", {-6, 8}, {0, -1}, 10, all, {{"Rotated", 2.0f}}},
      {"a box turned upright, from the side", {-8, 5}, {1, 0}, 10, all, {{"Rotated", 1.9f}}},
      {"a flipped node mirrors its offset", {9, 8}, {0, -1}, 10, all, {{"Flipped", 2.5f}}},
      {"nothing where the unflipped box would be", {11, 8}, {0, -1}, 10, all, {}},
      {"circle from above", {-10, 8}, {0, -1}, 10, all, {{"Circle", 2.5f}}},
      {"circle from the side", {-12, 5}, {1, 0}, 3, all, {{"Circle", 1.5f}}},
      {"a child collider sits on its body", {15, 8}, {0, -1}, 10, all, {{"Child", 2.5f}}},
      {"not at the body's own position", {14, 8}, {0, -1}, 10, all, {}},
      {"an edge from above", {0, 11}, {0, -1}, 5, LayerBit(kStand), {{"Edge", 1.0f}}},
      {"an edge from below", {0, 9}, {0, 1}, 5, LayerBit(kStand), {{"Edge", 1.0f}}},
      {"stacked colliders, all of them", {20, 3}, {0, -1}, 10, all, {{"StackA", 2.0f}, {"StackB", 2.5f}}},
      {"inside two stacked colliders: the older first",
       {20, 0},
       {0, -1},
       0.02f,
       all,
       {{"StackA", 0.0f}, {"StackB", 0.0f}}},
      {"a zero direction finds nothing", {0, 3}, {0, 0}, 10, all, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<engine::RaycastHit2D> hits = physics.RaycastAll(c.origin, c.direction, c.distance, c.mask);
    // Has to come before the loop, which uses one index for both lists. A failed ASSERT ends the
    // whole test, so the cases after it do not run.
    ASSERT_EQ(hits.size(), c.hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].node->Name(), c.hits[i].first);
      // The hit names the collider's own node, so for a collider below a body it is the child and
      // not the body.
      EXPECT_EQ(hits[i].collider->GetNode(), hits[i].node);
      EXPECT_NEAR(hits[i].distance, c.hits[i].second, 1e-4f);
    }
    const std::optional<engine::RaycastHit2D> first = physics.Raycast(c.origin, c.direction, c.distance, c.mask);
    // A ray that should find nothing must give an empty result here, and only a real hit is looked
    // into.
    ASSERT_EQ(first.has_value(), !c.hits.empty());
    if (first) {
      EXPECT_EQ(first->node->Name(), c.hits.front().first);
      EXPECT_NEAR(first->distance, c.hits.front().second, 1e-4f);
    }
  }
}

TEST_F(QueryRoom, HitsCarryPointNormalAndFraction) {
  // The floor's top is 2.5 below the start, half of the ray's length of 5, hence the fraction of
  // 0.5.
  auto hit = physics.Raycast({1.0f, 3.0f}, {0.0f, -1.0f}, 5.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.x, 1.0f, 1e-5f);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-5f);
  EXPECT_NEAR(hit->normal.x, 0.0f, 1e-5f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
  EXPECT_NEAR(hit->fraction, 0.5f, 1e-5f);

  // From inside: where the ray starts, facing back along it.
  auto inside = physics.Raycast({1.0f, 0.0f}, {1.0f, 0.0f}, 1.0f);
  ASSERT_TRUE(inside.has_value());
  // Compared exactly, because the point and the normal are expected to be the ray's own start and
  // reversed direction, with no rounding.
  EXPECT_EQ(inside->point, glm::vec2(1.0f, 0.0f));
  EXPECT_EQ(inside->normal, glm::vec2(-1.0f, 0.0f));
  EXPECT_EQ(inside->fraction, 0.0f);
}

struct PointCase {
  const char* name;
  glm::vec2 point;
  std::uint32_t mask;
  std::vector<std::string> nodes;  // creation order
};

TEST_F(QueryRoom, OverlapPointFindsEveryShapeUnderThePoint) {
  const std::uint32_t all = engine::kAllLayers;
  // A border counts as inside, as the floor's top edge shows. The point (-9.6, 5.4) is 0.4 off the
  // circle's centre each way, about 0.57 in all, so it is beyond the radius of 0.5 but within the
  // square around it. The upright box reaches only 0.1 to each side, so (-6.5, 5) is outside,
  // though the box would cover it if it were not turned.
  const std::vector<PointCase> cases = {
      {"inside the floor", {0, 0}, all, {"Floor"}},
      {"on the floor's top edge", {0, 0.5f}, all, {"Floor"}},
      {"masked out", {0, 0}, LayerBit(kStand), {}},
      {"a disabled collider", {0, 5}, all, {}},
      {"a collider on an inactive node", {0, 7}, all, {}},
      {"a trigger", {-3, 2}, LayerBit(kCannotStand), {"Trigger"}},
      {"inside the scaled box", {6.9f, 5.2f}, all, {"Scaled"}},
      {"outside its scaled height", {6, 5.3f}, all, {}},
      {"inside the upright box", {-6, 5.9f}, all, {"Rotated"}},
      {"where the unturned box would be", {-6.5f, 5}, all, {}},
      {"inside the mirrored box", {9, 5}, all, {"Flipped"}},
      {"where the unmirrored box would be", {11, 5}, all, {}},
      {"inside the circle", {-10, 5.45f}, all, {"Circle"}},
      {"outside the circle, inside its bounds", {-9.6f, 5.4f}, all, {}},
      {"the body's child collider", {15, 5}, all, {"Child"}},
      {"an edge has no inside", {0, 10}, all, {}},
      {"stacked colliders", {20, 0}, all, {"StackA", "StackB"}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<engine::Collider2D*> found = physics.OverlapPointAll(c.point, c.mask);
    std::vector<std::string> names;
    for (engine::Collider2D* col : found) names.push_back(col->GetNode()->Name());
    // Comparing the lists checks the order as well as the members.
    EXPECT_EQ(names, c.nodes);
    engine::Collider2D* first = physics.OverlapPoint(c.point, c.mask);
    // The single query must give the oldest of the matches, or null when there are none.
    EXPECT_EQ(first != nullptr ? first->GetNode()->Name() : std::string(), c.nodes.empty() ? "" : c.nodes.front());
  }
}

TEST_F(QueryRoom, QueriesFollowNodesMovedSinceTheLastStep) {
  Node* floor = f.scene->Find("Floor");
  // No step runs after this move, so the query itself has to bring the collider along. The floor's
  // top is then at y -0.5, 3.5 below the start.
  floor->SetPosition({0.0f, -1.0f, 0.0f});
  auto hit = physics.Raycast({0.0f, 3.0f}, {0.0f, -1.0f}, 10.0f, LayerBit(kFloor));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);

  // Without auto-sync a query sees the world as of the last sync.
  physics.SetAutoSyncTransforms(false);
  floor->SetPosition({0.0f, -2.0f, 0.0f});
  // Still 3.5, because the collider stays at y -1 while its node is already at y -2. The explicit
  // sync carries the move over: the top is then at y -1.5 and the distance 4.5.
  EXPECT_NEAR(physics.Raycast({0.0f, 3.0f}, {0.0f, -1.0f}, 10.0f, LayerBit(kFloor))->distance, 3.5f, 1e-4f);
  physics.SyncTransforms();
  EXPECT_NEAR(physics.Raycast({0.0f, 3.0f}, {0.0f, -1.0f}, 10.0f, LayerBit(kFloor))->distance, 4.5f, 1e-4f);
}

TEST_F(QueryRoom, LayerAndEnabledChangesShowInTheNextQuery) {
  Node* floor = f.scene->Find("Floor");
  floor->SetLayer(kStand);
  // The old layer must stop matching and the new one must start. The edge is on kStand too, but at
  // y 10 it is behind the start of the ray, so the second hit can only be the floor.
  EXPECT_FALSE(physics.Raycast({0.0f, 3.0f}, {0.0f, -1.0f}, 10.0f, LayerBit(kFloor)).has_value());
  EXPECT_TRUE(physics.Raycast({0.0f, 3.0f}, {0.0f, -1.0f}, 10.0f, LayerBit(kStand)).has_value());

  Node* disabled = f.scene->Find("Disabled");
  disabled->GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
  // Enabling shows at once, with no step and no sync call in between.
  EXPECT_EQ(physics.OverlapPoint({0.0f, 5.0f}), disabled->GetComponent<engine::BoxCollider2D>());
  Node* inactive = f.scene->Find("Inactive");
  inactive->SetActive(true);
  EXPECT_EQ(physics.OverlapPoint({0.0f, 7.0f}), inactive->GetComponent<engine::BoxCollider2D>());
  // Switched off again to show that a collider already in the world is taken out, and not only
  // that one inactive from the start is left out.
  inactive->SetActive(false);
  EXPECT_EQ(physics.OverlapPoint({0.0f, 7.0f}), nullptr);
}

}  // namespace
