/*
 * Exercises how one object comes to hang in another and how it leaves again: reserving a fixed
 * position, the hop onto it, clipping by a mask, placement by the interaction table, being picked
 * up and being thrown out. Tests open the play room, put objects into it and then let time pass,
 * because attaching changes the record and the slot list at once while the landing comes later.
 * Outcomes are read from the nodes, the container's list of taken slots and the saved records,
 * which have to agree. Counters on TestContainer and TestChild show how often each side was told.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using interactiontest::InteractionFixture;
using interactiontest::TestChild;
using interactiontest::TestContainer;

class ObjectBaseAttachmentTest : public InteractionFixture {
 protected:
  // The result of Find is dereferenced unchecked, so the object must have a record. What comes
  // back refers to the stored record rather than a copy; a test that compares before and after has
  // to copy it first.
  const ObjectData& RecordOf(const ObjectBase& object) { return *Store().dictObjectData.Find(object.GuidObject()); }
};

TEST_F(ObjectBaseAttachmentTest, TheNearestFreeFixedPositionIsReserved) {
  OpenPlayRoom();
  // Slots at x -0.6, 0 and 0.6, y -2.3.
  ObjectBase* shelf = Put("Bookshelves", {0.0f, -3.5f, 0.0f});
  // The query point gets the slots' own z, so the distances worked out in the table below come
  // from x and y alone.
  const float slotZ = shelf->GetPositionFixed(0).z;
  // From x 0.5 the slots are 1.1, 0.5 and 0.1 away, so slot 2 wins. From -0.3 slots 0 and 1 are
  // both 0.3 away and the higher index wins. With slot 1 taken, slots 0 and 2 tie at 0.6 and again
  // the later one is given. From 11.0 even slot 2 is 10.4 away, past the limit, which leaves slot
  // 0 as the fallback if it is free; from 10.6 it is exactly 10 away and still qualifies.
  const struct {
    const char* name;
    std::vector<std::int32_t> inUse;
    glm::vec2 at;
    int reserved;
  } cases[] = {
      {"the nearest", {}, {0.5f, -2.3f}, 2},
      {"of two as near, the later one", {}, {-0.3f, -2.3f}, 1},
      {"the nearest that is free", {1}, {0.0f, -2.3f}, 2},
      {"all more than 10 away: slot 0", {}, {11.0f, -2.3f}, 0},
      {"all more than 10 away and slot 0 taken: none", {0}, {11.0f, -2.3f}, -1},
      {"exactly 10 away counts", {}, {10.6f, -2.3f}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lookup also reserves what it finds, and all cases share one shelf, so the list is set
    // afresh or an earlier reservation would leak into the next case.
    shelf->listIndexFixedPosition = c.inUse;
    EXPECT_EQ(shelf->GetIndexNearestPosFixed({c.at.x, c.at.y, slotZ}), c.reserved);
    std::vector<std::int32_t> expected = c.inUse;
    // A reservation is appended behind the slots already in use; an answer of -1 must leave the
    // list as it was.
    if (c.reserved >= 0) expected.push_back(c.reserved);
    EXPECT_EQ(shelf->ListIndexFixedPosition(), expected) << "reserved, and nothing else";
  }
  // A container without fixed positions has no slot 0 to give either.
  ObjectBase* box = Put("Basket", {2.0f, -4.2f, 0.0f});
  EXPECT_EQ(box->GetIndexNearestPosFixed(box->node().Position()), -1);
  EXPECT_TRUE(box->ListIndexFixedPosition().empty());
}

TEST_F(ObjectBaseAttachmentTest, SnappingOntoASlotRecordsTheParentBeforeTheSlotAndHopsThere) {
  OpenPlayRoom();
  auto* shelf = dynamic_cast<TestContainer*>(Put("Bookshelves", {0.0f, -3.5f, 0.0f}));
  auto* pillow = dynamic_cast<TestChild*>(Put("Pillow1", {3.0f, -4.6f, 0.0f}));
  pillow->offsetFixedPosition = {0.0f, 0.1f, 0.0f};
  pillow->AttachToFixedPosition(shelf, -1);
  EXPECT_EQ(pillow->parentCache.Get(), nullptr) << "-1 does nothing";

  // Parent, slot and flag are checked with no time passed in between: the record has to be
  // complete while the pillow is still in the air, because a save during the hop would otherwise
  // pair a slot with no parent.
  pillow->AttachToFixedPosition(shelf, 2);
  // Whatever is saved from now on names the parent with the slot.
  const ObjectData& record = RecordOf(*pillow);
  EXPECT_EQ(record.guidParent, shelf->GuidObject());
  EXPECT_EQ(record.indexPosFixed, 2);
  EXPECT_TRUE(record.fixedWithInteractOther);
  EXPECT_EQ(shelf->ListIndexFixedPosition(), std::vector<std::int32_t>{2});
  EXPECT_EQ(pillow->node().Parent(), shelf->GetTransformContainChild());
  EXPECT_EQ(shelf->added, 0) << "told when the hop ends";

  // Long enough for the hop to end, which is when both sides are told and the sorting order and
  // resting height are settled.
  Advance(0.8);
  // The child's own offset is added to the slot, so with 0.1 in y the pillow comes to rest a
  // little above the slot itself.
  const glm::vec3 target = shelf->GetPositionFixed(2) + pillow->offsetFixedPosition;
  EXPECT_NEAR(pillow->node().Position().x, target.x, 1e-5f);
  EXPECT_NEAR(pillow->node().Position().y, target.y, 1e-5f);
  EXPECT_EQ(shelf->added, 1);
  EXPECT_EQ(pillow->becameChild, 1);
  EXPECT_EQ(pillow->sortingGroup->SortingOrder(), ObjectBase::LayerOrderFromHeight(pillow->node().LocalPosition().y));
  EXPECT_FLOAT_EQ(RecordOf(*pillow).localPosY, pillow->node().LocalPosition().y) << "saved where it landed";
}

TEST_F(ObjectBaseAttachmentTest, AHopOntoASlotLandsOnItEvenIfTheShelfMovesOrGrowsMeanwhile) {
  OpenPlayRoom();
  auto* shelf = dynamic_cast<TestContainer*>(Put("Bookshelves", {0.0f, -3.5f, 0.0f}));
  auto* pillow = dynamic_cast<TestChild*>(Put("Pillow1", {3.0f, -4.6f, 0.0f}));
  pillow->AttachToFixedPosition(shelf, 1);
  Advance(0.1);
  // Mid-hop the shelf is pressed (it grows) and pushed along.
  shelf->node().SetLocalScale(glm::vec3(1.05f));
  shelf->node().SetPosition({1.5f, -3.5f, 0.0f});
  Advance(0.8);
  // The slot is read after the push, not before it. Slot 1 began at x 0 and has gone 1.5 to the
  // right with the shelf, so a hop that kept the world position it first aimed at would miss by
  // far more than the tolerance.
  const glm::vec3 slot = shelf->GetPositionFixed(1);
  EXPECT_NEAR(pillow->node().Position().x, slot.x, 1e-4f);
  EXPECT_NEAR(pillow->node().Position().y, slot.y, 1e-4f);
  EXPECT_EQ(shelf->added, 1);
}

TEST_F(ObjectBaseAttachmentTest, AHopOntoASlotEndsQuietlyWhenItsObjectsAreGoneOrPickedUp) {
  OpenPlayRoom();
  const struct {
    const char* name;
    bool parentGoes;
  } cases[] = {
      {"the shelf goes during the hop", true},
      {"the pillow is picked up during the hop", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* shelf = dynamic_cast<TestContainer*>(Put("Bookshelves", {0.0f, -3.5f, 0.0f}));
    auto* pillow = dynamic_cast<TestChild*>(Put("Pillow1", {3.0f, -4.6f, 0.0f}));
    pillow->AttachToFixedPosition(shelf, 1);
    Frames(3);
    if (c.parentGoes) {
      // Since the attach the pillow hangs below the shelf's node, and it would go with the shelf
      // if it were not taken out first; the counter read below needs it alive.
      pillow->node().SetParent(nullptr);  // it stays in the room
      engine::Destroy(&shelf->node());
      Advance(0.8);
      EXPECT_EQ(pillow->becameChild, 0);
    } else {
      Press(glm::vec2(pillow->node().Position()) + glm::vec2(0.0f, 0.2f));
      MoveTo(glm::vec2(-3.0f, 0.0f), 0.2);
      EXPECT_FALSE(Eng().Module<engine::Tweens>().IsTweening(&pillow->node())) << "its hop was stopped";
      // The finger stays down for longer than a whole hop takes. Had the hop kept running, its end
      // would have told both sides by now, so the zero counts below show that its ending never
      // ran.
      Advance(0.8);
      EXPECT_TRUE(pillow->dragAndDrop->IsDragging()) << "still in the finger";
      EXPECT_EQ(pillow->parentCache.Get(), nullptr);
      EXPECT_EQ(pillow->becameChild, 0);
      EXPECT_EQ(shelf->added, 0);
      EXPECT_TRUE(shelf->ListIndexFixedPosition().empty()) << "its slot is free again";
      Release();
      UntilSettled(*pillow);
      // The other branch has destroyed its shelf already, so the shelf is removed here and the
      // pillow, common to both, after the branches.
      engine::Destroy(&shelf->node());
    }
    engine::Destroy(&pillow->node());
    Frames(1);
  }
}

TEST_F(ObjectBaseAttachmentTest, PickingUpAChildFromASlotFreesTheSlot) {
  OpenPlayRoom();
  auto* shelf = dynamic_cast<TestContainer*>(Put("Bookshelves", {0.0f, -3.5f, 0.0f}));
  ObjectBase* book = Put("Book", {3.0f, -4.6f, 0.0f});
  ObjectBase* other = Put("Book", {4.0f, -4.6f, 0.0f});
  book->AttachToFixedPosition(shelf, 2);
  other->AttachToFixedPosition(shelf, 0);
  Advance(0.8);
  // Slots are listed in the order they were taken, not sorted: the book took 2 before the other
  // took 0.
  ASSERT_EQ(shelf->ListIndexFixedPosition(), (std::vector<std::int32_t>{2, 0}));

  const glm::vec2 at(book->node().Position());
  Press(at + glm::vec2(0.0f, 0.3f));
  MoveTo(at + glm::vec2(2.0f, 0.3f), 0.2);
  ASSERT_TRUE(book->dragAndDrop->IsDragging());
  // Checked while the book is still held: giving up the slot, telling the shelf and clearing the
  // record belong to the pick-up and do not wait for the release. The neighbour's slot 0 must
  // survive.
  EXPECT_EQ(shelf->ListIndexFixedPosition(), std::vector<std::int32_t>{0});
  EXPECT_EQ(shelf->removed, 1);
  EXPECT_EQ(book->IndexFixedPosition(), -1);
  EXPECT_FALSE(book->IsFixedWithInteractOther());
  const ObjectData& record = RecordOf(*book);
  EXPECT_EQ(record.indexPosFixed, -1);
  EXPECT_FALSE(record.fixedWithInteractOther);
  EXPECT_EQ(record.guidParent, "");
  EXPECT_EQ(book->node().Parent(), nullptr);
  EXPECT_EQ(book->sortingGroup->SortingOrder(), 1000) << "carried in front of everything";
  Release();
  UntilSettled(*book);
}

TEST_F(ObjectBaseAttachmentTest, AContainerWithAMaskClipsWhatIsDroppedIntoItUntilItIsPickedUp) {
  OpenPlayRoom();
  ObjectBase* box = Put("Basket", {1.5f, -4.2f, 0.0f});
  box->isHaveMask = true;
  auto* boxSprite = box->node().CreateChild("Sprite")->AddComponent<engine::SpriteRenderer>();
  ObjectBase* brush = Put("Toothbrush", {1.5f, -3.9f, 0.0f});
  auto* sprite = brush->node().CreateChild("Sprite")->AddComponent<engine::SpriteRenderer>();
  auto* figure = brush->node().CreateChild("Figure")->AddComponent<engine::SkeletonAnimation>();
  // The sprite and the skeleton are attached beforehand, as both must be clipped as soon as this
  // returns, with no frame in between. The box's own sprite shares the node tree but must stay
  // unclipped.
  ASSERT_TRUE(box->SetChild(brush, true, false));
  EXPECT_EQ(sprite->MaskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_EQ(figure->MaskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_EQ(boxSprite->MaskInteraction(), engine::SpriteMaskInteraction::None) << "only what is inside it";

  Press({1.5f, -3.3f});
  MoveTo({-1.0f, -2.0f}, 0.2);
  ASSERT_TRUE(brush->dragAndDrop->IsDragging());
  EXPECT_EQ(sprite->MaskInteraction(), engine::SpriteMaskInteraction::None);
  EXPECT_EQ(figure->MaskInteraction(), engine::SpriteMaskInteraction::None);
  Release();
  UntilSettled(*brush);
}

TEST_F(ObjectBaseAttachmentTest, TakingOutTheFirstChild) {
  OpenPlayRoom();
  auto* shelf = dynamic_cast<TestContainer*>(Put("Bookshelves", {0.0f, -3.5f, 0.0f}));
  // A copy, because a reference would compare the record with itself and could never show a
  // change.
  const ObjectData before = RecordOf(*shelf);
  EXPECT_EQ(shelf->DropItemInside(false), nullptr) << "nothing inside";
  EXPECT_EQ(RecordOf(*shelf), before);
  EXPECT_EQ(shelf->removed, 0);

  ObjectBase* book = Put("Book", {3.0f, -4.6f, 0.0f});
  book->AttachToFixedPosition(shelf, 1);
  Advance(0.8);
  EXPECT_EQ(shelf->DropItemInside(true), book);
  EXPECT_TRUE(shelf->ListIndexFixedPosition().empty()) << "the slot it sat on is free";
  // This differs from picking a child up by finger, where the shelf's removed counter goes to 1.
  EXPECT_EQ(shelf->removed, 0) << "the container is not told";
  EXPECT_EQ(book->parentCache.Get(), nullptr);
  EXPECT_FALSE(RecordOf(*book).fixedWithInteractOther);
  EXPECT_EQ(RecordOf(*book).indexPosFixed, -1);
  EXPECT_EQ(book->sortingGroup->SortingOrder(), 1000) << "thrown out in front of everything";
  UntilSettled(*book);
  EXPECT_LE(book->node().Position().y, -3.5f) << "it came down on the floor";
}

TEST_F(ObjectBaseAttachmentTest, ARestoredChildIsPlacedAsTheTableSays) {
  // Written before the room opens, since the room reads its table then. Event 1 means a fixed
  // position and event 2 the surface, so the same pillow is placed differently depending on its
  // host.
  assets.Write("Data/InteractWithOther.json", R"({"listInteractWithOther": [
      {"objID": 101, "listObjectIDInteract": [217], "eventInteract": 1},
      {"objID": 6, "listObjectIDInteract": [217], "eventInteract": 2}]})");
  OpenPlayRoom();
  // The pillow starts at x 0.7, which is 1.3, 0.7 and 0.1 from slots 0, 1 and 2. A saved slot 7
  // therefore falls back to slot 2, and when slot 2 is taken the nearest free one is slot 1.
  const struct {
    const char* name;
    const char* host;
    std::int32_t savedSlot;
    std::vector<std::int32_t> taken;
    int slot;      // where it ends, -1: none
    bool surface;  // placed itself on the surface
    const char* answer;
  } cases[] = {
      {"onto its saved slot", "Bookshelves", 1, {}, 1, false, "EventInteract:FixedPosition"},
      {"a saved slot that does not exist: the nearest", "Bookshelves", 7, {}, 2, false, "EventInteract:FixedPosition"},
      {"a saved slot someone took: the nearest free one",
       "Bookshelves",
       2,
       {2},
       1,
       false,
       "EventInteract:FixedPosition"},
      {"onto the surface", "Basket", -1, {}, -1, true, "EventInteract:InteractSurfacePosition"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* host = dynamic_cast<TestContainer*>(Put(c.host, {0.0f, -3.5f, 0.0f}));
    auto* pillow = dynamic_cast<TestChild*>(Put("Pillow1", {0.7f, -2.3f, 0.0f}));
    host->listIndexFixedPosition = c.taken;
    // Set before SetChild, which has to find the saved slot on the child in order to prefer it
    // over the nearest one.
    pillow->indexFixedPosition = c.savedSlot;
    // One capture for each case, opened before the call, so that an answer logged for an earlier
    // host cannot satisfy this one.
    engine::LogCapture log;
    ASSERT_TRUE(host->SetChild(pillow, false, true));
    EXPECT_TRUE(log.Contains(c.answer));
    Advance(0.8);
    EXPECT_EQ(pillow->parentCache.Get(), host);
    EXPECT_EQ(pillow->node().Parent(), host->GetTransformContainChild());
    EXPECT_EQ(pillow->IndexFixedPosition(), c.slot);
    if (c.slot >= 0) {
      EXPECT_NEAR(pillow->node().Position().x, host->GetPositionFixed(c.slot).x, 1e-5f);
      // The new slot goes behind those already taken: with 2 in use, the list ends as 2, 1.
      EXPECT_EQ(host->ListIndexFixedPosition().back(), c.slot);
    }
    EXPECT_EQ(pillow->surfaces, c.surface ? 1 : 0);
    EXPECT_EQ(log.Contains("InteractSurfacePosition:Child:Pillow1"), c.surface);
    EXPECT_GE(host->added, 1);
    // The pillow is a child of the host by now and goes with it, so it needs no Destroy of its
    // own.
    engine::Destroy(&host->node());
    Frames(1);
  }
  // A pair the table does not know: the host is told, nothing more.
  auto* box = dynamic_cast<TestContainer*>(Put("Basket", {0.0f, -4.2f, 0.0f}));
  ObjectBase* book = Put("Book", {0.0f, -4.0f, 0.0f});
  engine::LogCapture log;
  // NotInteractive does not turn the child away: SetChild still succeeds, the book hangs in the
  // box and the box is told once, but no slot is given.
  ASSERT_TRUE(box->SetChild(book, false, true));
  EXPECT_TRUE(log.Contains("EventInteract:NotInteractive"));
  EXPECT_EQ(box->added, 1);
  EXPECT_EQ(book->IndexFixedPosition(), -1);
  EXPECT_EQ(book->node().Parent(), box->GetTransformContainChild());
}

}  // namespace
