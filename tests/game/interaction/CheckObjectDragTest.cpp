#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using interactiontest::InteractionFixture;
using worldtest::TestLamp;

class CheckObjectDragTest : public InteractionFixture {
 protected:
  CheckObjectDrag& Touches() { return *Find("Touches").GetComponent<CheckObjectDrag>(); }
  engine::Camera& Camera() { return *Store().RoomCamera(); }
  float CameraX() { return Camera().node().Position().x; }
  void PutCameraAt(float x) {
    glm::vec3 p = Camera().node().Position();
    p.x = x;
    Camera().node().SetPosition(p);
  }
  // A drag given in screen pixels: a finger that pans the room must not be placed through the
  // camera it moves.
  void DragOnScreen(glm::vec2 fromWorld, float byUnits) {
    const glm::vec2 from = Camera().WorldToScreen2D(fromWorld);
    const float pixelsPerUnit = Camera().ScreenSize().y / (2.0f * Camera().OrthographicSize());
    ASSERT_TRUE(Script().Press(0, from, engine::InputSpace::Screen).ok());
    ASSERT_TRUE(
        Script().MoveTo(0, from + glm::vec2(byUnits * pixelsPerUnit, 0.0f), 0.3, engine::InputSpace::Screen).ok());
    // Held still a moment: the frame a finger lifts moves nothing.
    ASSERT_TRUE(Script().Hold(0, 0.05).ok());
    ASSERT_TRUE(Script().Release(0).ok());
    PlayTouches();
  }
  // Who the controller takes as pressed after a press at `at` (released again at once).
  ObjectBase* PressedAt(glm::vec2 at) {
    Press(at);
    ObjectBase* pressed = Touches().cacheObjectBase.Get();
    Release();
    return pressed;
  }
};

