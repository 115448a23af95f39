// Faults the touch monkey found in the first house, each kept here on the small test room.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using interactiontest::InteractionFixture;

class MonkeyFindingsTest : public InteractionFixture {};

// The test room's edges: minPosX -20 and maxPosX 50, the floor band spanning both.
constexpr float kLeftEdge = -20.0f;
constexpr float kRightEdge = 50.0f;

TEST_F(MonkeyFindingsTest, AFingerPastTheRoomsEdgeLeavesTheObjectInsideIt) {
  // Let go out there, the object used to land beyond the edge, where no camera position shows it.
  const struct {
    const char* name;
    float startX;
    glm::vec2 to;
    engine::InputSpace space;
  } cases[] = {
      {"past the left edge", -12.0f, {-28.0f, -4.0f}, engine::InputSpace::World},
      {"past the right edge", 43.0f, {58.0f, -4.0f}, engine::InputSpace::World},
      {"off the left of the screen", -12.0f, {-500.0f, 200.0f}, engine::InputSpace::Screen},
      {"off the right of the screen", 43.0f, {1900.0f, 200.0f}, engine::InputSpace::Screen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager& store = OpenPlayRoom();
    // The camera looks at the edge the finger goes past.
    engine::Camera& camera = *store.RoomCamera();
    camera.node().SetPosition({c.startX < 0.0f ? -11.0f : 41.0f, 0.0f, -20.0f});
    ObjectBase* brush = Put("Toothbrush", {c.startX, -4.4f, 0.0f});
    const glm::vec2 on(c.startX, -4.0f);
    ASSERT_TRUE(Script().Press(0, on).ok());
    ASSERT_TRUE(Script().Hold(0, 0.05).ok());
    ASSERT_TRUE(Script().MoveTo(0, c.to, 0.6, c.space).ok());
    ASSERT_TRUE(Script().Hold(0, 0.5).ok());
    ASSERT_TRUE(Script().Release(0).ok());
    PlayTouches();
    UntilSettled(*brush);

    const DragAndDrop2D& drag = *brush->dragAndDrop;
    EXPECT_GE(drag.GetPosLeft(), kLeftEdge - 1e-4f);
    EXPECT_GE(drag.GetPosRight(), kLeftEdge - 1e-4f);
    EXPECT_LE(drag.GetPosLeft(), kRightEdge + 1e-4f);
    EXPECT_LE(drag.GetPosRight(), kRightEdge + 1e-4f);
    // Both feet over the floor: it stands there, and is saved there.
    EXPECT_GT(brush->node().Position().y, -5.1f);
    const ObjectData* record = store.dictObjectData.Find(brush->GuidObject());
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->localPosX, brush->node().LocalPosition().x);
    LeaveRoom();
  }
}

