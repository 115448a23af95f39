/*
 * Tries small interaction components in an opened play room: a chair with two states, a button
 * that makes instances of a template, a touch trigger that panels can block, an object dragged
 * freely, and parts that look up their owner or layer. The skeleton and templates are written in
 * SetUp, before a test opens the room that needs them. Each test then taps, drags or calls a
 * component directly, steps frames where the result needs them, and reads nodes, animation tracks,
 * audio clips or records.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/interaction/BlockRaycastUI.h"
#include "game/interaction/CallObject.h"
#include "game/interaction/Chair.h"
#include "game/interaction/ColliderCheckInteract.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/DraggableObject.h"
#include "game/interaction/InteractiveSurfaceParameter.h"
#include "game/interaction/LayerEventSetting.h"
#include "game/interaction/TriggerEvent.h"
#include "game/world/GameManager.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace {

using interactiontest::InteractionFixture;
using ID = ObjectID::ID;

class InteractionComponentsTest : public InteractionFixture {
 protected:
  void SetUp() override {
    InteractionFixture::SetUp();
    // The animation names must match those in the chair template below. The clips move no bones,
    // since the tests read just names and looping.
    assets.Write("skeletons/Chair.json", R"({"format": 1, "bones": [{"name": "root"}], "slots": [],
        "skins": [{"name": "default", "attachments": []}],
        "animations": [{"name": "open", "duration": 0.5}, {"name": "open_idle", "duration": 1},
                       {"name": "close", "duration": 0.5}, {"name": "close_idle", "duration": 1}]})");
    WriteTemplate("Sit_Obj", R"({"format": 1, "root": {"name": "Sit_Obj", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"},
        {"type": "Chair", "fields": {"objectID": 603, "isHaveStateOnOff": true, "skeletonAnim": "Figure",
          "openAnim": "open", "openAnimIdle": "open_idle", "closeAnim": "close", "CloseAnimIdle": "close_idle",
          "audioOn": "audio/chair_open", "audioOff": "audio/chair_close"}}],
      "children": [{"name": "Figure", "components": [{"type": "SkeletonAnimation", "fields": {
        "skeleton": "skeletons/Chair"}}]}]}})");
    // The position and the 30 degree turn are there to be noticed: a test can tell a placement
    // kept from the template from one that was overridden.
    WriteTemplate("Dialog",
                  R"({"format": 1, "root": {"name": "Dialog", "position": [1, 2, 0], "rotation": [0, 0, 30]}})");
  }
  // The animations on track 0, the current one first.
  static std::vector<std::string> Track(Chair& chair) {
    // Follows the queue from the current entry through Next, so a move with a resting pose queued
    // behind it gives two names. An idle track gives an empty list.
    std::vector<std::string> names;
    for (const engine::TrackEntry* e = chair.skeletonAnim->State().GetCurrent(0).get(); e != nullptr; e = e->Next()) {
      names.push_back(e->AnimationName());
    }
    return names;
  }
  // Counts scene roots only, and leaves out nodes already marked for destruction, which may still
  // be listed.
  int CountNamed(const std::string& name) {
    int count = 0;
    for (const auto& root : ActiveScene().Roots()) count += root->Name() == name && !root->IsMarkedForDestroy() ? 1 : 0;
    return count;
  }
};

TEST_F(InteractionComponentsTest, AChairShowsItsRestoredStateAtOnceAndSilently) {
  ObjectData on = worldtest::Record(ID::Sit_Obj, -2, -4);
  on.isOn = true;
  const ObjectData off = worldtest::Record(ID::Sit_Obj, 2, -4);
  RecordDictionary room;
  room.Set(on.guidObject, on);
  room.Set(off.guidObject, off);
  OpenPlayRoomWith(room);
  Frames(2);
  // The records are held by reference, so on and off must outlive the table. The looping differs
  // by state: the open rest repeats, the closed one does not.
  const struct {
    const char* name;
    const ObjectData& record;
    std::vector<std::string> track;
    bool loops;
  } cases[] = {
      {"restored on: open and resting", on, {"open_idle"}, true},
      {"restored off: closed", off, {"close_idle"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* chair = dynamic_cast<Chair*>(Live(c.record.guidObject));
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(Track(*chair), c.track);
    EXPECT_EQ(chair->skeletonAnim->State().GetCurrent(0)->Loop(), c.loops);
    // A restored chair goes straight to its resting pose, so the clip that a switch would set must
    // still be unset.
    EXPECT_TRUE(chair->audioSource->Clip().Empty()) << "no sound";
  }

  // Switched by a tap: the move with its sound, then the resting pose.
  auto* chair = dynamic_cast<Chair*>(Live(off.guidObject));
  chair->OnState(false);
  // No frame has run since the call, so the move is current and the resting pose waits behind it.
  EXPECT_EQ(Track(*chair), (std::vector<std::string>{"open", "open_idle"}));
  EXPECT_EQ(chair->audioSource->Clip().key, "audio/chair_open");
  // The record changes with the switch itself, without waiting for a save.
  EXPECT_TRUE(Store().dictObjectData.Find(off.guidObject)->isOn);
  chair->OffState(false);
  // Closing replaces the whole track: neither the open move nor its queued rest remains, and no
  // closing rest is queued.
  EXPECT_EQ(Track(*chair), std::vector<std::string>{"close"});
  EXPECT_EQ(chair->audioSource->Clip().key, "audio/chair_close");
  EXPECT_FALSE(Store().dictObjectData.Find(off.guidObject)->isOn);
}

TEST_F(InteractionComponentsTest, AButtonWithAWaitMakesOneInstancePerWait) {
  OpenPlayRoom();
  engine::Node* button = ActiveScene().CreateNode("Button");
  button->SetPosition({-3.0f, 1.0f, 0.0f});
  auto* call = button->AddComponent<CallObject>();
  call->objectCall = engine::AssetRef{"Dialog"};
  call->offset = {0.5f, -0.5f, 0.0f};
  // The wait runs from the first press. The press half a second in must neither make an instance
  // nor start the wait over: 0.5 and 0.6 together pass 1.0, whereas a restarted wait would still
  // be running then.
  call->waitTime = 1.0f;
  call->CallOutObjectWithoutAdsOnThis();
  call->CallOutObjectWithoutAdsOnThis();  // pressed again at once
  Frames(3);
  EXPECT_EQ(CountNamed("Dialog"), 1);
  engine::Node* made = ActiveScene().FindByName("Dialog");
  // The button's place plus the offset: (-3.0 + 0.5, 1.0 - 0.5) is (-2.5, 0.5). The template's own
  // (1, 2) is not used.
  EXPECT_EQ(made->Position(), glm::vec3(-2.5f, 0.5f, 0.0f));
  EXPECT_EQ(made->EulerAngles(), glm::vec3(0.0f)) << "unrotated";
  Advance(0.5);
  call->CallOutObjectWithoutAdsOnThis();
  Frames(3);
  EXPECT_EQ(CountNamed("Dialog"), 1) << "still waiting";
  Advance(0.6);
  EXPECT_FALSE(call->isWaiting);
  call->CallOutObjectWithoutAdsOnThis();
  Frames(3);
  EXPECT_EQ(CountNamed("Dialog"), 2);
}

TEST_F(InteractionComponentsTest, AButtonPutsItsTemplateWhereTheTemplateOrTheFingerSays) {
  OpenPlayRoom();
  auto* call = ActiveScene().CreateNode("Button")->AddComponent<CallObject>();
  call->objectCall = engine::AssetRef{"Dialog"};
  call->CallOutObjectWithoutAds();
  Frames(3);
  engine::Node* asAuthored = ActiveScene().FindByName("Dialog");
  ASSERT_NE(asAuthored, nullptr);
  EXPECT_EQ(asAuthored->Position(), glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_FLOAT_EQ(asAuthored->LocalEulerAngles().z, 30.0f);
  // Removed, with a frame to take effect, so that the next search by name finds the new instance
  // and not this one.
  engine::Destroy(asAuthored);
  Frames(1);

  // The finger stays down until the end of the test, because the call takes its place from the
  // current touch.
  Press({-4.0f, 3.0f});
  call->CallOutObjectWithoutAdsOnHand();
  Frames(3);
  engine::Node* onHand = ActiveScene().FindByName("Dialog");
  ASSERT_NE(onHand, nullptr);
  EXPECT_NEAR(onHand->Position().x, -4.0f, 1e-4f);
  EXPECT_NEAR(onHand->Position().y, 3.0f, 1e-4f);
  // The touch gives x and y only; the instance must lie at depth 0 and not at the camera's -20.
  EXPECT_EQ(onHand->Position().z, 0.0f);
  EXPECT_EQ(onHand->EulerAngles(), glm::vec3(0.0f));
  Release();
}

TEST_F(InteractionComponentsTest, ATouchTriggerRunsItsActionsUnlessAPanelBlocksTheWorld) {
  RoomOptions room = PlayRoomOptions();
  // Appended to nodes already in the string, hence the leading comma. Both panels start inactive,
  // so the first taps are not blocked.
  room.nodes += R"(, {"name": "Switch", "position": [-3, 3], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true}},
      {"type": "TriggerEvent", "fields": {"events": [{"target": "Light", "call": "ToggleActive"}]}}]},
    {"name": "Light"},
    {"name": "PanelA", "active": false, "components": [{"type": "BlockRaycastUI"}]},
    {"name": "PanelB", "active": false, "components": [{"type": "BlockRaycastUI"}]})";
  OpenRoom("GameRoom1", room);
  UntilLoaded();
  engine::Node& light = Find("Light");
  int heard = 0;
  // A listener added in code runs beside the authored event, so a single tap both toggles the
  // light and raises the count.
  Find("Switch").GetComponent<TriggerEvent>()->AddListener([&] { ++heard; });

  Tap({-3.0f, 3.0f});
  EXPECT_FALSE(light.ActiveSelf());
  EXPECT_EQ(heard, 1);
  Tap({-1.0f, 3.0f});
  EXPECT_EQ(heard, 1) << "a press beside it";

  // The order matters, as each case starts from the panels the last one left. In the third, PanelA
  // is hidden while PanelB stays, so hiding one panel must not lift the block of the other.
  const struct {
    const char* name;
    bool a;
    bool b;
    bool blocked;
  } cases[] = {
      {"one panel shown", true, false, true},
      {"two panels shown", true, true, true},
      {"one of the two hidden again", false, true, true},
      {"both hidden", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Find("PanelA").SetActive(c.a);
    Find("PanelB").SetActive(c.b);
    EXPECT_EQ(BlockRaycastUI::IsBlockRaycast(Eng()), c.blocked);
    // The light carries over between cases, so each compares with its own start: off after the
    // first tap, off through the three blocked ones, and on again in the last.
    const bool before = light.ActiveSelf();
    Tap({-3.0f, 3.0f});
    EXPECT_EQ(light.ActiveSelf(), c.blocked ? before : !before);
  }
}

TEST_F(InteractionComponentsTest, AFreeHandObjectFollowsTheFingerWithItsGrip) {
  OpenPlayRoom();
  engine::Node* can = ActiveScene().CreateNode("WateringCan");
  can->SetPosition({-3.0f, 0.0f, 0.4f});
  can->AddComponent<engine::BoxCollider2D>()->SetTrigger(true);
  auto* drag = can->AddComponent<DraggableObject>();
  // Pressed off centre by (0.2, 0.1), and that grip is kept: with the finger at (1.0, 2.0) the
  // object is at (0.8, 1.9).
  Press({-2.8f, 0.1f});
  EXPECT_TRUE(drag->isDragging);
  MoveTo({1.0f, 2.0f}, 0.2);
  EXPECT_NEAR(can->Position().x, 0.8f, 1e-4f);
  EXPECT_NEAR(can->Position().y, 1.9f, 1e-4f);
  EXPECT_NEAR(can->Position().z, 0.4f, 1e-4f) << "no landing, no depth change";
  Release();
  Frames(1);
  EXPECT_FALSE(drag->isDragging);
  const glm::vec3 left = can->Position();
  // This press starts well away from the object, which must not move at all, hence the exact
  // comparison.
  Drag({4.0f, 4.0f}, {2.0f, 4.0f});  // a drag elsewhere
  EXPECT_EQ(can->Position(), left);
}

TEST_F(InteractionComponentsTest, SmallPartsKnowWhatTheyBelongTo) {
  OpenPlayRoom();
  ObjectBase* brush = Put("Toothbrush", {-2.0f, -4.6f, 0.0f});
  auto* marker = brush->node().CreateChild("Interact")->AddComponent<ColliderCheckInteract>();
  // The owner is found from the parent node while the component is being added; no frame runs in
  // between.
  EXPECT_EQ(marker->dragAndDrop2D.Get(), brush->dragAndDrop);
  auto* loose = ActiveScene().CreateNode("Loose")->CreateChild("Interact")->AddComponent<ColliderCheckInteract>();
  // With no draggable thing above it the reference stays null, so users of the marker have to
  // allow for that.
  EXPECT_EQ(loose->dragAndDrop2D.Get(), nullptr);

  // Negative ids all come out as -1, so -5 gives -1, while 0 and above pass through unchanged.
  for (const auto& [id, expected] : std::vector<std::pair<int, int>>{{-5, -1}, {-1, -1}, {0, 0}, {12, 12}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(LayerEventSetting{id}.GetLayerID(), expected);
  }
}

}  // namespace
