/*
 * Exercises the rigid body component through small scenes: falling, landing, changing type,
 * impulses, spin, freezing, switching simulation off, removal and refused values. The tests build
 * nodes with the fixture's helpers, advance the world by fixed steps of 0.02 seconds, and compare
 * node transforms and body velocities with values worked out by hand. Data flows both ways: steps
 * write body motion into nodes, and nodes moved by code carry their bodies along. Tests that loop
 * over cases share one world, so they space their nodes apart, destroy them, or rely on types that
 * do not push each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Node;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;

class Rigidbody2DTest : public physicstest::PhysicsTest {};

TEST_F(Rigidbody2DTest, FallsUnderGravityOneFixedStepAtATime) {
  Node* n = NewNode("Ball", {0.0f, 3.0f, 0.0f});
  Body(n, RigidbodyType2D::Dynamic);
  Box(n, {0.5f, 0.5f});
  // With 1+2+...+10 = 55 the drop is about 0.216, whereas the continuous formula g*t^2/2 gives
  // 0.196. The tolerance is tight enough to tell the two apart.
  Step(10);
  // Each step adds g*dt to the speed, then moves by the new speed: y0 - g*dt^2*(1+2+...+10).
  EXPECT_NEAR(n->Position().y, 3.0f - 9.81f * 0.02f * 0.02f * 55.0f, 1e-4f);
  EXPECT_NEAR(n->GetComponent<Rigidbody2D>()->Velocity().y, -9.81f * 0.2f, 1e-4f);
}

TEST_F(Rigidbody2DTest, DroppedBodyLandsOnAStaticBoxAndKeepsItsDepth) {
  Box(NewNode("Floor"), {10.0f, 1.0f});  // no body of its own: static, top at 0.5
  Node* n = NewNode("Cup", {1.0f, 3.0f, 7.0f});
  Body(n, RigidbodyType2D::Dynamic)->SetFreezeRotation(true);
  Box(n, {0.5f, 0.5f});

  // Fifteen steps of 0.02 drop the body by about 0.47, to 2.53. The bounds below leave room for a
  // step more or less.
  f.engine.RunFor(0.3);  // through the engine's own fixed steps
  const float midway = n->Position().y;
  EXPECT_LT(midway, 2.8f);
  EXPECT_GT(midway, 2.3f);

  f.engine.RunFor(2.0);
  // The floor's top at 0.5 plus half the box's height, 0.25, gives the resting height. The
  // tolerance allows for a small gap or overlap at the contact.
  EXPECT_NEAR(n->Position().y, 0.75f, 0.03f);
  EXPECT_FLOAT_EQ(n->Position().x, 1.0f);
  // The simulation is two-dimensional, so writing its result back must preserve the node's depth.
  EXPECT_FLOAT_EQ(n->Position().z, 7.0f);
  EXPECT_NEAR(n->GetComponent<Rigidbody2D>()->Velocity().y, 0.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, KinematicAndStaticBodiesDoNotFall) {
  // The first node is still in the scene when the second is made at the same place, so this also
  // shows that the overlap pushes neither of them.
  for (RigidbodyType2D type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
    SCOPED_TRACE(static_cast<int>(type));
    Node* n = NewNode("Held", {2.0f, 3.0f, 1.0f});
    Body(n, type);
    Box(n, {0.5f, 0.5f});
    Step(50);
    EXPECT_EQ(n->Position(), glm::vec3(2.0f, 3.0f, 1.0f));
    EXPECT_EQ(n->GetComponent<Rigidbody2D>()->Velocity(), glm::vec2(0.0f));
  }
}

TEST_F(Rigidbody2DTest, ABodyTurnedDynamicStartsFallingAndTurnedKinematicStays) {
  Node* n = NewNode("Toy", {0.0f, 3.0f, 0.0f});
  Rigidbody2D* rb = Body(n, RigidbodyType2D::Kinematic);
  Box(n, {0.5f, 0.5f});
  Step(5);
  EXPECT_EQ(n->Position().y, 3.0f);
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  Step(5);
  const float fallen = n->Position().y;
  EXPECT_LT(fallen, 3.0f);
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  // A kinematic body ignores gravity but still moves by its velocity, so the speed gained while
  // falling is cleared before the node is expected to stay.
  rb->SetVelocity({0.0f, 0.0f});
  Step(5);
  EXPECT_EQ(n->Position().y, fallen);
}

// One body setup for the impulse test. A zero size means that no collider is made.
struct ImpulseCase {
  const char* name;
  float mass;
  glm::vec2 size;  // the collider's size must not change the authored mass
  bool colliderOnChild;
};

TEST_F(Rigidbody2DTest, ImpulseChangesVelocityByImpulseOverMass) {
  const std::vector<ImpulseCase> cases = {
      {"light, small box", 0.5f, {0.2f, 0.2f}, false},
      {"unit mass, big box", 1.0f, {3.0f, 2.0f}, false},
      {"heavy", 4.0f, {1.0f, 1.0f}, false},
      {"collider on a child node", 2.0f, {1.0f, 1.0f}, true},
      {"no collider at all", 2.5f, {0.0f, 0.0f}, false},
  };
  // Raised by 10 before each use, so the nodes stand at 10, 20, 30 and so on, while the tallest
  // box is only 2 high.
  float y = 0.0f;
  for (const ImpulseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = NewNode(c.name, {0.0f, y += 10.0f, 0.0f});  // apart, so that they never touch
    Rigidbody2D* rb = Body(n, RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0.0f);
    rb->SetMass(c.mass);
    if (c.size.x > 0.0f) Box(c.colliderOnChild ? NewNode("Part", {0.5f, 0.0f, 0.0f}, n) : n, c.size);
    Step();  // the colliders join the body
    // For the mass of 0.5 this gives a velocity of (4, -6). It is read before the next step, so an
    // impulse must act at once.
    rb->AddImpulse({2.0f, -3.0f});
    EXPECT_NEAR(rb->Velocity().x, 2.0f / c.mass, 1e-4f);
    EXPECT_NEAR(rb->Velocity().y, -3.0f / c.mass, 1e-4f);
    Step();  // nothing else acts on it
    EXPECT_NEAR(rb->Velocity().x, 2.0f / c.mass, 1e-4f);
    // One step at the new velocity: for the mass of 0.5 the node moves 0.02 * 4 = 0.08.
    EXPECT_NEAR(n->Position().x, 0.02f * 2.0f / c.mass, 1e-4f);
  }
}

TEST_F(Rigidbody2DTest, ImpulsesDoNotMoveKinematicBodies) {
  Node* n = NewNode("Held");
  Rigidbody2D* rb = Body(n, RigidbodyType2D::Kinematic);
  Box(n, {1.0f, 1.0f});
  rb->AddImpulse({5.0f, 5.0f});
  rb->AddForce({50.0f, 50.0f});
  // A force shows in the velocity only once the world steps, so checking straight after the calls
  // would prove little.
  Step(3);
  EXPECT_EQ(rb->Velocity(), glm::vec2(0.0f));
  EXPECT_EQ(n->Position(), glm::vec3(0.0f));
}

TEST_F(Rigidbody2DTest, ANodeMovedByCodeTakesItsBodyAlong) {
  Box(NewNode("Floor"), {10.0f, 1.0f});
  Node* n = NewNode("Cup", {0.0f, 0.75f, 0.0f});
  Body(n, RigidbodyType2D::Dynamic)->SetFreezeRotation(true);
  Box(n, {0.5f, 0.5f});
  // Lets the cup settle on the floor first, so the move below starts from a body in resting
  // contact.
  Step(20);
  n->SetPosition({3.0f, 5.0f, 2.0f});
  // One step of gravity from y 5 lowers the cup by about 0.004. The narrow range below rules out
  // both a body left behind at the floor and a node that never rejoined the simulation.
  Step();
  EXPECT_FLOAT_EQ(n->Position().x, 3.0f);
  EXPECT_LT(n->Position().y, 5.0f);
  EXPECT_GT(n->Position().y, 4.9f);
  EXPECT_FLOAT_EQ(n->Position().z, 2.0f);
}

// A starting orientation for the spin test. A half turn about y mirrors the node as seen in the
// plane.
struct SpinCase {
  const char* name;
  glm::vec3 euler;  // the node's starting rotation
};

// A body turns about its centre of mass, here the middle of a box set off from the node. After a
// quarter turn every point of the node must be where the turn took it: the world and the picture
// agree, mirrored node or not.
TEST_F(Rigidbody2DTest, SpinningBodiesTurnTheirNodesAboutZ) {
  const std::vector<SpinCase> cases = {
      {"facing left", {0.0f, 0.0f, 0.0f}},
      {"facing right (turned about y)", {0.0f, 180.0f, 0.0f}},
      {"already tilted and facing right", {0.0f, 180.0f, 30.0f}},
  };
  for (const SpinCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = NewNode("Spinner", {30.0f, 0.0f, 0.0f});
    n->SetLocalEulerAngles(c.euler);
    Rigidbody2D* rb = Body(n, RigidbodyType2D::Dynamic);
    rb->SetGravityScale(0.0f);
    // Any drag would slow the spin, and the turn would fall short of 90 degrees.
    rb->SetAngularDrag(0.0f);
    Box(n, {0.4f, 0.4f}, {1.0f, 0.0f});
    // The collider joins the body in this step, so the centre of mass is at the box's middle
    // before the spin begins.
    Step();
    // The node's origin, the box's centre and a point off both axes. The last one exposes a
    // mirrored result that points on the x axis could hide.
    const std::vector<glm::vec3> locals = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.1f, 0.15f, 0.0f}};
    std::vector<glm::vec2> before;
    for (const glm::vec3& q : locals) before.emplace_back(n->TransformPoint(q));
    const glm::vec2 centre = before[1];

    rb->SetAngularVelocity(90.0f);
    Step(50);  // one second: a quarter turn counter-clockwise

    for (std::size_t i = 0; i < locals.size(); ++i) {
      const glm::vec2 r = before[i] - centre;
      // A quarter turn counter-clockwise takes (x, y) to (-y, x). In the first case the origin
      // starts at (30, 0) with the centre at (31, 0), so r is (-1, 0) and the origin ends at (31,
      // -1).
      const glm::vec2 expected = centre + glm::vec2(-r.y, r.x);
      const glm::vec3 drawn = n->TransformPoint(locals[i]);
      EXPECT_NEAR(drawn.x, expected.x, 1e-3f) << "local point " << i;
      EXPECT_NEAR(drawn.y, expected.y, 1e-3f) << "local point " << i;
    }
    // The shape in the world is the box the node draws: just inside and just outside a corner.
    EXPECT_EQ(physics.OverlapPoint(glm::vec2(n->TransformPoint({1.19f, 0.19f, 0.0f}))),
              n->GetComponent<engine::BoxCollider2D>());
    // The box reaches y 0.2 in the node's space, so 0.19 is inside and 0.22 outside.
    EXPECT_EQ(physics.OverlapPoint(glm::vec2(n->TransformPoint({1.19f, 0.22f, 0.0f}))), nullptr);
    // The next case builds its node at the same place, so this one must be gone first, and
    // destruction takes effect only at the flush.
    engine::Destroy(n);
    f.engine.FlushDestroyed();
  }
}

TEST_F(Rigidbody2DTest, FrozenRotationLeavesTheNodeUnturned) {
  Node* n = NewNode("Crate");
  Rigidbody2D* rb = Body(n, RigidbodyType2D::Dynamic);
  rb->SetGravityScale(0.0f);
  rb->SetFreezeRotation(true);
  Box(n, {1.0f, 1.0f});
  // Set after the freeze, so the freeze has to hold against a spin asked for later, not just stop
  // an existing one.
  rb->SetAngularVelocity(90.0f);
  Step(20);
  EXPECT_EQ(n->LocalEulerAngles(), glm::vec3(0.0f));
}

TEST_F(Rigidbody2DTest, AnUnsimulatedBodyNeitherMovesNorIsFound) {
  Node* n = NewNode("Ghost", {0.0f, 3.0f, 0.0f});
  Rigidbody2D* rb = Body(n, RigidbodyType2D::Dynamic);
  Box(n, {1.0f, 1.0f});
  rb->SetSimulated(false);
  Step(10);
  EXPECT_EQ(n->Position().y, 3.0f);
  EXPECT_EQ(physics.OverlapPoint({0.0f, 3.0f}), nullptr);
  rb->SetSimulated(true);
  // No step runs in between: queries must see the body as soon as it is simulated again.
  EXPECT_NE(physics.OverlapPoint({0.0f, 3.0f}), nullptr);
}

TEST_F(Rigidbody2DTest, CollidersOfARemovedBodyBecomeStatic) {
  Node* n = NewNode("Toy", {0.0f, 3.0f, 0.0f});
  Rigidbody2D* rb = Body(n, RigidbodyType2D::Dynamic);
  engine::BoxCollider2D* box = Box(n, {1.0f, 1.0f});
  Step();
  EXPECT_EQ(box->AttachedRigidbody(), rb);
  // Taken after one step of falling, so it is slightly below 3 and marks where the collider must
  // stay.
  const float y = n->Position().y;
  // Destroys only the component. The node and its box live on, and the box must remain in the
  // world without a body.
  engine::Destroy(rb);
  f.engine.FlushDestroyed();
  Step(10);
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);
  EXPECT_EQ(n->Position().y, y);
  EXPECT_EQ(physics.OverlapPoint({0.0f, y}), box);
}

TEST_F(Rigidbody2DTest, ValuesThePhysicsCannotTakeAreRefusedByTheSetters) {
  Node* n = NewNode("Ball", {0.0f, 3.0f, 0.0f});
  Rigidbody2D* rb = Body(n, RigidbodyType2D::Dynamic);
  Box(n, {0.5f, 0.5f});
  // Mass and drag start away from their defaults, so the cases can tell a fallback to the default
  // from keeping the previous value: a refused mass gives 1, not 2.
  rb->SetMass(2.0f);
  rb->SetLinearDrag(0.3f);
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  // Pairs a setter with its getter through member pointers, so one loop covers every property. A
  // null line means that nothing may be logged.
  struct Case {
    const char* name;
    void (Rigidbody2D::*set)(float);
    float value;
    float (Rigidbody2D::*get)() const;
    float expected;
    const char* line;
  };
  const Case cases[] = {
      {"a negative drag", &Rigidbody2D::SetLinearDrag, -1.0f, &Rigidbody2D::LinearDrag, 0.0f,
       "PHYSICS: Rigidbody2D on 'Ball' has linearDrag -1; using 0"},
      {"an angular drag that is not a number", &Rigidbody2D::SetAngularDrag, nan, &Rigidbody2D::AngularDrag, 0.05f,
       "PHYSICS: Rigidbody2D on 'Ball' has angularDrag nan; using 0.05"},
      {"an endless mass", &Rigidbody2D::SetMass, inf, &Rigidbody2D::Mass, 1.0f,
       "PHYSICS: Rigidbody2D on 'Ball' has mass inf; using 1"},
      {"an endless gravity scale", &Rigidbody2D::SetGravityScale, -inf, &Rigidbody2D::GravityScale, 1.0f,
       "PHYSICS: Rigidbody2D on 'Ball' has gravityScale -inf; using 1"},
      {"a negative gravity scale is fine", &Rigidbody2D::SetGravityScale, -0.5f, &Rigidbody2D::GravityScale, -0.5f,
       nullptr},
      {"a tiny mass is raised to the least", &Rigidbody2D::SetMass, 0.0f, &Rigidbody2D::Mass, 1e-4f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the comparison sees only the lines of that one setter call.
    engine::LogCapture log;
    (rb->*c.set)(c.value);
    EXPECT_FLOAT_EQ((rb->*c.get)(), c.expected);
    EXPECT_EQ(log.Lines(), c.line == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.line});
  }
  // The cases all act on the same body, which is left with the least mass and a gravity scale of
  // -0.5. Stepping it shows that even this extreme keeps the motion finite.
  Step(5);
  EXPECT_TRUE(std::isfinite(n->Position().y));
  EXPECT_TRUE(std::isfinite(rb->Velocity().y));
}

}  // namespace
