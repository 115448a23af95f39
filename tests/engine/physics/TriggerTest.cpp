#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Collider2D;
using engine::Component;
using engine::Node;
using engine::RigidbodyType2D;
using Lines = std::vector<std::string>;

// Writes "<node> enter <other>" and "<node> exit <other>"; counts stays.
class TriggerProbe : public engine::Component {
 public:
  explicit TriggerProbe(Lines& log) : log_(&log) {}
  std::function<void(Collider2D&)> onEnter;
  std::function<void(Collider2D&)> onStay;
  std::map<std::string, int> stays;

 protected:
  void OnTriggerEnter2D(Collider2D& other) override {
    log_->push_back(node().Name() + " enter " + other.node().Name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay2D(Collider2D& other) override {
    ++stays[other.node().Name()];
    if (onStay) onStay(other);
  }
  void OnTriggerExit2D(Collider2D& other) override { log_->push_back(node().Name() + " exit " + other.node().Name()); }

 private:
  Lines* log_;
};

enum class Kind { Kinematic, Dynamic, Static, StaticBody };

class TriggerTest : public physicstest::PhysicsTest {
 protected:
  // A 1x1 collider with a probe; Static has no Rigidbody2D at all.
  Node* Thing(const std::string& name, Kind kind, const glm::vec3& position, bool trigger) {
    Node* n = NewNode(name, position);
    switch (kind) {
      case Kind::Kinematic:
        Body(n, RigidbodyType2D::Kinematic);
        break;
      case Kind::Dynamic:
        // Without gravity the body stays where a test puts it; the falling test turns gravity back
        // on.
        Body(n, RigidbodyType2D::Dynamic)->SetGravityScale(0.0f);
        break;
      case Kind::StaticBody:
        Body(n, RigidbodyType2D::Static);
        break;
      case Kind::Static:
        break;
    }
    Box(n, {1.0f, 1.0f})->SetTrigger(trigger);
    n->AddComponent<TriggerProbe>(log);
    return n;
  }
  // The node must carry a probe: the result of GetComponent is dereferenced unchecked.
  static TriggerProbe& Probe(Node* n) { return *n->GetComponent<TriggerProbe>(); }
  // Unloading sends the last exits; the probes write them into `log`, which goes before the engine.
  void TearDown() override { f.engine.UnloadScene(*f.scene); }

  Lines log;
};

struct PairingCase {
  const char* name;
  Kind a;
  bool aTrigger;
  Kind b;
  bool bTrigger;
};

TEST_F(TriggerTest, EnterStayAndExitReachBothSidesWhateverTheBodyTypes) {
  const std::vector<PairingCase> cases = {
      {"kinematic trigger, kinematic box", Kind::Kinematic, true, Kind::Kinematic, false},
      {"kinematic trigger, box without a body", Kind::Kinematic, true, Kind::Static, false},
      {"trigger without a body, kinematic box", Kind::Static, true, Kind::Kinematic, false},
      {"trigger and box, neither with a body", Kind::Static, true, Kind::Static, false},
      {"static-body trigger, kinematic box", Kind::StaticBody, true, Kind::Kinematic, false},
      {"two kinematic triggers", Kind::Kinematic, true, Kind::Kinematic, true},
      {"kinematic trigger, dynamic box", Kind::Kinematic, true, Kind::Dynamic, false},
  };
  float x = 0.0f;
  for (const PairingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Nodes of earlier cases stay in the scene, so each case gets its own stretch of x, 100 along.
    x += 100.0f;
    // The previous case left its enters and exits here.
    log.clear();
    Node* a = Thing("A", c.a, {x, 0.0f, 0.0f}, c.aTrigger);
    // Two half widths make 1, so at 5 apart there is a gap of 4, and at 0.5 apart the boxes
    // overlap by half.
    Node* b = Thing("B", c.b, {x + 5.0f, 0.0f, 0.0f}, c.bTrigger);
    Step();
    EXPECT_EQ(log, Lines{});

    b->SetPosition({x + 0.5f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(log, (Lines{"A enter B", "B enter A"}));
    Step(3);
    // The step that sends the enter sends no stay, so the three steps after it give exactly three.
    EXPECT_EQ(Probe(a).stays["B"], 3);
    EXPECT_EQ(Probe(b).stays["A"], 3);

    b->SetPosition({x + 5.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(log, (Lines{"A enter B", "B enter A", "A exit B", "B exit A"}));
    // Still 3 after two separated steps: a step that sends the exit adds no stay.
    EXPECT_EQ(Probe(a).stays["B"], 3);
  }
}

TEST_F(TriggerTest, ABodyFallingThroughATriggerEntersAndLeavesOnItsOwn) {
  Node* zone = Thing("Zone", Kind::Static, {0.0f, 0.0f, 0.0f}, true);  // y -0.5..0.5
  Node* ball = Thing("Ball", Kind::Dynamic, {0.0f, 2.0f, 0.0f}, false);
  // Thing switched gravity off for dynamic bodies.
  ball->GetComponent<engine::Rigidbody2D>()->SetGravityScale(1.0f);
  int steps = 0;
  // The ball's bottom reaches the zone's top at y 0.5 + 0.5 = 1, after about 23 steps of free
  // fall. The cap turns a missing event into a failed check instead of an endless loop.
  while (log.empty() && steps < 200) {
    Step();
    ++steps;
  }
  EXPECT_EQ(log, (Lines{"Zone enter Ball", "Ball enter Zone"}));
  EXPECT_LT(ball->Position().y, 1.0f + 1e-4f) << "entered once its bottom reached the zone's top";
  while (log.size() == 2 && steps < 400) {
    Step();
    ++steps;
  }
  EXPECT_EQ(log, (Lines{"Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone"}));
  // The ball is clear of the zone once its top passes y -0.5, so its centre is then at -1 or
  // below.
  EXPECT_LT(ball->Position().y, -1.0f + 1e-4f);
  EXPECT_GT(Probe(zone).stays["Ball"], 0);
}

TEST_F(TriggerTest, TouchingCountsAndAGapDoesNot) {
  Thing("A", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, true);
  Node* b = Thing("B", Kind::Kinematic, {1.001f, 0.0f, 0.0f}, false);
  Step();
  EXPECT_EQ(log, Lines{}) << "a gap of 0.001 is no overlap, whatever the shapes' skins";
  // At exactly 1.0 the edges meet without overlapping, and that already counts as an enter.
  b->SetPosition({1.0f, 0.0f, 0.0f});
  Step();
  EXPECT_EQ(log, (Lines{"A enter B", "B enter A"}));
}

struct GoneCase {
  const char* name;
  // Gets the two overlapping nodes and makes one side go away.
  std::function<void(TriggerTest&, Node* a, Node* b)> act;
  bool needsStep;  // the exit comes with the next step, not at once
  Lines expected;
};

TEST_F(TriggerTest, ExitIsSentWhenAColliderGoesWhileOverlapping) {
  // Destroy takes effect at the flush. Flushing inside the action shows that the exit arrives
  // without a physics step.
  auto flush = [](TriggerTest& t) { t.f.engine.FlushDestroyed(); };
  const std::vector<GoneCase> cases = {
      {"the trigger collider is disabled",
       [](TriggerTest&, Node* a, Node*) { a->GetComponent<engine::BoxCollider2D>()->SetEnabled(false); },
       false,
       {"A exit B", "B exit A"}},
      {"the other collider is disabled",
       [](TriggerTest&, Node*, Node* b) { b->GetComponent<engine::BoxCollider2D>()->SetEnabled(false); },
       false,
       {"A exit B", "B exit A"}},
      {"the trigger's node is deactivated",
       [](TriggerTest&, Node* a, Node*) { a->SetActive(false); },
       false,
       {"B exit A"}},
      {"the other node is destroyed",
       [flush](TriggerTest& t, Node*, Node* b) {
         engine::Destroy(b);
         flush(t);
       },
       false,
       {"A exit B"}},
      {"the trigger collider is destroyed",
       [flush](TriggerTest& t, Node* a, Node*) {
         engine::Destroy(a->GetComponent<engine::BoxCollider2D>());
         flush(t);
       },
       false,
       {"A exit B", "B exit A"}},
      {"the other body stops being simulated",
       [](TriggerTest&, Node*, Node* b) { b->GetComponent<engine::Rigidbody2D>()->SetSimulated(false); },
       true,
       {"A exit B", "B exit A"}},
  };
  float x = 0.0f;
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    x += 100.0f;
    Node* a = Thing("A", Kind::Kinematic, {x, 0.0f, 0.0f}, true);
    Node* b = Thing("B", Kind::Kinematic, {x + 0.5f, 0.0f, 0.0f}, false);
    // The second step sends stays, which the log leaves out, so it still holds just the two
    // enters.
    Step(2);
    ASSERT_EQ(log, (Lines{"A enter B", "B enter A"}));
    log.clear();

    // After this, a or b may point to a destroyed node, so the rest of the case reads the log
    // alone.
    c.act(*this, a, b);
    if (c.needsStep) {
      EXPECT_EQ(log, Lines{}) << "nothing before the step";
      Step();
    }
    EXPECT_EQ(log, c.expected);
    log.clear();
    // The pair must be forgotten: neither a late exit nor a new enter may follow.
    Step(2);
    EXPECT_EQ(log, Lines{}) << "no second exit, no enter";
  }
}

// A collider leaving the world ends its own pairs only: the trigger's other overlap stays, and
// the one that left enters again when it comes back in the same place.
TEST_F(TriggerTest, AColliderThatLeavesEndsOnlyItsOwnPairsAndEntersAgainWhenBack) {
  Node* a = Thing("A", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, true);
  Node* b = Thing("B", Kind::Kinematic, {0.5f, 0.0f, 0.0f}, false);
  Thing("C", Kind::Kinematic, {-0.5f, 0.0f, 0.0f}, false);
  Step(2);
  log.clear();
  engine::BoxCollider2D* box = b->GetComponent<engine::BoxCollider2D>();
  box->SetEnabled(false);
  EXPECT_EQ(log, (Lines{"A exit B", "B exit A"}));
  log.clear();
  const int staysWithC = Probe(a).stays["C"];
  Step(2);
  EXPECT_EQ(Probe(a).stays["C"], staysWithC + 2) << "A and C still overlap";
  EXPECT_EQ(log, Lines{});
  box->SetEnabled(true);
  Step();
  EXPECT_EQ(log, (Lines{"A enter B", "B enter A"}));
}

TEST_F(TriggerTest, HandlersMayDisableAndDestroyCollidersWhileTriggersAreSent) {
  Node* a = Thing("A", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, true);
  Node* b = Thing("B", Kind::Kinematic, {0.3f, 0.0f, 0.0f}, false);
  Node* c = Thing("C", Kind::Static, {-0.3f, 0.0f, 0.0f}, false);
  // A overlaps both B and C. B and C also overlap each other, but neither is a trigger, so that
  // pair sends nothing. The handler acts on the first enter, while the others of the same step are
  // still to be sent.
  Probe(a).onEnter = [&](Collider2D& other) {
    if (other.GetNode() != b) return;
    b->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    engine::Destroy(c);  // goes at the end of the frame
  };
  Step();
  // C, marked for destroy, hears nothing more; B's exit follows the enters already found.
  EXPECT_EQ(log, (Lines{"A enter B", "B enter A", "A enter C", "A exit B", "B exit A"}));
  f.engine.FlushDestroyed();
  // C leaves at the flush, and A, which did get its enter, gets the matching exit.
  EXPECT_EQ(log.back(), "A exit C");
  log.clear();
  Step(2);
  EXPECT_EQ(log, Lines{});
  // count is used because stays["B"] would insert an entry. B's overlap ended in the step it
  // began, so it had no stay.
  EXPECT_EQ(Probe(a).stays.count("B"), 0u);
}

// The enter of a pair that a handler ended before it went out is not sent: only its exit is.
TEST_F(TriggerTest, AnEnterQueuedForAPairAHandlerEndedIsNotSent) {
  Node* a = Thing("A", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, true);
  Node* b = Thing("B", Kind::Kinematic, {0.9f, 0.0f, 0.0f}, true);
  Node* d = Thing("D", Kind::Kinematic, {1.8f, 0.0f, 0.0f}, false);  // overlaps B, not A
  Probe(a).onEnter = [&](Collider2D& other) {
    if (other.GetNode() == b) d->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
  };
  Step();
  EXPECT_EQ(log, (Lines{"A enter B", "B enter A", "B exit D", "D exit B"}));
  log.clear();
  Step(2);
  EXPECT_EQ(log, Lines{});
  EXPECT_EQ(Probe(b).stays.count("D"), 0u);
  EXPECT_EQ(Probe(b).stays["A"], 2);
}

TEST_F(TriggerTest, ACollidersTagIsItsNodesTag) {
  Node* a = Thing("A", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, true);
  Node* hand = Thing("Hand", Kind::Kinematic, {0.4f, 0.0f, 0.0f}, false);
  // Also overlaps A but keeps its default tag, so the handler has to tell the two apart.
  Thing("Cup", Kind::Static, {-0.4f, 0.0f, 0.0f}, false);
  hand->SetTag("BodyPart");
  Lines tagged;
  Probe(a).onEnter = [&](Collider2D& other) {
    if (other.CompareTag("BodyPart")) tagged.push_back(other.node().Name());
  };
  Step();
  EXPECT_EQ(tagged, Lines{"Hand"});
  // The tag is looked up on the node at the time of the call, so a later change shows at once.
  hand->SetTag("Untagged");
  EXPECT_FALSE(hand->GetComponent<engine::BoxCollider2D>()->CompareTag("BodyPart"));
}

TEST_F(TriggerTest, CollidersOfOneBodyNeverTriggerEachOtherAndChildTriggersMoveWithIt) {
  // An object with its body, its own collider and an interaction trigger on a child node.
  Node* object = Thing("Object", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, false);
  // The child has no body of its own, so its trigger belongs to the object's body and overlaps the
  // object's box without an event.
  Node* interact = NewNode("Interact", {0.0f, 0.0f, 0.0f}, object);
  Box(interact, {2.0f, 2.0f})->SetTrigger(true);
  interact->AddComponent<TriggerProbe>(log);
  Thing("Shelf", Kind::Static, {10.0f, 0.0f, 0.0f}, false);
  Step(2);
  EXPECT_EQ(log, Lines{});

  // The shelf starts at x 9.5. The object's right edge is at 8.8 + 0.5 = 9.3, the trigger's at 8.8
  // + 1 = 9.8.
  object->SetPosition({8.8f, 0.0f, 0.0f});  // the child trigger now reaches the shelf; the object does not
  Step();
  EXPECT_EQ(log, (Lines{"Interact enter Shelf", "Shelf enter Interact"}));
}

TEST_F(TriggerTest, TheLayerMatrixDecidesTriggers) {
  Node* a = Thing("A", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, true);
  Node* b = Thing("B", Kind::Kinematic, {0.5f, 0.0f, 0.0f}, false);
  a->SetLayer(12);
  b->SetLayer(6);
  physics.SetLayerCollision(6, 12, false);
  // Set as (6, 12) and read as (12, 6): a pair counts the same in both orders.
  EXPECT_FALSE(physics.GetLayerCollision(12, 6));
  EXPECT_TRUE(physics.GetLayerCollision(12, 12));
  Step(2);
  EXPECT_EQ(log, Lines{});

  // Nothing moves here: allowing the pair is enough for the next step to send the enters.
  physics.SetLayerCollision(12, 6, true);
  Step();
  EXPECT_EQ(log, (Lines{"A enter B", "B enter A"}));

  // Moving a node to a layer that ignores the other ends the overlap.
  physics.SetLayerCollision(12, 3, false);
  b->SetLayer(3);
  Step();
  EXPECT_EQ(log, (Lines{"A enter B", "B enter A", "A exit B", "B exit A"}));
}

TEST_F(TriggerTest, TheLayerMatrixDecidesContacts) {
  for (bool collide : {true, false}) {
    SCOPED_TRACE(collide ? "layers collide" : "layers ignore each other");
    const float x = collide ? 0.0f : 50.0f;
    Node* floor = NewNode("Floor", {x, 0.0f, 0.0f});
    floor->SetLayer(8);
    Box(floor, {4.0f, 1.0f});
    Node* cup = NewNode("Cup", {x, 2.0f, 0.0f});
    cup->SetLayer(3);
    Body(cup, RigidbodyType2D::Dynamic)->SetFreezeRotation(true);
    Box(cup, {0.5f, 0.5f});
    // The matrix belongs to the whole physics world, so the second pass also switches off contacts
    // for the first pass's cup. That cup has already been checked by then.
    physics.SetLayerCollision(3, 8, collide);
    Step(100);
    if (collide) {
      EXPECT_NEAR(cup->Position().y, 0.75f, 0.03f);
    } else {
      // Free fall for 100 steps covers nearly 20 units, far below the floor.
      EXPECT_LT(cup->Position().y, -5.0f);
    }
  }
}

TEST_F(TriggerTest, LayersOutOfRangeAreLoggedAndIgnored) {
  engine::LogCapture capture;
  physics.SetLayerCollision(40, 1, false);
  EXPECT_EQ(capture.Lines(), Lines{"PHYSICS: layer pair (40, 1) out of range 0..31"});
  EXPECT_TRUE(physics.GetLayerCollision(1, 1));
  // A pair that is out of range reads as not colliding.
  EXPECT_FALSE(physics.GetLayerCollision(40, 1));
}

// Forwards every trigger hook to its own empty defaults, as game objects do, and counts the
// calls that reach it.
class Forwarder : public engine::Component {
 public:
  int calls[3] = {0, 0, 0};
  bool handleStay = false;

 protected:
  void OnTriggerEnter2D(Collider2D& other) override {
    ++calls[0];
    Enter(other);
  }
  void OnTriggerStay2D(Collider2D& other) override {
    ++calls[1];
    Stay(other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    ++calls[2];
    Exit(other);
  }
  virtual void Enter(Collider2D& /*other*/) { IgnoreTriggerHook(kTriggerEnter); }
  virtual void Stay(Collider2D& /*other*/) {
    if (!handleStay) IgnoreTriggerHook(kTriggerStay);
  }
  virtual void Exit(Collider2D& /*other*/) { IgnoreTriggerHook(kTriggerExit); }
};

class Silent : public engine::Component {};

TEST_F(TriggerTest, HooksNobodyHandlesAreSentOnceAndThenNoMore) {
  Node* a = Thing("A", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, true);
  Node* b = NewNode("B", {0.5f, 0.0f, 0.0f});
  Body(b, RigidbodyType2D::Kinematic);
  Box(b, {1.0f, 1.0f});
  auto* forwarder = b->AddComponent<Forwarder>();
  b->AddComponent<Silent>();
  constexpr std::uint8_t kAll = Component::kTriggerEnter | Component::kTriggerStay | Component::kTriggerExit;
  EXPECT_EQ(b->TriggerHooksHandled(), kAll) << "nothing is known before the first overlap";

  Step(10);
  EXPECT_EQ(forwarder->calls[0], 1);
  EXPECT_EQ(forwarder->calls[1], 1) << "the first stay said it is not handled";
  EXPECT_EQ(b->TriggerHooksHandled(), Component::kTriggerExit);
  EXPECT_EQ(Probe(a).stays["B"], 9) << "the other side still hears every stay after the enter";

  b->SetPosition({5.0f, 0.0f, 0.0f});
  Step();
  EXPECT_EQ(forwarder->calls[2], 1);
  EXPECT_EQ(b->TriggerHooksHandled(), 0);
  EXPECT_EQ(log, (Lines{"A enter B", "A exit B"}));

  // A component that handles stays, added while the two overlap, hears them from the next step.
  b->SetPosition({0.5f, 0.0f, 0.0f});
  Step();
  auto* late = b->AddComponent<Forwarder>();
  late->handleStay = true;
  Step(3);
  EXPECT_EQ(late->calls[1], 3);
  EXPECT_EQ(forwarder->calls[1], 1) << "the first one still hears nothing";
}

TEST_F(TriggerTest, ANodeWhereNobodyListensIsNeverSentAnything) {
  Node* a = NewNode("A");
  Body(a, RigidbodyType2D::Kinematic);
  Box(a, {1.0f, 1.0f})->SetTrigger(true);
  auto* forwarder = a->AddComponent<Forwarder>();
  Node* b = NewNode("B", {0.5f, 0.0f, 0.0f});
  Body(b, RigidbodyType2D::Kinematic);
  Box(b, {1.0f, 1.0f});
  Step();
  ASSERT_EQ(forwarder->calls[0], 1);
  Step(5);
  EXPECT_EQ(forwarder->calls[1], 1);
  EXPECT_EQ(forwarder->calls[0], 1);
  EXPECT_EQ(b->TriggerHooksHandled(), Component::kTriggerExit) << "colliders and bodies handle no trigger hooks";
  EXPECT_EQ(a->TriggerHooksHandled(), Component::kTriggerExit);
}

struct CrowdCase {
  const char* name;
  int resting;  // boxes in the world and at rest before the pass
  int added;    // boxes made just before it
};

// A row of 1x1 trigger boxes 0.75 apart: each overlaps its neighbours and no other. Few new
// colliders are looked up one by one, a room's worth in one sweep; both find the same pairs, and
// pairs of boxes that stayed where they were carry over without a second enter.
TEST_F(TriggerTest, ARowOfNewBoxesEntersItsNeighboursOnceHoweverManyAreNew) {
  const std::vector<CrowdCase> cases = {{"a few new", 0, 10},
                                        {"a room's worth new", 0, 200},
                                        {"a few beside many at rest", 200, 10},
                                        {"many beside many at rest", 100, 100}};
  for (const CrowdCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    physics.SetLayerCollision(0, 9, false);
    std::vector<Node*> row;
    for (int i = 0; i < c.resting + c.added; ++i) {
      if (i == c.resting) Step(2);
      Node* n = Thing("T" + std::to_string(i), Kind::Static, {0.75f * static_cast<float>(i), 0.0f, 0.0f}, true);
      // Every fourth box on a layer that never meets the others' layer: no pairs with it.
      if (i % 4 == 3) n->SetLayer(9);
      row.push_back(n);
    }
    Step(2);
    const int total = c.resting + c.added;
    int expectedEnters = 0;
    for (int i = 0; i + 1 < total; ++i) {
      if (i % 4 != 3 && (i + 1) % 4 != 3) expectedEnters += 2;  // both sides
    }
    EXPECT_EQ(static_cast<int>(log.size()), expectedEnters);
    for (const std::string& line : log) EXPECT_NE(line.find(" enter "), std::string::npos) << line;
    // Neighbours only, each once.
    std::map<std::string, int> seen;
    for (const std::string& line : log) ++seen[line];
    for (const auto& [line, count] : seen) EXPECT_EQ(count, 1) << line;
    EXPECT_EQ(seen.count("T0 enter T1"), 1u);
    EXPECT_EQ(seen.count("T0 enter T2"), 0u);
    for (Node* n : row) engine::Destroy(n);
    f.engine.FlushDestroyed();
    physics.SetLayerCollision(0, 9, true);
  }
}

struct BookkeepingCase {
  const char* name;
  Kind a;  // A is a trigger, at x
  Kind b;
  bool bTrigger;
  float bAt;                                                // B's x from A's; 0.5 overlaps
  std::function<void(TriggerTest&, Node* a, Node* b)> act;  // after two steps
  int steps;                                                // after the act
  Lines expected;                                           // what the act and the steps send
  bool aFound;      // whether the queries at A's node find A, right after the act and after the steps
  int bStays = -1;  // stays of B that A heard in the steps, when checked
  std::uint32_t mask = engine::kAllLayers;  // of the queries
};

// A trigger's overlaps and the queries that see it follow every way its shapes or its body can
// change: moved by code or by the world, asleep, switched to solid and back, its body gone or
// unsimulated, its layer changed, and gone in the same pass as a move.
TEST_F(TriggerTest, OverlapsAndQueriesFollowEveryChangeOfATrigger) {
  auto collider = [](Node* n) { return n->GetComponent<engine::BoxCollider2D>(); };
  const std::vector<BookkeepingCase> cases = {
      {"a trigger without a body moved onto the other by code",
       Kind::Static,
       Kind::Kinematic,
       false,
       5.0f,
       [](TriggerTest&, Node* a, Node*) { a->SetPosition(a->Position() + glm::vec3(4.5f, 0.0f, 0.0f)); },
       1,
       {"A enter B", "B enter A"},
       true},
      {"a kinematic trigger moved off the other by code",
       Kind::Kinematic,
       Kind::Static,
       false,
       0.5f,
       [](TriggerTest&, Node* a, Node*) { a->SetPosition(a->Position() + glm::vec3(-3.0f, 0.0f, 0.0f)); },
       1,
       {"A exit B", "B exit A"},
       true},
      {"a dynamic trigger pushed through the other by the world",
       Kind::Dynamic,
       Kind::Static,
       false,
       3.0f,
       [](TriggerTest&, Node* a, Node*) {
         a->GetComponent<engine::Rigidbody2D>()->SetVelocity({10.0f, 0.0f});
       },
       60,
       {"A enter B", "B enter A", "A exit B", "B exit A"},
       true},
      {"a dynamic trigger at rest falls asleep over the other",
       Kind::Dynamic,
       Kind::Static,
       false,
       0.5f,
       [](TriggerTest&, Node*, Node*) {},
       60,
       {},
       true,
       60},
      {"a dynamic box at rest falls asleep in the trigger",
       Kind::Static,
       Kind::Dynamic,
       false,
       0.5f,
       [](TriggerTest&, Node*, Node*) {},
       60,
       {},
       true,
       60},
      {"the trigger turned solid over a solid",
       Kind::Kinematic,
       Kind::Kinematic,
       false,
       0.5f,
       [collider](TriggerTest&, Node* a, Node*) { collider(a)->SetTrigger(false); },
       1,
       {"A exit B", "B exit A"},
       true},
      {"the other turned trigger over the trigger",
       Kind::Kinematic,
       Kind::Kinematic,
       false,
       0.5f,
       [collider](TriggerTest&, Node*, Node* b) { collider(b)->SetTrigger(true); },
       3,
       {},
       true,
       3},
      {"the trigger's body stops being simulated",
       Kind::Kinematic,
       Kind::Static,
       false,
       0.5f,
       [](TriggerTest&, Node* a, Node*) { a->GetComponent<engine::Rigidbody2D>()->SetSimulated(false); },
       1,
       {"A exit B", "B exit A"},
       false},
      {"the trigger's body is destroyed",
       Kind::Kinematic,
       Kind::Static,
       false,
       0.5f,
       [](TriggerTest& t, Node* a, Node*) {
         engine::Destroy(a->GetComponent<engine::Rigidbody2D>());
         t.f.engine.FlushDestroyed();
       },
       2,
       {},
       true,
       2},
      {"the trigger moved to a layer the other's does not meet",
       Kind::Kinematic,
       Kind::Kinematic,
       true,
       0.5f,
       [](TriggerTest& t, Node* a, Node*) {
         t.physics.SetLayerCollision(0, 9, false);
         a->SetLayer(9);
       },
       1,
       {"A exit B", "B exit A"},
       false,
       -1,
       engine::LayerBit(0)},
      {"the other moved away and the trigger disabled before the step",
       Kind::Kinematic,
       Kind::Kinematic,
       false,
       0.5f,
       [collider](TriggerTest&, Node* a, Node* b) {
         b->SetPosition(b->Position() + glm::vec3(5.0f, 0.0f, 0.0f));
         collider(a)->SetEnabled(false);
       },
       2,
       {"A exit B", "B exit A"},
       false},
      {"the trigger moved and destroyed before the step",
       Kind::Kinematic,
       Kind::Static,
       false,
       3.0f,
       [collider](TriggerTest& t, Node* a, Node*) {
         a->SetPosition(a->Position() + glm::vec3(3.0f, 0.0f, 0.0f));
         engine::Destroy(collider(a));
         t.f.engine.FlushDestroyed();
       },
       2,
       {},
       false},
  };
  float x = 0.0f;
  for (const BookkeepingCase& c : cases) {
    SCOPED_TRACE(c.name);
    x += 100.0f;
    Node* a = Thing("A", c.a, {x, 0.0f, 0.0f}, true);
    Node* b = Thing("B", c.b, {x + c.bAt, 0.0f, 0.0f}, c.bTrigger);
    Step(2);
    log.clear();
    Probe(a).stays.clear();
    auto found = [&] {
      const glm::vec2 at(a->Position());
      const std::vector<Collider2D*> under = physics.OverlapPointAll(at, c.mask);
      const bool pointFinds = std::find(under.begin(), under.end(), collider(a)) != under.end();
      bool rayFinds = false;
      for (const engine::RaycastHit2D& hit :
           physics.RaycastAll(at + glm::vec2(0.0f, 3.0f), {0.0f, -1.0f}, 10.0f, c.mask))
        rayFinds = rayFinds || hit.collider == collider(a);
      EXPECT_EQ(pointFinds, rayFinds) << "the point and the ray see the same";
      return pointFinds;
    };

    c.act(*this, a, b);
    EXPECT_EQ(found(), c.aFound) << "right after the change";
    Step(c.steps);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(found(), c.aFound) << "after the steps";
    if (c.bStays >= 0) {
      EXPECT_EQ(Probe(a).stays["B"], c.bStays);
    }
    physics.SetLayerCollision(0, 9, true);
    log.clear();
  }
}

struct RestingStayCase {
  const char* name;
  std::function<void(TriggerTest&, Node* b, Node* c)> onFirstStay;  // A's first stay of B in the resting step
  Lines expected;                                                   // stays and the rest, in order
};

// A room at rest sends its stays straight from its pairs: what a handler does to them on the way
// shows in the rest of them as it would in a queue.
TEST_F(TriggerTest, AStayHandlerThatEndsAPairOrStepsTheWorldWhileARoomRests) {
  const std::vector<RestingStayCase> cases = {
      {"it ends a later pair",
       [](TriggerTest&, Node*, Node* c) { c->GetComponent<engine::BoxCollider2D>()->SetEnabled(false); },
       {"A stay B", "B stay A", "A exit C", "C exit A"}},
      {"it steps the world",
       [](TriggerTest& t, Node*, Node*) { t.Step(); },
       {"A stay B", "B stay A", "A stay C", "C stay A", "A stay B", "B stay A", "A stay C", "C stay A"}},
      {"it ends a later pair and steps the world",
       [](TriggerTest& t, Node*, Node* c) {
         c->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
         t.Step();
       },
       {"A stay B", "B stay A", "A exit C", "C exit A", "A stay B", "B stay A"}},
      {"it ends its own pair and steps the world",
       [](TriggerTest& t, Node* b, Node*) {
         b->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
         t.Step();
       },
       {"A stay B", "B stay A", "A stay C", "C stay A", "A exit B", "B exit A", "A stay C", "C stay A"}},
  };
  float x = 0.0f;
  for (const RestingStayCase& c : cases) {
    SCOPED_TRACE(c.name);
    x += 100.0f;
    Node* a = Thing("A", Kind::Kinematic, {x, 0.0f, 0.0f}, true);
    Node* b = Thing("B", Kind::Kinematic, {x + 0.5f, 0.0f, 0.0f}, false);
    Node* third = Thing("C", Kind::Kinematic, {x - 0.5f, 0.0f, 0.0f}, false);
    Step(3);
    log.clear();
    for (Node* n : {a, b, third}) {
      Probe(n).onStay = [this, n](Collider2D& other) { log.push_back(n->Name() + " stay " + other.node().Name()); };
    }
    bool done = false;
    auto stayed = Probe(a).onStay;
    Probe(a).onStay = [&, stayed](Collider2D& other) {
      stayed(other);
      if (done || other.GetNode() != b) return;
      done = true;
      c.onFirstStay(*this, b, third);
    };
    Step();
    EXPECT_EQ(log, c.expected);
    for (Node* n : {a, b, third}) engine::Destroy(n);
    f.engine.FlushDestroyed();
    log.clear();
  }
}

// At rest, stays go only to the nodes that handled them when the room settled, until any node's
// hooks change: a stay handler added to the other node of a pair hears that pair's stay at once.
TEST_F(TriggerTest, AStayHandlerAddedWhileARoomRestsHearsTheStayOfThatStep) {
  Node* a = Thing("A", Kind::Kinematic, {0.0f, 0.0f, 0.0f}, true);
  Node* d = NewNode("D", {0.5f, 0.0f, 0.0f});
  Body(d, RigidbodyType2D::Kinematic);
  Box(d, {1.0f, 1.0f});
  Step(3);
  ASSERT_EQ(d->TriggerHooksHandled() & Component::kTriggerStay, 0) << "D has nobody for stays yet";
  TriggerProbe* late = nullptr;
  Probe(a).onStay = [&](Collider2D&) {
    if (late == nullptr) late = d->AddComponent<TriggerProbe>(log);
  };
  Step();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->stays["A"], 1);
  Step();
  EXPECT_EQ(late->stays["A"], 2);
  EXPECT_EQ(Probe(a).stays["D"], 4) << "the first step enters";
}

struct OutlineCase {
  const char* name;
  std::function<void(TriggerTest&, Node* b)> shape;  // B's collider (and its node's turn or scale)
  glm::vec2 near;                                    // boxes meet, outlines do not
  glm::vec2 touching;
};

// Upright boxes are told apart by their bounds alone; anything else by its outline, however close
// the bounds come. A 1x1 trigger box at the origin meets each B.
TEST_F(TriggerTest, OnlyUprightBoxesAreJudgedByTheirBounds) {
  const std::vector<OutlineCase> cases = {
      {"a box turned 45 degrees",
       [](TriggerTest& t, Node* b) {
         b->SetEulerAngles({0.0f, 0.0f, 45.0f});
         t.Box(b, {1.0f, 1.0f});
       },
       {0.9f, 0.9f},
       {0.8f, 0.8f}},
      {"a circle",
       [](TriggerTest&, Node* b) { b->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f); },
       {0.9f, 0.9f},
       {0.8f, 0.8f}},
      {"a box mirrored by its scale",
       [](TriggerTest& t, Node* b) {
         b->SetLocalScale({-1.0f, 1.0f, 1.0f});
         t.Box(b, {1.0f, 1.0f});
       },
       {1.001f, 0.0f},
       {1.0f, 0.0f}},
  };
  Thing("A", Kind::Static, {0.0f, 0.0f, 0.0f}, true);
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Node* b = NewNode("B", {5.0f, 0.0f, 0.0f});
    Body(b, RigidbodyType2D::Kinematic);
    c.shape(*this, b);
    b->AddComponent<TriggerProbe>(log);
    Step();
    b->SetPosition({c.near.x, c.near.y, 0.0f});
    Step();
    EXPECT_EQ(log, Lines{}) << "near, not touching";
    b->SetPosition({c.touching.x, c.touching.y, 0.0f});
    Step();
    EXPECT_EQ(log, (Lines{"A enter B", "B enter A"}));
    engine::Destroy(b);
    f.engine.FlushDestroyed();
  }
}

}  // namespace
