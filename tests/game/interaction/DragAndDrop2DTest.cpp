/*
 * Plays scripted touches in an opened play room and checks how an object is carried, falls, comes
 * to rest and is taken or refused by containers. A typical test puts objects in the room, carries
 * one with Press, MoveTo and Release or with Drag, and runs frames until it has settled. It then
 * compares the node's position and parent with the saved record, which must tell the same story.
 * Objects can also enter a fall without a finger, through FirstSpawnNewObject or a throw, and the
 * container rules are asked directly through IsCanDrop and GetPosDrop. The room has to be open
 * before anything is put into it, and a destroyed object needs one more frame before the next case
 * starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "game/world/PhysicsLayers.h"
#include "game/world/WorldLinks.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using interactiontest::InteractionFixture;
using interactiontest::TestBodyPart;
using interactiontest::TestContainer;

class DragAndDrop2DTest : public InteractionFixture {
 protected:
  // FlipObject shows up as a rotation about y, so an angle other than zero there counts as turned.
  static bool Turned(const ObjectBase& object) { return object.node().LocalEulerAngles().y != 0.0f; }
  // Leaves out z, which for an object lying in the room only repeats its height.
  static glm::vec2 At(const ObjectBase& object) { return glm::vec2(object.node().Position()); }
};

// The two limits differ: turning right includes 0.05, turning back needs more than 0.05 to the
// left. Between them the object keeps the side it had, so a finger trembling around the object
// does not make it flicker.
TEST_F(DragAndDrop2DTest, ACarriedObjectTurnsOnlyOnceTheFingerLeadsByTheThreshold) {
  OpenPlayRoom();
  // The finger stays at x 0 (exactly 0 in the world, the middle of the view); the object is put
  // `lead` to the left of it just before the frame that decides.
  const struct {
    const char* name;
    // Finger x minus object x: positive when the finger is to the right of the object.
    float lead;
    // The starting side matters because a lead inside the limits changes nothing: -0.05 has to
    // leave a turned object turned, which an unturned one could not show.
    bool startsTurned;
    bool turned;
  } cases[] = {
      {"0.049 to the right: stays", 0.049f, false, false},
      {"0.05 to the right: turns right", 0.05f, false, true},
      {"0.05 to the right, already turned: stays turned", 0.05f, true, true},
      {"0.05 to the left: stays", -0.05f, true, true},
      {"0.051 to the left: turns back", -0.051f, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase* brush = Put("Toothbrush", {0.0f, -4.5f, 0.0f});
    Press({0.0f, -4.2f});
    MoveTo({0.0f, -3.0f}, 0.2);
    ASSERT_TRUE(brush->dragAndDrop->IsDragging());
    Frames(20);  // it has caught up with the finger
    // Compared exactly on purpose. With the finger at 0 and the object at -0.05 the difference is
    // 0.05 without rounding; at another x the rounding could push the boundary cases to either
    // side.
    ASSERT_EQ(Eng().Module<engine::Input>().TouchWorldPosition(0).x, 0.0f);
    brush->FlipObject(c.startsTurned);
    ASSERT_EQ(Turned(*brush), c.startsTurned);
    glm::vec3 p = brush->node().Position();
    p.x = -c.lead;
    // Moved only now and followed by a single frame, since a carried object closes in on the
    // finger and more frames would shrink the lead under test.
    brush->node().SetPosition(p);
    Frames(1);
    EXPECT_EQ(Turned(*brush), c.turned);
    Release();
    UntilSettled(*brush);
    engine::Destroy(&brush->node());
    // The destroyed brush goes at the end of a frame. Without this one it would still stand where
    // the next case puts and presses its own.
    Frames(1);
  }
}

// Two ways to come to rest. A slow object stops as soon as its feet reach the floor band, between
// -3.7 and -3.5; one that arrives fast goes on through the band down to cachePosYDrag, the height
// remembered from the pick-up.
TEST_F(DragAndDrop2DTest, AFastFallPassesTheFloorBandUntilThePickUpHeight) {
  OpenPlayRoom();
  const struct {
    const char* name;
    float releaseY;
    bool fast;
  } cases[] = {
      {"let go just above the floor band: rests at its top", -3.3f, false},
      {"let go high above it: falls on to where it was picked up", 2.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase* brush = Put("Toothbrush", {0.0f, -4.3f, 0.0f});
    Drag({0.0f, -4.0f}, {0.0f, c.releaseY});
    const DragAndDrop2D& drag = *brush->dragAndDrop;
    // The remembered height may lie up to 0.1 above the real one, so the landing checks below
    // measure from this field and not from -4.3.
    EXPECT_GE(drag.cachePosYDrag, -4.3f);
    EXPECT_LT(drag.cachePosYDrag, -4.2f) << "the pick-up height and at most 0.1 more";
    UntilSettled(*brush);
    const float y = At(*brush).y;
    if (c.fast) {
      // With a remembered height of -4.3 the brush may rest anywhere above -4.9 and up to -4.3:
      // the stop is noticed after a physics step, so it can overshoot but not stop short.
      EXPECT_LE(y, drag.cachePosYDrag);
      EXPECT_GT(y, drag.cachePosYDrag - 0.6f) << "one physics step of a fast fall at most";
    } else {
      EXPECT_LE(y, -3.5f);
      EXPECT_GT(y, -3.7f) << "where its feet reached the band";
    }
    EXPECT_EQ(brush->sortingGroup->SortingOrder(), 0) << "on the floor";
    // A resting object must be kinematic with no velocity left, or it would go on moving after its
    // place has been saved.
    EXPECT_EQ(drag.rig->BodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(drag.rig->Velocity(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(Store().dictObjectData.Find(brush->GuidObject())->localPosY, y) << "saved where it rests";
    // With the camera at z -20, a lower object is also the nearer one, so whatever stands further
    // down in the room is in front.
    EXPECT_FLOAT_EQ(brush->node().Position().z, brush->node().Position().y) << "its depth is its height";
    engine::Destroy(&brush->node());
    Frames(1);
  }
}

// The band starts at the higher of kLowestY and the view's lower edge plus 0.1, and is 0.1 high.
// With the camera at 0 the edge is at -5, giving -4.9; with the camera at -1 it would give -5.9,
// which is under kLowestY, so kLowestY decides.
TEST_F(DragAndDrop2DTest, BelowTheLowestHeightAnObjectHopsBackOntoTheBandAboveItWhollyInView) {
  OpenPlayRoom();
  engine::Node& camera = Find("Main Camera");
  // The rescue band is the one above the lowest height, or above the camera's lower edge (with
  // the room for a drawing that reaches a little below its feet) where that is higher.
  const struct {
    const char* name;
    float cameraY;
    float bandFrom;
  } cases[] = {
      {"the view's edge at -5: just above it", 0.0f, -4.9f},
      {"the view reaching lower than the lowest height: the lowest height", -1.0f, DragAndDrop2D::kLowestY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camera.SetPosition(glm::vec3(0.0f, c.cameraY, -20.0f));
    for (const float x : {-3.0f, -2.0f, 0.0f, 2.0f}) {
      SCOPED_TRACE(x);
      ObjectBase* brush = Put("Toothbrush", {x, -6.0f, 0.0f});
      brush->dragAndDrop->FirstSpawnNewObject();
      // Already below the lowest height, it is caught at once: within one physics step of falling,
      // never somewhere further down first.
      const float lowest = UntilSettled(*brush);
      EXPECT_GT(lowest, -6.2f);
      const glm::vec2 p = At(*brush);
      // The rescue moves the object in height only; x must come out as it went in.
      EXPECT_FLOAT_EQ(p.x, x);
      EXPECT_GE(p.y, c.bandFrom - 1e-5f);
      EXPECT_LT(p.y, c.bandFrom + 0.1f);
      EXPECT_FALSE(brush->dragAndDrop->IsDropping());
      EXPECT_EQ(brush->sortingGroup->SortingOrder(), 0);
      // The place after the hop is the one kept, not the one below the room where it began.
      EXPECT_FLOAT_EQ(Store().dictObjectData.Find(brush->GuidObject())->localPosY, p.y);
      engine::Destroy(&brush->node());
      Frames(1);
    }
  }
}

// What a child sees and hears of a carry: the thing rides its offset above the finger over a soft
// shadow, and a thing let go of sounds once when it lands; things that fall in by themselves
// (spawned, restored) are silent.
TEST_F(DragAndDrop2DTest, ACarriedThingRidesAboveTheFingerOverAShadowAndLandsWithOneSound) {
  OpenPlayRoom();
  int drops = 0;
  // Counts each call of the sound hook, so a landing reported twice shows as a number and not just
  // as a sound having played.
  WorldLinks::Of(Eng()).playDropSound = [&drops] { ++drops; };
  const glm::vec3 lift(0.0f, 0.6f, 0.0f);
  const auto shadowOf = [](ObjectBase& object) { return object.node().Find("CarryShadow"); };

  ObjectBase* brush = Put("Toothbrush", {0.0f, -4.5f, 0.0f});
  brush->dragAndDrop->offset = lift;
  EXPECT_EQ(shadowOf(*brush), nullptr) << "no shadow before the first carry";
  Press({0.0f, -4.2f});
  MoveTo({1.0f, -2.0f}, 0.2);
  Frames(20);
  ASSERT_TRUE(brush->dragAndDrop->IsDragging());
  // The finger is read back from the input and the lift is added to it: with the finger at (1, -2)
  // the brush hangs at (1, -1.4).
  const glm::vec3 finger(Eng().Module<engine::Input>().TouchWorldPosition(0), 0.0f);
  EXPECT_NEAR(brush->node().Position().x, finger.x + lift.x, 1e-3f);
  EXPECT_NEAR(brush->node().Position().y, finger.y + lift.y, 1e-3f);
  // The node is made by the first carry and afterwards only hidden and shown. This pointer is kept
  // to the end of the second carry to prove that the same node comes back.
  engine::Node* shadow = shadowOf(*brush);
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->ActiveInHierarchy());
  EXPECT_LT(shadow->Position().y, brush->node().Position().y) << "under its feet";
  EXPECT_EQ(drops, 0);

  Release();
  Frames(1);
  EXPECT_FALSE(shadow->ActiveInHierarchy()) << "the shadow goes with the finger";
  UntilSettled(*brush);
  EXPECT_EQ(drops, 1);
  // Goes on well after the landing, because a sound tied to lying on the floor instead of to the
  // moment of landing would be counted again here.
  Frames(30);
  EXPECT_EQ(drops, 1) << "once per drop";

  // Carried again and let go over the table: it goes onto it, with one sound.
  Press(glm::vec2(brush->node().Position()) + glm::vec2(0.0f, 0.2f));
  // The lift of 0.6 is still set, so a finger at -2.8 holds the brush at -2.2, the height of the
  // table's surface.
  MoveTo({-5.0f, -2.8f}, 0.2);
  Frames(20);
  ASSERT_TRUE(brush->dragAndDrop->IsDragging());
  EXPECT_TRUE(shadow->ActiveInHierarchy()) << "the same shadow, shown again";
  Release();
  UntilSettled(*brush);
  EXPECT_EQ(brush->parentCache.Get(), ObjectAt("Table"));
  EXPECT_EQ(drops, 2);

  ObjectBase* book = Put("Book", {-1.0f, 0.0f, 0.0f});
  book->dragAndDrop->FirstSpawnNewObject();
  UntilSettled(*book);
  EXPECT_EQ(drops, 2) << "a thing falling in by itself is silent";
}

// The same drop is made twice, with only the cupboard's state changed. While closed, its blocking
// area makes the object pass the shelf; once open, the object is caught on the way down and
// becomes a child of the cupboard's inside.
TEST_F(DragAndDrop2DTest, AClosedCupboardLetsThingsFallPastAnOpenOneKeepsThem) {
  OpenPlayRoom();
  ObjectBase* inside = ObjectAt("Cupboard/Inside");
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "closed");
    inside->SetIsOn(open);
    ObjectBase* brush = Put("Toothbrush", {3.0f, -4.6f, 0.0f});
    // The release-time check logs "Parrent:" when it finds a container. A brush on the shelf
    // without that line was therefore caught by the fall.
    engine::LogCapture log;
    // Let go inside the cupboard with the finger on its shelf: the blocking area decides, not
    // the finger.
    Drag({3.0f, -4.3f}, {5.0f, -2.1f});
    UntilSettled(*brush);
    EXPECT_FALSE(log.Contains("Parrent:")) << "the release-time check does not run over a blocking area";
    if (open) {
      EXPECT_EQ(brush->parentCache.Get(), inside);
      EXPECT_EQ(brush->node().Parent(), inside->GetTransformContainChild());
      EXPECT_GT(At(*brush).y, -2.2f);
      EXPECT_LE(At(*brush).y, -2.0f) << "on the shelf";
      EXPECT_EQ(Store().dictObjectData.Find(brush->GuidObject())->guidParent, interactiontest::kInsideGuid);
    } else {
      EXPECT_EQ(brush->parentCache.Get(), nullptr);
      EXPECT_LE(At(*brush).y, -3.5f) << "on the floor in front of it";
      EXPECT_GE(At(*brush).y, -5.3f);
    }
  }
}

TEST_F(DragAndDrop2DTest, ABlockingAreaWithoutAnOwnerCountsAsClosed) {
  OpenPlayRoom();
  // A shutter over the table's surface that belongs to nothing.
  engine::Node* shutter = Find("Table").CreateChild("Shutter");
  shutter->SetLayer(PhysicsLayers::kBlock);
  // Local to the table, so the area hangs 1.3 above the table's own position and the finger passes
  // over it on the way to the table.
  shutter->SetLocalPosition({0.0f, 1.3f, 0.0f});
  shutter->AddComponent<engine::BoxCollider2D>()->SetTrigger(true);
  // Opened so that the drag crosses an open area before the shutter. Without that, the false
  // expected of isOn at the end could be merely the value it started with.
  ObjectAt("Cupboard/Inside")->SetIsOn(true);

  ObjectBase* brush = Put("Toothbrush", {-2.0f, -4.6f, 0.0f});
  Press({-2.0f, -4.3f});
  // Over the open cupboard first, then over the shutter, and let go above the table.
  MoveTo({5.0f, -1.4f}, 0.4);
  Frames(10);
  MoveTo({-5.0f, -1.9f}, 0.5);
  Frames(10);
  Release();
  UntilSettled(*brush);
  EXPECT_FALSE(brush->dragAndDrop->isOn);
  EXPECT_EQ(brush->parentCache.Get(), nullptr) << "it fell past the table";
  EXPECT_LE(At(*brush).y, -3.5f);
}

// The brush goes first to prove that a drop at this spot does reach the body part. Only then does
// an unchanged count mean that the character was held back and not that the drop missed.
TEST_F(DragAndDrop2DTest, ACharacterIsNeverOfferedToAnotherCharactersBodyParts) {
  OpenPlayRoom();
  ObjectBase* standing = Put("Character", {0.5f, -4.6f, 0.0f});
  auto* part = standing->node().Find("Body")->GetComponent<TestBodyPart>();
  ObjectBase* holder = standing->node().Find("HandL/HolderL")->GetComponent<ObjectBase>();

  // An ordinary object let go over the character goes into its hand.
  ObjectBase* brush = Put("Toothbrush", {-2.5f, -4.8f, 0.0f});
  Drag({-2.5f, -4.5f}, {0.5f, -3.9f});
  UntilSettled(*brush);
  EXPECT_EQ(part->offers, 1);
  EXPECT_EQ(brush->parentCache.Get(), holder);

  // A character let go over it lands like any object.
  ObjectBase* dropped = Put("Character", {-2.5f, -4.8f, 0.0f});
  // The same path as the brush took, so what is being carried is the only difference.
  Drag({-2.5f, -4.5f}, {0.5f, -3.9f});
  UntilSettled(*dropped);
  EXPECT_EQ(part->offers, 1) << "not offered";
  EXPECT_EQ(dropped->parentCache.Get(), nullptr);
  EXPECT_LE(At(*dropped).y, -3.5f);
  EXPECT_EQ(dropped->sortingGroup->SortingOrder(), 0);
}

TEST_F(DragAndDrop2DTest, TheCharacterCheckEndsWhenNothingIsUnderTheObject) {
  OpenPlayRoom();
  ObjectBase* brush = Put("Toothbrush", {-2.5f, -4.8f, 0.0f});
  engine::LogCapture log;
  Drag({-2.5f, -4.5f}, {-2.5f, -2.0f});
  // Looked at after a single frame, while the brush is still high above the floor, so that the
  // empty result ends the check and not the landing.
  Frames(1);
  EXPECT_TRUE(log.Contains("DropOnCharacter Length 0"));
  EXPECT_FALSE(brush->dragAndDrop->isJustRelease) << "no hit is no body part: the check is over";
  UntilSettled(*brush);
}

TEST_F(DragAndDrop2DTest, CarriedWithoutAnyTouchTheObjectStaysWhereItIs) {
  OpenPlayRoom();
  ObjectBase* brush = Put("Toothbrush", {-2.5f, -4.5f, 0.0f});
  engine::LogCapture log;
  // Starts a carry without a press, so the input has no touch to follow. The object must neither
  // ask for one nor jump to a made-up position, which is why x is compared before and after the
  // fall.
  brush->dragAndDrop->SetDragObject();
  Frames(1);
  EXPECT_FALSE(log.Contains("out of range")) << "no touch is read that is not there";
  EXPECT_FALSE(brush->dragAndDrop->IsDragging()) << "with no finger down it is let go at once";
  EXPECT_FLOAT_EQ(At(*brush).x, -2.5f);
  UntilSettled(*brush);
  EXPECT_FLOAT_EQ(At(*brush).x, -2.5f);
}

TEST_F(DragAndDrop2DTest, AnObjectCaughtInTheAirStaysInTheFinger) {
  OpenPlayRoom();
  ObjectBase* bread = Put("Bread", {-2.5f, -4.5f, 0.0f});
  bread->dragAndDrop->AddForceForObject(0.5f, {0.0f, 6.0f, 0.0f});
  Frames(6);
  const glm::vec2 flying = At(*bread);
  EXPECT_GT(flying.y, -4.5f) << "thrown upwards";
  Press(flying + glm::vec2(0.0f, 0.2f));
  // The throw lasts 0.5 seconds. The 0.3 of this move and the 0.5 of holding together outlast it,
  // so its end is sure to fall inside the carry.
  MoveTo(flying + glm::vec2(-1.5f, 1.0f), 0.3);
  ASSERT_TRUE(bread->dragAndDrop->IsDragging());
  Advance(0.5);  // the throw's time is over
  EXPECT_TRUE(bread->dragAndDrop->IsDragging()) << "the end of the throw does not pull it away";
  EXPECT_FALSE(bread->dragAndDrop->IsDropping());
  EXPECT_EQ(bread->dragAndDrop->rig->BodyType(), engine::RigidbodyType2D::Kinematic);
  Release();
  UntilSettled(*bread);
}

// Both boxes are met in the same fall, so the first one to take the brush has to end the drop.
// Otherwise the second would add it as well and the counters, the parent and the record would
// disagree.
TEST_F(DragAndDrop2DTest, OneDropComesToRestOnce) {
  OpenPlayRoom();
  // Two boxes in the same place: both would take the falling brush.
  auto* first = dynamic_cast<TestContainer*>(Put("Basket", {1.5f, -4.2f, 0.0f}));
  auto* second = dynamic_cast<TestContainer*>(Put("Basket", {1.5f, -4.2f, 0.0f}));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ObjectBase* brush = Put("Toothbrush", {1.5f, -3.45f, 0.0f});
  engine::LogCapture log;
  brush->dragAndDrop->FirstSpawnNewObject();
  UntilSettled(*brush);
  EXPECT_EQ(first->added + second->added, 1);
  const ObjectBase* holder = brush->parentCache.Get();
  ASSERT_TRUE(holder == first || holder == second);
  // Picks the counter of the box the brush says it is in. With a sum of 1, this also proves that
  // the other box was left at 0.
  EXPECT_EQ((holder == first ? first : second)->added, 1);
  EXPECT_EQ(Store().dictObjectData.Find(brush->GuidObject())->guidParent, holder->GuidObject());
}

TEST_F(DragAndDrop2DTest, AnObjectTooHeavyForAnEmptyBoxFallsPastIt) {
  OpenPlayRoom();
  ObjectBase* box = Put("Basket", {1.5f, -4.2f, 0.0f});
  ObjectBase* brush = Put("Toothbrush", {-1.0f, -4.8f, 0.0f});
  // The weight is raised and the box left empty, so nothing but the object's own weight can be the
  // ground for refusing it.
  brush->SetWeight(1.5f);  // the box takes at most 1
  Drag({-1.0f, -4.5f}, {1.5f, -3.9f});
  UntilSettled(*brush);
  EXPECT_EQ(brush->parentCache.Get(), nullptr);
  EXPECT_EQ(box->GetNumberChild(), 0);
  EXPECT_LT(At(*brush).y, -4.2f) << "below the box's foot, on the floor";
}

// A plain host takes a width up to its own plus 0.1; a switchable one needs it to be less than
// that. Bread of 1.1 against a box of 1.0 is therefore taken by the first and refused by the
// second. Blocking counts only while the host is closed, and the weight limit of 1 is inclusive.
TEST_F(DragAndDrop2DTest, WhatAContainerTakes) {
  OpenPlayRoom();
  auto* box = dynamic_cast<TestContainer*>(Put("Basket", {1.5f, -4.2f, 0.0f}));
  ObjectBase* shelf = Put("Bookshelves", {-1.5f, -3.5f, 0.0f});
  ObjectBase* bread = Put("Bread", {-4.0f, -4.8f, 0.0f});       // 1.1 wide
  ObjectBase* pillow = Put("Pillow1", {-3.0f, -4.8f, 0.0f});    // 1.0 wide
  ObjectBase* brush = Put("Toothbrush", {-2.5f, -4.8f, 0.0f});  // 0.3 wide, weight 0.1
  ObjectBase* book = Put("Book", {-2.0f, -4.8f, 0.0f});
  ObjectBase* first = Put("Character", {3.0f, -4.8f, 0.0f});
  ObjectBase* second = Put("Character", {6.0f, -4.8f, 0.0f});
  ASSERT_FLOAT_EQ(box->dragAndDrop->GetWidth(), 1.0f);
  ASSERT_FLOAT_EQ(bread->dragAndDrop->GetWidth(), 1.1f);

  // The rows fill these fields by position and leave the rest at their defaults. A new field
  // belongs at the end, or the existing rows would set the wrong ones.
  struct Setup {
    bool switchable = false;
    bool blocking = false;
    bool on = false;
    float weight = 0.1f;
    bool holdsCharacter = false;
    bool container = true;
    float hostWidth = 1.0f;  // between the host's feet
  };
  const struct {
    const char* name;
    ObjectBase* host;
    ObjectBase* object;
    Setup setup;
    bool takes;
  } cases[] = {
      {"a plain box takes something up to 0.1 wider", box, bread, {}, true},
      {"a switchable box takes only what is narrower than that", box, bread, {true, false, true}, false},
      {"a switchable box takes its own width", box, pillow, {true, false, true}, true},
      {"a closed box that blocks takes nothing", box, pillow, {true, true, false}, false},
      {"a closed box that does not block still takes it", box, pillow, {true, false, false}, true},
      {"as heavy as it can hold", box, brush, {false, false, false, 1.0f}, true},
      {"heavier than it can hold, even empty", box, brush, {false, false, false, 1.01f}, false},
      {"not a container", box, brush, {false, false, false, 0.1f, false, false}, false},
      {"a character into a box with nobody in it", box, second, {false, false, false, 1.0f}, true},
      {"a second character", box, second, {false, false, false, 1.0f, true}, false},
      {"at the width limit but for float noise", box, pillow, {false, false, false, 0.1f, false, true, 0.8999996f},
       true},
      {"just past the width limit", box, pillow, {false, false, false, 0.1f, false, true, 0.8998f}, false},
      {"switchable, at the limit but for float noise", box, bread, {true, false, true, 0.1f, false, true, 1.0000004f},
       false},
      {"as heavy as it can hold but for float noise", box, brush, {false, false, false, 1.0000005f}, true},
      {"the shelf takes books", shelf, book, {}, true},
      {"and nothing else", shelf, brush, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBase& host = *c.host;
    // The hosts are shared by all rows, so each row writes every switch again, including those it
    // leaves at the default.
    host.isHaveStateOnOff = c.setup.switchable;
    host.isHaveBlock = c.setup.blocking;
    host.isOn = c.setup.on;
    host.isHaveChildren = c.setup.container;
    // The width is the distance between the feet, so the right foot is placed from the left one.
    // For the noise rows, 0.8999996 plus 0.1 falls short of the pillow's 1.0 by 0.0000004 and is
    // forgiven, while 0.8998 falls short by 0.0002 and is not.
    if (&host == box) box->dragAndDrop->SetPosRight(box->dragAndDrop->trnLeft->LocalPosition().x + c.setup.hostWidth);
    c.object->SetWeight(c.setup.weight);
    // Whoever sits in the box stays there from row to row. A row that wants it empty has to take
    // the first character out again, or it would be refused for the wrong reason.
    if (c.setup.holdsCharacter) {
      ASSERT_TRUE(host.SetChild(first, true, false));
    } else if (first->parentCache.Get() == &host) {
      first->ForceDrag();
    }
    EXPECT_EQ(host.dragAndDrop->IsCanDrop(c.object->dragAndDrop), c.takes);
  }
}

// Sideways the overhang is taken back plus 0.02: a brush 0.3 wide at 1.05 reaches to 0.90, which
// is 0.10 past the foot at 1.0, so it moves by 0.12 to 1.17. In height the top marker is the
// lowest place allowed and the bottom marker the highest; the table has both at -2.2, which leaves
// one height.
TEST_F(DragAndDrop2DTest, WhereAContainerPutsAChild) {
  OpenPlayRoom();
  const ObjectBase* box = Put("Basket", {1.5f, -4.2f, 0.0f});  // feet 1.0 to 2.0, top marker at -4.1
  const ObjectBase* table = ObjectAt("Table");                 // top and bottom markers at -2.2
  ObjectBase* brush = Put("Toothbrush", {0.0f, 0.0f, 0.0f});   // 0.3 wide
  const struct {
    const char* name;
    const ObjectBase* host;
    glm::vec2 from;
    glm::vec2 put;
  } cases[] = {
      {"inside already: where it is", box, {1.5f, -3.9f}, {1.5f, -3.9f}},
      {"below the top marker: raised to it", box, {1.5f, -4.6f}, {1.5f, -4.1f}},
      {"sticking out on the left: moved in by the overhang and a little", box, {1.05f, -3.9f}, {1.17f, -3.9f}},
      {"sticking out on the right", box, {1.95f, -3.9f}, {1.83f, -3.9f}},
      {"above a bottom marker: lowered to it", table, {-5.0f, -1.0f}, {-5.0f, -2.2f}},
      {"below the top marker of a table", table, {-5.0f, -3.0f}, {-5.0f, -2.2f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at a depth of 7 so that the 0 expected below has to come from GetPosDrop and cannot
    // be left over from the object.
    brush->node().SetPosition({c.from.x, c.from.y, 7.0f});
    const glm::vec3 put = c.host->dragAndDrop->GetPosDrop(brush->dragAndDrop);
    EXPECT_NEAR(put.x, c.put.x, 1e-5f);
    EXPECT_NEAR(put.y, c.put.y, 1e-5f);
    EXPECT_EQ(put.z, 0.0f);
  }
}

TEST_F(DragAndDrop2DTest, LetGoOverABoxWithoutARuleAnObjectHopsInside) {
  OpenPlayRoom();
  ObjectBase* box = Put("Basket", {1.5f, -4.2f, 0.0f});
  ObjectBase* brush = Put("Toothbrush", {-1.0f, -4.8f, 0.0f});
  engine::LogCapture log;
  Drag({-1.0f, -4.5f}, {1.4f, -4.0f});
  UntilSettled(*brush);
  EXPECT_TRUE(log.Contains("Parrent:Basket"));
  EXPECT_EQ(brush->parentCache.Get(), box);
  EXPECT_EQ(brush->node().Parent(), box->GetTransformContainChild());
  const glm::vec3 local = brush->node().LocalPosition();
  // The marker at -4.1 is 0.1 above the box's foot at -4.2, and the child's height is counted from
  // the box.
  EXPECT_GE(local.y, 0.1f) << "not below the box's top marker";
  // In a container the drawing order follows the local height, whereas an object lying on the
  // room's floor has order 0.
  EXPECT_EQ(brush->sortingGroup->SortingOrder(), ObjectBase::LayerOrderFromHeight(local.y));
  const ObjectData* record = Store().dictObjectData.Find(brush->GuidObject());
  EXPECT_EQ(record->guidParent, box->GuidObject());
  // The record keeps the place relative to the parent named beside it, so it is compared with the
  // local position; the two have to be saved together.
  EXPECT_FLOAT_EQ(record->localPosX, local.x);
  EXPECT_FLOAT_EQ(record->localPosY, local.y);
  EXPECT_EQ(brush->dragAndDrop->rig->BodyType(), engine::RigidbodyType2D::Kinematic);
}

TEST_F(DragAndDrop2DTest, LetGoOverTheShelfABookSnapsOntoTheNearestFreeSlotAndABrushFallsPast) {
  OpenPlayRoom();
  ObjectBase* shelf = Put("Bookshelves", {-1.5f, -3.5f, 0.0f});  // slots at x -2.1, -1.5, -0.9, y -2.3
  ObjectBase* book = Put("Book", {1.0f, -4.8f, 0.0f});
  // Let go at x -2.2, the book is 0.1 from the slot at -2.1 and 0.7 from the next, so slot 0 is
  // the nearest.
  Drag({1.0f, -4.5f}, {-2.2f, -2.6f});
  UntilSettled(*book);
  EXPECT_EQ(book->parentCache.Get(), shelf);
  EXPECT_EQ(book->IndexFixedPosition(), 0);
  EXPECT_TRUE(book->IsFixedWithInteractOther());
  EXPECT_EQ(shelf->ListIndexFixedPosition(), std::vector<std::int32_t>{0});
  const glm::vec3 slot = shelf->GetPositionFixed(0);
  EXPECT_NEAR(book->node().Position().x, slot.x, 1e-5f);
  EXPECT_NEAR(book->node().Position().y, slot.y, 1e-5f);
  const ObjectData* record = Store().dictObjectData.Find(book->GuidObject());
  EXPECT_EQ(record->guidParent, shelf->GuidObject());
  EXPECT_EQ(record->indexPosFixed, 0);
  EXPECT_TRUE(record->fixedWithInteractOther);

  ObjectBase* brush = Put("Toothbrush", {1.0f, -4.8f, 0.0f});
  // Slots 1 and 2 are still free here, so the brush is refused for what it is and not for want of
  // room.
  Drag({1.0f, -4.5f}, {-1.2f, -2.6f});
  UntilSettled(*brush);
  EXPECT_EQ(brush->parentCache.Get(), nullptr) << "the shelf takes books only";
  EXPECT_LE(brush->node().Position().y, -3.5f);
}

TEST_F(DragAndDrop2DTest, AHostWithoutAContainerNodeHoldsNothing) {
  OpenPlayRoom();
  ObjectBase* box = Put("Basket", {1.5f, -4.2f, 0.0f});
  box->trnContainChildren = nullptr;  // says it is a container, has nowhere to put things
  ObjectBase* brush = Put("Toothbrush", {-1.0f, -4.8f, 0.0f});
  Drag({-1.0f, -4.5f}, {1.4f, -4.0f});
  UntilSettled(*brush);
  EXPECT_EQ(brush->parentCache.Get(), nullptr);
  // The cached parent, the node tree and the record are checked one by one, since an adoption
  // given up halfway could leave any of them pointing at the box.
  EXPECT_EQ(brush->node().Parent(), nullptr);
  EXPECT_EQ(brush->sortingGroup->SortingOrder(), 0) << "lying in the room, not drawn over everything";
  EXPECT_EQ(Store().dictObjectData.Find(brush->GuidObject())->guidParent, "");
}

TEST_F(DragAndDrop2DTest, CollidersThatBelongToNoObjectCatchNothing) {
  OpenPlayRoom();
  // Furniture areas at the top of the room and one level down, with no world object above them.
  engine::Node* loose = ActiveScene().CreateNode("LooseBody");
  loose->SetLayer(PhysicsLayers::kCannotStand);
  loose->SetPosition({-1.0f, -2.0f, 0.0f});
  loose->AddComponent<engine::BoxCollider2D>()->SetSize({2.0f, 2.0f});
  engine::Node* band = loose->CreateChild("LooseTop");
  band->SetLayer(PhysicsLayers::kStand);
  // The body covers heights -3 to -1 and this strip its top, -1.2 to -1.0, the way furniture with
  // a surface is built. The finger lets go at -1.5, inside the body.
  band->SetLocalPosition({0.0f, 0.9f, 0.0f});
  band->AddComponent<engine::BoxCollider2D>()->SetSize({2.0f, 0.2f});
  ObjectBase* brush = Put("Toothbrush", {-3.0f, -4.8f, 0.0f});
  engine::LogCapture log;
  Drag({-3.0f, -4.5f}, {-1.0f, -1.5f});
  UntilSettled(*brush);
  EXPECT_FALSE(log.Contains("Parrent:"));
  EXPECT_EQ(brush->parentCache.Get(), nullptr);
  EXPECT_LE(At(*brush).y, -3.5f) << "it fell to the floor";
}

TEST_F(DragAndDrop2DTest, ABallIsPushedAndThenFallsFromWhereItStopped) {
  OpenPlayRoom();
  ObjectBase* ball = Put("Bread", {-2.0f, -4.6f, 0.0f});
  DragAndDrop2D& drag = *ball->dragAndDrop;
  drag.AddForceForBall({2.0f, 3.0f, 0.0f});
  EXPECT_EQ(drag.rig->BodyType(), engine::RigidbodyType2D::Dynamic);
  // The vector given is taken over as the velocity itself, not scaled by weight or time.
  EXPECT_EQ(drag.rig->Velocity(), glm::vec2(2.0f, 3.0f));
  Frames(6);
  drag.StopBall();
  EXPECT_EQ(drag.rig->Velocity(), glm::vec2(0.0f));
  EXPECT_TRUE(drag.IsDropping());
  EXPECT_EQ(drag.rig->BodyType(), engine::RigidbodyType2D::Dynamic) << "falling in as a new object";
  UntilSettled(*ball);
  EXPECT_LE(At(*ball).y, -3.5f);
  // The flight carried it to the right at 2 units a second. StopBall clears that speed, so the
  // fall starts from the place reached and not from where the ball was put.
  EXPECT_GT(At(*ball).x, -2.0f) << "from where it had flown to";
}

}  // namespace

namespace {

// The longer the frame, the further an object drops between two looks at what is below it: at 4
// units a second that is about 0.07 in a sixtieth of a second, but a whole unit in a quarter.
TEST_F(DragAndDrop2DTest, AThingLetGoHighAboveASurfaceLandsOnItAtAnyFrameRate) {
  // Falling faster than the surface line is thick per frame used to take it through the line and
  // down to the floor.
  for (const float frameSeconds : {1.0f / 60.0f, 1.0f / 15.0f, 0.25f}) {
    SCOPED_TRACE(frameSeconds);
    // Keep this order: the frame length is set first, then the engine is started anew and the room
    // opened in it. Objects from the previous pass must not be used after that, so the table is
    // looked up again.
    fixedDelta = frameSeconds;
    StartEngine();
    OpenPlayRoom();
    const ObjectBase* table = ObjectAt("Table");  // its surface at y -2.2
    // The two heights give a slow and a fast arrival at the same surface, from -1.2 and from 2.8.
    for (const float above : {1.0f, 5.0f}) {
      SCOPED_TRACE(above);
      ObjectBase* brush = Put("Toothbrush", {-5.0f, -2.2f + above, 0.0f});
      brush->dragAndDrop->FirstSpawnNewObject();
      UntilSettled(*brush);
      EXPECT_EQ(brush->ParentGuidFromNodes(), table->GuidObject());
      EXPECT_NEAR(At(*brush).y, -2.2f, 0.3f) << "on the table, not in it";
      engine::Destroy(&brush->node());
      Frames(1);
    }
    // Over the floor it lands on the floor band, not below it.
    ObjectBase* ball = Put("Toothbrush", {0.0f, 4.0f, 0.0f});
    ball->dragAndDrop->FirstSpawnNewObject();
    UntilSettled(*ball);
    EXPECT_GE(At(*ball).y, -5.1f);
    EXPECT_LE(At(*ball).y, -3.5f);
  }
}

}  // namespace
