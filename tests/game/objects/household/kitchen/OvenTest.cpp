// The oven in the small house: its door motion takes 0.3 s, and a cook needs the door to stay shut
// for 3 s after the close motion's event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/household/kitchen/Oven.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// Times the oven's cook by opening and shutting its door with taps and advancing the clock to just
// before and just after the expected end. The oven and its compartment are separate objects: food
// put into the compartment cooks, food put on the oven does not. A cook is due about 3.3 s after
// the closing tap, 0.3 s of motion and 3 s of waiting, and the waits in the tests are chosen
// around that sum.
std::string SpriteOf(const ObjectBase& food) { return food.spriteRender->Sprite().key; }

class OvenTest : public ObjectsFixture {
 protected:
  void SetUp() override {
    ObjectsFixture::SetUp();
    OpenHouse();
    oven = &Get<Oven>("Oven");
    inside = &Get<ObjectBase>("Oven/Inside");
  }
  // Waits 0.4 s, past the 0.3 s motion, so the door is fully open on return. ShutDoor does not
  // wait, which leaves each test to count time from the closing tap.
  void OpenDoor() {
    Tap(kOvenTap, 0.02);
    Advance(0.4);
  }
  void ShutDoor() { Tap(kOvenTap, 0.02); }

  Oven* oven = nullptr;
  ObjectBase* inside = nullptr;
};

// The checks fall at 3.2 s and 3.4 s after the door is shut, either side of the 3.3 s when the
// cook is due.
TEST_F(OvenTest, CooksWhatIsInsideThreeSecondsAfterTheDoorShut) {
  OpenDoor();
  ObjectBase* egg = PutInto(*inside, "Egg");
  ObjectBase* bread = PutInto(*oven, "Bread");  // on top of the cooker, not inside
  ShutDoor();
  Advance(0.3 + 2.9);
  EXPECT_FALSE(egg->IsCooked()) << "not before the 3 s are up";
  Advance(0.2);
  EXPECT_TRUE(egg->IsCooked());
  EXPECT_EQ(SpriteOf(*egg), "Egg-Cooked");
  EXPECT_FALSE(bread->IsCooked()) << "only what is inside cooks";
  EXPECT_EQ(Heard(), (Clips{"audio/open", "audio/close", "audio/cook~", "audio/ting"}));
  EXPECT_FALSE(oven->IsCooking());
}

TEST_F(OvenTest, OpeningBeforeTheEndAbortsAndTheNextCloseStartsAfresh) {
  OpenDoor();
  ObjectBase* egg = PutInto(*inside, "Egg");
  ShutDoor();
  Advance(2.0);
  OpenDoor();
  // With the 2.0 s before and the 0.4 s of opening this makes 4.4 s, so a cook that had not been
  // aborted would have finished by now.
  Advance(2.0);
  EXPECT_FALSE(egg->IsCooked());
  EXPECT_FALSE(oven->IsCooking());
  EXPECT_EQ(Heard(), (Clips{"audio/open", "audio/close", "audio/cook~", "audio/open"})) << "no bell";

  ShutDoor();
  // 3.1 s is short of a full cook but far beyond the 1.3 s or so that the first one had left, so a
  // resumed wait would show here.
  Advance(0.3 + 2.8);
  EXPECT_FALSE(egg->IsCooked()) << "a fresh 3 s, not the rest of the first cook";
  Advance(0.3);
  EXPECT_TRUE(egg->IsCooked());
}

TEST_F(OvenTest, AFoodAlreadyCookedIsNotChangedAgainAndTheBellRingsOnce) {
  OpenDoor();
  ObjectBase* first = PutInto(*inside, "Egg");
  ObjectBase* second = PutInto(*inside, "Egg");
  // Puts the first egg into its cooked state by hand, before the oven runs.
  first->ChangeSpriteState();
  first->spriteRender->SetSprite({"Egg-Eaten-Half"});  // so a second change would show
  ShutDoor();
  Advance(3.5);
  EXPECT_EQ(SpriteOf(*first), "Egg-Eaten-Half");
  EXPECT_TRUE(second->IsCooked());
  EXPECT_EQ(Heard(), (Clips{"audio/open", "audio/close", "audio/cook~", "audio/ting"}));
}

