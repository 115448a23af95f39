// The gas stove and its pot in the small house. The stove stands on the floor at kStoveAt; the pot
// is put down beside it at kPotAt and carried onto it by a finger.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "game/objects/families/HeatReceiver.h"
#include "game/objects/household/kitchen/GasStove.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

// Exercises a stove and a pot that affect each other: the pot's arrival lights the flame, a tap on
// the stove switches flame and frying together, and removing the pot puts the flame out. SetUp
// places both apart on the floor, and the tests then carry the pot by finger or put a second one
// straight into the stove. Results are read from the live objects, the sounds played and the saved
// records, the last also after the house is reopened.
constexpr glm::vec3 kStoveAt{1.0f, -3.5f, 0.0f};
constexpr glm::vec3 kPotAt{-7.0f, -3.5f, 0.0f};
// On the stove's right burner, away from the pot on the left one.
constexpr glm::vec2 kStoveTap{1.6f, -3.3f};

class GasStoveTest : public ObjectsFixture {
 protected:
  // Both objects must come to rest before the sounds are cleared, so that nothing heard while they
  // were placed and settled counts in a test.
  void SetUp() override {
    ObjectsFixture::SetUp();
    OpenHouse();
    stove = static_cast<GasStove*>(PutAt("GasStove", kStoveAt));
    pot = static_cast<CookingPot*>(PutAt("CookingPot", kPotAt));
    UntilSettled(*stove);
    UntilSettled(*pot);
    ClearHeard();
  }
  // Grips the pot 0.3 above its current origin, wherever it stands, and lets go 0.9 above the
  // stove's origin, so that it comes down onto the stove.
  void CarryPotOntoStove() {
    Drag(glm::vec2(pot->node().Position()) + glm::vec2(0, 0.3f), glm::vec2(kStoveAt) + glm::vec2(0, 0.9f));
    UntilSettled(*pot);
  }
  std::string Look() const { return stove->spriteRender->Sprite().key; }

  GasStove* stove = nullptr;
  CookingPot* pot = nullptr;
};

// The steps form one sequence: each acts on the state the step before it left, so their order
// matters.
TEST_F(GasStoveTest, APotPutOnLightsItATapSwitchesBothAndTakingItOffPutsItOut) {
  struct Step {
    const char* name;
    std::function<void()> act;
    bool stoveOn;
    bool frying;
    Clips heard;
  };
  const std::vector<Step> steps = {
      {"the pot put on a cold stove", [this] { CarryPotOntoStove(); }, true, true, {"audio/gas~", "audio/sizzle~"}},
      {"a tap on the stove", [this] { Tap(kStoveTap, 0.02); }, false, false, {}},
      {"a tap again", [this] { Tap(kStoveTap, 0.02); }, true, true, {"audio/gas~", "audio/sizzle~"}},
      {"the pot taken off",
       [this] {
         // The grip is read from the pot's position now, since it stands on the burner and no
         // longer at kPotAt.
         Drag(glm::vec2(pot->node().Position()) + glm::vec2(0, 0.3f), glm::vec2(kPotAt) + glm::vec2(0, 0.5f));
         UntilSettled(*pot);
       },
       false,
       false,
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    Frames(2);
    EXPECT_EQ(stove->IsOn(), step.stoveOn);
    EXPECT_EQ(SavedIsOn(stove->GuidObject()), step.stoveOn);
    EXPECT_EQ(Look(), step.stoveOn ? "GasStove-On" : "GasStove");
    EXPECT_EQ(pot->IsFrying(), step.frying);
    const Clips heard = Heard();
    // Only the presence of each listed clip is checked, not order or extra sounds; an empty list
    // asks nothing.
    for (const std::string& clip : step.heard) {
      EXPECT_NE(std::find(heard.begin(), heard.end(), clip), heard.end()) << clip;
    }
  }
  EXPECT_EQ(pot->ParentGuidFromNodes(), "");
  EXPECT_TRUE(stove->ListIndexFixedPosition().empty()) << "the burner is free again";
}

// PutInto makes the pot a child of the stove without a finger drop, so the stove itself has to
// assign place 0. This is a second pot; the one from SetUp stays on the floor.
TEST_F(GasStoveTest, APotThatArrivesWithoutItsPlaceGoesOntoTheBurnerAndIsSavedThere) {
  PutInto(*stove, "CookingPot");
  ObjectBase* second = stove->GetItemInside();
  ASSERT_NE(second, nullptr);
  Advance(0.2);
  const glm::vec3 burner = stove->GetPositionFixed(0);
  EXPECT_NEAR(second->node().Position().x, burner.x, 1e-3);
  EXPECT_NEAR(second->node().Position().y, burner.y, 1e-3);
  EXPECT_EQ(second->IndexFixedPosition(), 0);
  const ObjectData* saved = Store().dictObjectData.Find(second->GuidObject());
  ASSERT_NE(saved, nullptr);
  // The record holds the position relative to the node that contains the children, so the burner's
  // world position is converted before comparing.
  const glm::vec3 local = stove->trnContainChildren->InverseTransformPoint(burner);
  EXPECT_NEAR(saved->localPosX, local.x, 1e-3) << "the place on the burner is what a reload finds";
  EXPECT_NEAR(saved->localPosY, local.y, 1e-3);
  EXPECT_EQ(saved->indexPosFixed, 0);
}

TEST_F(GasStoveTest, AReloadedStoveKeepsItsFlameAsSaved) {
  const struct {
    const char* name;
    bool on;
    Clips heard;
  } cases[] = {{"burning", true, {"audio/gas~"}}, {"put out", false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already opened a house, so each row restarts, empties the store and places both
    // objects again, replacing the fixture's pointers.
    Restart();
    Secure().DeleteAll();  // each row starts on a room never played
    ASSERT_TRUE(Secure().Save().ok());
    OpenHouse();
    stove = static_cast<GasStove*>(PutAt("GasStove", kStoveAt));
    pot = static_cast<CookingPot*>(PutAt("CookingPot", kPotAt));
    UntilSettled(*stove);
    UntilSettled(*pot);
    CarryPotOntoStove();
    // Carrying the pot over has lit the stove, so only the row that wants it out needs a tap.
    if (!c.on) Tap(kStoveTap, 0.02);
    // Copied before the house reopens, because the stove is then found again by guid instead of
    // through the old pointer.
    const std::string stoveGuid = stove->GuidObject();
    Advance(2.5);
    ReopenHouse();
    Advance(1.0);
    auto* reloaded = static_cast<GasStove*>(Live(stoveGuid));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->IsOn(), c.on);
    EXPECT_EQ(reloaded->GetNumberChild(), 1);
    Clips heard = Heard();
    // The pot's own sizzle may play too; it is dropped so the exact comparison concerns the stove
    // alone. The row put out expects nothing, though the gas sounded before the reopening.
    std::erase(heard, std::string("audio/sizzle~"));
    EXPECT_EQ(heard, c.heard) << "the flame's loop, no switching";
  }
}

}  // namespace
}  // namespace objectstest
