/*
 * Checks how nodes combine position, rotation and scale down the parent chain, how reparenting and
 * sibling order reshape the tree, and how nodes and components are looked up. Each test builds its
 * own EngineFixture and its own nodes, so nothing carries over between tests. Where a call must be
 * refused, a LogCapture is opened before it, and both the unchanged node state and the logged line
 * are checked.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Node;

// Compares each axis within a tolerance, because results that pass through rotations carry
// rounding errors an exact comparison would trip over.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(Node, WorldTransformComposesParentScaleRotationAndFlip) {
  testsupport::EngineFixture f;
  Node* parent = f.scene->CreateNode("Parent");
  parent->SetLocal({10, 5, 0}, {0, 0, 90}, {2, 2, 1});
  Node* child = parent->CreateChild("Child");
  // The local point (1, 0, 0) scales to (2, 0, 0), turns to (0, 2, 0), and the parent's (10, 5, 0)
  // is added last, giving (10, 7, 0).
  child->SetLocalPosition({1, 0, 0});
  // Scaled by 2 then turned a quarter anticlockwise: +x becomes +y.
  ExpectNear(child->Position(), {10, 7, 0});

  // Facing right is a half turn about y: local +x points to world -x.
  parent->SetLocal({0, 0, 0}, {0, 180, 0}, {1, 1, 1});
  ExpectNear(child->Position(), {-1, 0, 0});
  ExpectNear(parent->InverseTransformPoint(child->Position()), {1, 0, 0});
  ExpectNear(child->EulerAngles(), {0, 180, 0}, 1e-3f);
}

TEST(Node, ReparentingKeepsOrResetsTheWorldPosition) {
  testsupport::EngineFixture f;
  Node* a = f.scene->CreateNode("A");
  a->SetLocal({3, 4, 0}, {0, 0, 0}, {2, 2, 1});
  Node* b = f.scene->CreateNode("B");
  b->SetLocalPosition({1, 1, 0});
  const std::uint64_t before = b->TransformVersion();

  // Keeping the world place means undoing a's transform: (1 - 3) / 2 = -1 and (1 - 4) / 2 = -1.5.
  // The local scale must likewise halve for the world scale to stay 1.
  b->SetParent(a, /*worldPositionStays=*/true);
  ExpectNear(b->Position(), {1, 1, 0});
  ExpectNear(b->LocalPosition(), {-1, -1.5f, 0});
  ExpectNear(b->LossyScale(), {1, 1, 1});
  EXPECT_GT(b->TransformVersion(), before);

  // Here the local values are kept instead, so without a parent they become the world position.
  b->SetParent(nullptr, /*worldPositionStays=*/false);
  ExpectNear(b->Position(), {-1, -1.5f, 0});
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(f.scene->RootCount(), 2u);
}

TEST(Node, MovingAParentMovesItsDescendants) {
  testsupport::EngineFixture f;
  Node* a = f.scene->CreateNode("A");
  Node* b = a->CreateChild("B");
  Node* c = b->CreateChild("C");
  c->SetLocalPosition({0, 1, 0});
  ExpectNear(c->Position(), {0, 1, 0});
  // The version has to rise on c although only a, two levels up, is moved.
  const auto version = c->TransformVersion();
  a->SetPosition({5, 0, 0});
  EXPECT_GT(c->TransformVersion(), version);
  ExpectNear(c->Position(), {5, 1, 0});
}

TEST(Node, RefusesToBecomeItsOwnDescendant) {
  testsupport::EngineFixture f;
  engine::LogCapture log;
  Node* a = f.scene->CreateNode("A");
  Node* b = a->CreateChild("B");
  // Accepting this would close a loop between a and b, so both links must stay as they were.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_TRUE(log.Contains("NODE: cannot parent 'A' under its own descendant 'A/B'"));
}

TEST(Node, FindsByNamePathAndIndex) {
  testsupport::EngineFixture f;
  Node* house = f.scene->CreateNode("House");
  Node* kitchen = house->CreateChild("Kitchen");
  Node* stove = kitchen->CreateChild("Stove");
  Node* sink = kitchen->CreateChild("Sink");
  EXPECT_EQ(house->Find("Kitchen/Sink"), sink);
  EXPECT_EQ(house->Find("Kitchen/Oven"), nullptr);
  EXPECT_EQ(f.scene->Find("House/Kitchen/Stove"), stove);
  EXPECT_EQ(f.scene->FindByName("Sink"), sink);
  EXPECT_EQ(kitchen->GetChild(1), sink);
  EXPECT_EQ(kitchen->GetChild(2), nullptr);
  EXPECT_EQ(sink->GetSiblingIndex(), 1);
  sink->SetSiblingIndex(0);
  EXPECT_EQ(kitchen->GetChild(0), sink);
  EXPECT_EQ(stove->GetSiblingIndex(), 1);
  EXPECT_EQ(stove->Path(), "House/Kitchen/Stove");
}

TEST(Node, FindsComponentsInChildrenAndParents) {
  testsupport::EngineFixture f;
  struct Marker : engine::Component {};
  Node* root = f.scene->CreateNode("Root");
  Node* hidden = root->CreateChild("Hidden");
  auto* deep = hidden->CreateChild("Deep")->AddComponent<Marker>();
  hidden->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(/*includeInactive=*/true), deep);
  // The upward search begins at the node itself, before its parents.
  EXPECT_EQ(deep->node().GetComponentInParent<Marker>(), deep);
  auto* top = root->AddComponent<Marker>();
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(), top);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST(Node, LayerOutOfRangeIsIgnored) {
  testsupport::EngineFixture f;
  engine::LogCapture log;
  Node* n = f.scene->CreateNode("N");
  // A valid layer goes in first, so the refused 32 has something to leave untouched.
  n->SetLayer(12);
  n->SetLayer(32);
  EXPECT_EQ(n->Layer(), 12);
  EXPECT_TRUE(log.Contains("NODE: layer 32 out of range on 'N'"));
}

}  // namespace