TEST_F(CheckObjectDragTest, ADragStartsOnlyOnceTheFingerHasMovedPastTheThreshold) {
  OpenPlayRoom();
  const struct {
    const char* name;
    float moved;
    bool carried;
  } cases[] = {
      {"0.19 from the press: still a press", 0.19f, false},
      {"0.21 from the press: carried", 0.21f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase* brush = Put("Toothbrush", {-2.0f, -4.6f, 0.0f});
    Press({-2.0f, -4.3f});
    EXPECT_EQ(Touches().cacheObjectBase.Get(), brush);
    MoveTo({-2.0f + c.moved, -4.3f}, 0.1);
    Frames(2);
    EXPECT_EQ(brush->dragAndDrop->IsDragging(), c.carried);
    Release();
    UntilSettled(*brush);
    engine::Destroy(&brush->node());
    Frames(1);
  }
}

TEST_F(CheckObjectDragTest, OnlyAPressThatStayedPutIsATap) {
  OpenPlayRoom();
  const struct {
    const char* name;
    float moved;
    bool toggles;
  } cases[] = {
      {"a tap switches it", 0.0f, true},
      {"a quick flick carries it away without switching it", 0.6f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* radio = dynamic_cast<TestLamp*>(Put("Radio", {-2.0f, -4.6f, 0.0f}));
    ASSERT_NE(radio, nullptr);
    Press({-2.0f, -4.4f});
    if (c.moved > 0.0f) MoveTo({-2.0f + c.moved, -4.4f}, 0.05);
    Release();  // well within the tap time either way
    EXPECT_EQ(radio->calls.size(), c.toggles ? 1u : 0u);
    UntilSettled(*radio);
    engine::Destroy(&radio->node());
    Frames(1);
  }
}

TEST_F(CheckObjectDragTest, TheLowerObjectIsPickedAndAChildOnlyWhenItsContainerPrefersIt) {
  OpenPlayRoom();
  // Two free brushes overlap: the one standing lower is meant.
  ObjectBase* back = Put("Toothbrush", {-2.0f, -4.3f, 0.0f});
  ObjectBase* front = Put("Toothbrush", {-1.9f, -4.6f, 0.0f});
  EXPECT_EQ(PressedAt({-1.95f, -3.8f}), front);
  // A brush in a box, pressed where both are.
  ObjectBase* box = Put("Basket", {1.5f, -4.8f, 0.0f});
  ObjectBase* inBox = Put("Toothbrush", {1.6f, -4.7f, 0.0f});
  ASSERT_TRUE(box->SetChild(inBox, true, false));
  const struct {
    const char* name;
    bool prioritizeChildren;
    ObjectBase* picked;
  } cases[] = {
      {"the box", false, box},
      {"the brush, when the box prefers its children", true, inBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box->prioritizeChildren = c.prioritizeChildren;
    EXPECT_EQ(PressedAt({1.6f, -4.4f}), c.picked);
  }
  (void)back;
}

TEST_F(CheckObjectDragTest, AnObjectInsideALowerContainerIsInFrontOfAFreeOneBehindIt) {
  OpenPlayRoom();
  // The free brush's foot is lower than the boxed brush's, but the box stands lower still.
  const struct {
    const char* name;
    float boxY;
    bool boxedPicked;
  } cases[] = {
      {"box in front: its brush", -4.8f, true},
      {"box behind: the free brush", -4.4f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase* free = Put("Toothbrush", {1.4f, -4.5f, 0.0f});
    ObjectBase* box = Put("Basket", {1.5f, c.boxY, 0.0f});
    ObjectBase* boxed = Put("Toothbrush", {1.6f, c.boxY + 0.6f, 0.0f});
    ASSERT_TRUE(box->SetChild(boxed, true, false));
    // Above the box, where both brushes are.
    EXPECT_EQ(PressedAt({1.5f, -3.6f}), c.boxedPicked ? boxed : free);
    for (ObjectBase* o : {free, box}) engine::Destroy(&o->node());
    Frames(1);
  }
}

TEST_F(CheckObjectDragTest, ShallowTreesAndCollidersWithoutObjectsAreSafeToPick) {
  OpenPlayRoom();
  engine::Scene& scene = ActiveScene();
  const auto collider = [](engine::Node* node, glm::vec2 at) {
    node->SetPosition({at.x, at.y, 0.0f});
    auto* box = node->AddComponent<engine::BoxCollider2D>();
    box->SetTrigger(true);
    return static_cast<engine::Collider2D*>(box);
  };
  // A decoration (no world object) lowest of all, with a world object inside it.
  engine::Node* deco = scene.CreateNode("Deco");
  engine::Node* decoChild = deco->CreateChild("Ornament");
  decoChild->AddComponent<ObjectBase>();
  engine::Collider2D* decoHit = collider(deco, {0.0f, -4.9f});
  engine::Collider2D* ornamentHit = collider(decoChild, {0.0f, -4.8f});
  EXPECT_EQ(Touches().GetNearestCast({ornamentHit, decoHit}), deco) << "nothing prefers what is inside it";

  // An object nested four deep with only three nodes above it, lower than a free one.
  engine::Node* free = scene.CreateNode("Free");
  free->AddComponent<ObjectBase>();
  engine::Node* top = scene.CreateNode("Top");
  top->SetPosition({3.0f, -4.6f, 0.0f});
  top->AddComponent<ObjectBase>();
  engine::Node* middle = top->CreateChild("Middle");
  middle->AddComponent<ObjectBase>();
  engine::Node* lower = middle->CreateChild("Lower");
  lower->AddComponent<ObjectBase>();
  engine::Node* deep = lower->CreateChild("Deep");
  deep->AddComponent<ObjectBase>();
  engine::Collider2D* freeHit = collider(free, {3.0f, -4.0f});
  engine::Collider2D* deepHit = collider(deep, {3.0f, -3.9f});
  EXPECT_EQ(Touches().GetNearestCast({freeHit, deepHit}), deep) << "compared through the highest node there is";
  EXPECT_EQ(Touches().GetNearestCast({}), nullptr);
}

TEST_F(CheckObjectDragTest, AReleaseAfterThePressedObjectWentIsHarmless) {
  OpenPlayRoom();
  auto* radio = dynamic_cast<TestLamp*>(Put("Radio", {-2.0f, -4.6f, 0.0f}));
  Press({-2.0f, -4.4f});
  ASSERT_EQ(Touches().cacheObjectBase.Get(), radio);
  const std::string guid = radio->GuidObject();
  // Eaten, sent away, burst: it goes at the end of the frame in which the finger lifts.
  engine::Destroy(&radio->node());
  Release();
  ASSERT_EQ(Live(guid), nullptr);
  EXPECT_FALSE(Store().dictObjectData.Find(guid)->isOn) << "a tap on what is going switches nothing";
  EXPECT_FALSE(Touches().cacheObjectBase);
  // The controller goes on as before.
  const float before = CameraX();
  DragOnScreen({0.0f, 2.0f}, -1.0f);
  EXPECT_NEAR(CameraX(), before + 1.0f, 0.01f);
}

TEST_F(CheckObjectDragTest, TheCameraFollowsAFingerOnEmptySpaceWithinTheRoom) {
  OpenPlayRoom();
  const float half = Camera().HalfWidth();
  const struct {
    const char* name;
    float startX;
    float fingerMoves;
    float expectedX;
  } cases[] = {
      {"the point under the finger stays under it", 0.0f, -3.0f, 3.0f},
      {"no further than the right edge", 40.0f, -6.0f, 50.0f - half},
      {"no further than the left edge", -10.0f, 6.0f, -20.0f + half},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutCameraAt(c.startX);
    Frames(1);
    // Empty sky above the room.
    DragOnScreen({c.startX + (c.fingerMoves < 0 ? 3.0f : -3.0f), 3.0f}, c.fingerMoves);
    EXPECT_NEAR(CameraX(), c.expectedX, 0.01f);
    EXPECT_EQ(Camera().node().Position().y, 0.0f);
    EXPECT_EQ(Camera().node().Position().z, -20.0f);
  }
}

TEST_F(CheckObjectDragTest, HoldingSomethingNearTheEdgeScrollsTheRoom) {
  OpenPlayRoom();
  CheckObjectDrag& touches = Touches();
  EXPECT_NEAR(touches.borderThresholdLR, Camera().HalfWidth() - 1.0f, 1e-4f);
  ObjectBase* brush = Put("Toothbrush", {-2.0f, -4.6f, 0.0f});
  Press({-2.0f, -4.3f});
  // Carried to within a unit of the right edge of the view, and held there.
  ASSERT_TRUE(Script().MoveTo(0, {8.3f, -2.0f}, 0.2, engine::InputSpace::World).ok());
  PlayTouches();
  ASSERT_TRUE(brush->dragAndDrop->IsDragging());
  const float before = CameraX();
  Advance(0.5);
  EXPECT_NEAR(CameraX() - before, touches.cameraSpeed * 0.5f, touches.cameraSpeed / 30.0f);
  // Back in the middle of the view, the room stands still.
  ASSERT_TRUE(Script().MoveTo(0, {CameraX(), -2.0f}, 0.0, engine::InputSpace::World).ok());
  PlayTouches();
  const float held = CameraX();
  Advance(0.3);
  EXPECT_FLOAT_EQ(CameraX(), held);
  Release();
  UntilSettled(*brush);
}

}  // namespace

namespace {

TEST_F(CheckObjectDragTest, AResizedWindowKeepsTheViewInsideTheRoom) {
  // The test room spans x -20 to 50. Made wider, the window shows more of it at once; the camera
  // that stood at the right edge must come back in, and panning keeps it in.
  OpenPlayRoom();
  PutCameraAt(45.0f);
  Frames(1);
  for (const glm::ivec2 screen : {glm::ivec2(1280, 400), glm::ivec2(2520, 1080), glm::ivec2(960, 720)}) {
    SCOPED_TRACE(screen.x);
    Eng().Module<engine::Cameras>().SetScreenSize(screen.x, screen.y);
    Frames(1);
    const float half = Camera().HalfWidth();
    EXPECT_LE(CameraX() + half, 50.0f + 1e-3f) << "no view past the right edge";
    EXPECT_GE(CameraX() - half, -20.0f - 1e-3f) << "nor past the left one";
    DragOnScreen({CameraX() - 3.0f, 3.0f}, -8.0f);
    EXPECT_LE(CameraX() + Camera().HalfWidth(), 50.0f + 1e-3f);
  }
}

}  // namespace