// The wait runs its full length even with nothing to cook, but neither the cooking loop nor the
// bell is played. The two looks fall at 1.0 s and 4.0 s, during the wait and after it.
TEST_F(OvenTest, AnEmptyOvenWaitsSilentlyAndChangesNothing) {
  OpenDoor();
  ShutDoor();
  Advance(1.0);
  EXPECT_TRUE(oven->IsCooking()) << "the wait runs";
  Advance(3.0);
  EXPECT_FALSE(oven->IsCooking());
  EXPECT_EQ(Heard(), (Clips{"audio/open", "audio/close"}));
}

TEST_F(OvenTest, TheCompartmentTakesFoodOnlyWhileTheDoorIsOpen) {
  const struct {
    const char* name;
    bool open;
  } cases[] = {{"shut", false}, {"open", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Taps only if the door is not yet as the row wants it, since a tap toggles; the first row
    // finds it shut already.
    if (oven->IsOn() != c.open) {
      Tap(kOvenTap, 0.02);
      Advance(0.4);
    }
    EXPECT_EQ(inside->IsOn(), c.open);
    EXPECT_EQ(SavedIsOn(kOvenInsideGuid), c.open);
    EXPECT_EQ(Find("Oven/Inside/Contain").ActiveSelf(), c.open) << "the shut door hides what is inside";
    EXPECT_EQ(Find("Oven/Sprite").GetComponent<engine::SpriteRenderer>()->Sprite().key, c.open ? "Oven-Open" : "Oven");
  }
}

TEST_F(OvenTest, AFoodDroppedIntoTheShutOvenFallsPastItAndGoesInOnceItIsOpen) {
  ObjectBase* egg = PutAt("Egg", {-5.0f, -3.5f, 0.0f});
  UntilSettled(*egg);
  const glm::vec2 intoTheOven{-1.0f, -2.8f};
  Drag({-5.0f, -3.3f}, intoTheOven);
  UntilSettled(*egg);
  EXPECT_NE(egg->ParentGuidFromNodes(), kOvenInsideGuid);

  OpenDoor();
  // Read anew, because the egg has fallen somewhere the test does not fix. The target stays the
  // same as before, so only the door differs between the two drags.
  const glm::vec2 where(egg->node().Position());
  Drag(where + glm::vec2(0.0f, 0.2f), intoTheOven);
  UntilSettled(*egg);
  EXPECT_EQ(egg->ParentGuidFromNodes(), kOvenInsideGuid);
  EXPECT_EQ(Store().dictObjectData.Find(egg->GuidObject())->guidParent, kOvenInsideGuid);
}

TEST_F(OvenTest, TheDoorComesBackAsSavedWithoutCookingOrSound) {
  OpenDoor();
  PutInto(*inside, "Egg");
  ShutDoor();
  Advance(2.5);  // the autosave, in the middle of the cook
  ReopenHouse();
  // Taken again from the reopened scene; the fixture's pointers belong to the one before.
  Oven& reopened = Get<Oven>("Oven");
  EXPECT_FALSE(reopened.IsOn());
  EXPECT_FALSE(reopened.IsCooking()) << "the initial closed state does not cook";
  // Longer than the 3.3 s of a whole cook, so one started by loading would have ended and been
  // heard.
  Advance(4.0);
  EXPECT_EQ(Heard(), Clips{});
  for (ObjectBase* food : Get<ObjectBase>("Oven/Inside").GetChildBaseCanCook()) {
    EXPECT_FALSE(food->IsCooked()) << "cooking lasts for the scene; the egg came back raw";
  }
  // Exactly one food must be there, otherwise the loop above could pass without checking an egg.
  EXPECT_EQ(Get<ObjectBase>("Oven/Inside").GetChildBaseCanCook().size(), 1u);
}

}  // namespace
}  // namespace objectstest