TEST_F(MonkeyFindingsTest, TheReleaseCheckLooksWhereTheFingerLetGo) {
  // Within the check's tenth of a second the primary pointer may already be somewhere else; the
  // object used to hop across the room into the basket under it.
  const struct {
    const char* name;
    bool secondFinger;  // else the same finger presses again at once
  } cases[] = {
      {"a new press on the basket right after letting go", false},
      {"a second finger resting on the basket", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPlayRoom();
    ObjectBase* basket = Put("Basket", {4.0f, -4.6f, 0.0f});
    ObjectBase* brush = Put("Toothbrush", {-2.0f, -4.6f, 0.0f});
    const glm::vec2 onBasket(4.0f, -4.3f);
    if (c.secondFinger) {
      ASSERT_TRUE(Script().Press(1, onBasket).ok());
    }
    ASSERT_TRUE(Script().Drag({-2.0f, -4.2f}, {-2.0f, -3.0f}, 0.3).ok());
    if (!c.secondFinger) {
      ASSERT_TRUE(Script().Press(0, onBasket).ok());
    }
    PlayTouches();
    UntilSettled(*brush);

    EXPECT_EQ(brush->ParentGuidFromNodes(), "");
    EXPECT_EQ(basket->GetNumberChild(), 0);
    EXPECT_NEAR(brush->node().Position().x, -2.0f, 0.5f);
    ASSERT_TRUE(Script().Release(c.secondFinger ? 1 : 0).ok());
    PlayTouches();
    LeaveRoom();
  }
}

TEST_F(MonkeyFindingsTest, AShelfPickedUpWhileABookHopsOntoItTakesTheBookAlong) {
  // The hop onto a fixed position aims at where the position was; carried off meanwhile, the shelf
  // used to leave the book hanging in the air where the place had been.
  OpenPlayRoom();
  ObjectBase* shelves = Put("Bookshelves", {0.0f, -4.6f, 0.0f});
  ObjectBase* book = Put("Book", {4.0f, -4.6f, 0.0f});
  // Let go over the shelf's body, then the shelf is taken by its foot two frames later.
  ASSERT_TRUE(Script().Drag({4.0f, -4.3f}, {0.0f, -3.0f}, 0.3).ok());
  ASSERT_TRUE(Script().Hold(0, 2.0 / 60.0).ok());
  ASSERT_TRUE(Script().Drag({0.8f, -4.4f}, {4.8f, -4.4f}, 0.3).ok());
  PlayTouches();
  UntilSettled(*shelves);
  UntilSettled(*book);

  ASSERT_EQ(book->ParentGuidFromNodes(), shelves->GuidObject());
  ASSERT_TRUE(book->isFixedWithInteractOther);
  const int slot = book->indexFixedPosition;
  ASSERT_GE(slot, 0);
  const glm::vec3 place = shelves->GetPositionFixed(slot) + book->offsetFixedPosition;
  EXPECT_NEAR(book->node().Position().x, place.x, 1e-3f);
  EXPECT_NEAR(book->node().Position().y, place.y, 1e-3f);
  EXPECT_GT(shelves->node().Position().x, 2.0f) << "the shelf was carried";
}

TEST_F(MonkeyFindingsTest, ABasketCarriedOffWhileSomethingHopsInTakesItInWhereTheBasketIsNow) {
  // The hop used to end where the basket had been and hang the brush into it from there, metres
  // away from the basket it now belonged to.
  OpenPlayRoom();
  ObjectBase* basket = Put("Basket", {0.0f, -4.6f, 0.0f});
  ObjectBase* brush = Put("Toothbrush", {4.0f, -4.6f, 0.0f});
  ASSERT_TRUE(Script().Drag({4.0f, -4.3f}, {0.0f, -4.1f}, 0.3).ok());
  ASSERT_TRUE(Script().Hold(0, 2.0 / 60.0).ok());
  ASSERT_TRUE(Script().Drag({0.4f, -4.45f}, {4.4f, -4.45f}, 0.3).ok());
  PlayTouches();
  UntilSettled(*basket);
  UntilSettled(*brush);

  ASSERT_EQ(brush->ParentGuidFromNodes(), basket->GuidObject());
  EXPECT_GT(basket->node().Position().x, 2.0f) << "the basket was carried";
  const DragAndDrop2D& box = *basket->dragAndDrop;
  EXPECT_GE(brush->dragAndDrop->GetPosLeft(), std::min(box.GetPosLeft(), box.GetPosRight()) - 1e-4f);
  EXPECT_LE(brush->dragAndDrop->GetPosRight(), std::max(box.GetPosLeft(), box.GetPosRight()) + 1e-4f);
}

TEST_F(MonkeyFindingsTest, AThingFallingPastTheRoomsEdgeComesToRestInsideIt) {
  // A character carried to the edge holds things out past it; let go of (a neighbour sent away,
  // a hand opening), they used to fall and rest out there, where no camera position shows them.
  enum class Fall { FreeDrop, FallIn, ThrownOutward };
  const struct {
    const char* name;
    float x;
    Fall fall;
  } cases[] = {
      {"let go free past the left edge", kLeftEdge - 0.4f, Fall::FreeDrop},
      {"falling in past the right edge", kRightEdge + 0.4f, Fall::FallIn},
      {"thrown outward past the left edge", kLeftEdge - 0.1f, Fall::ThrownOutward},
      {"thrown outward past the right edge", kRightEdge + 0.1f, Fall::ThrownOutward},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager& store = OpenPlayRoom();
    ObjectBase* brush = Put("Toothbrush", {c.x, -2.5f, 0.0f});
    DragAndDrop2D& drag = *brush->dragAndDrop;
    switch (c.fall) {
      case Fall::FreeDrop:
        drag.FreeDrop();
        break;
      case Fall::FallIn:
        drag.FirstSpawnNewObject();
        break;
      case Fall::ThrownOutward:
        drag.AddForceForObject(0.3f, glm::vec3(c.x < 0.0f ? -0.5f : 0.5f, 3.0f, 0.0f));
        break;
    }
    Frames(2);
    UntilSettled(*brush);

    EXPECT_GE(std::min(drag.GetPosLeft(), drag.GetPosRight()), kLeftEdge - 1e-4f);
    EXPECT_LE(std::max(drag.GetPosLeft(), drag.GetPosRight()), kRightEdge + 1e-4f);
    EXPECT_EQ(brush->ParentGuidFromNodes(), "");
    const ObjectData* record = store.dictObjectData.Find(brush->GuidObject());
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->localPosX, brush->node().LocalPosition().x) << "saved where it rests";
    LeaveRoom();
  }
}

}  // namespace
