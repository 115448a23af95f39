// A holder with fixed places (the bookshelves of the interaction fixture, three places for books)
// and a thing that falls onto it without being released over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

constexpr glm::vec3 kShelvesAt{-7.0f, -3.5f, 0.0f};

TEST_F(ObjectsFixture, AThingFallingOntoAHolderTakesAFreePlaceOrIsRefused) {
  OpenHouse();
  ObjectBase* shelves = PutAt("Bookshelves", kShelvesAt);
  UntilSettled(*shelves);
  const struct {
    const char* name;
    int placesTaken;  // before the book falls
    bool placed;
  } cases[] = {{"a free place", 0, true}, {"every place taken", 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = static_cast<int>(shelves->ListIndexFixedPosition().size()); i < c.placesTaken; ++i) {
      ObjectBase* book = PutAt("Book", kShelvesAt + glm::vec3(-0.6f + 0.6f * static_cast<float>(i), 1.3f, 0.0f));
      book->AttachToFixedPosition(shelves, i);
      Advance(0.8);
    }
    ASSERT_EQ(static_cast<int>(shelves->ListIndexFixedPosition().size()), c.placesTaken);
    // Falling in from above, as a thing given back by a bin does; never released over the shelves.
    ObjectBase* falling = PutAt("Book", kShelvesAt + glm::vec3(0.1f, 3.5f, 0.0f));
    falling->dragAndDrop->FirstSpawnNewObject();
    UntilSettled(*falling);
    Advance(0.8);
    if (c.placed) {
      EXPECT_EQ(falling->ParentGuidFromNodes(), shelves->GuidObject());
      EXPECT_GE(falling->IndexFixedPosition(), 0) << "on a place of its own, not loose at the rim";
      EXPECT_TRUE(falling->IsFixedWithInteractOther());
      // Taken off again, so the next row starts from the shelves as it set them.
      Drag(glm::vec2(falling->node().Position()) + glm::vec2(0, 0.3f), {-3.0f, -3.0f});
      UntilSettled(*falling);
    } else {
      EXPECT_EQ(falling->ParentGuidFromNodes(), "") << "refused: it lies where it landed";
      EXPECT_EQ(falling->IndexFixedPosition(), -1);
    }
  }
}

}  // namespace
}  // namespace objectstest
