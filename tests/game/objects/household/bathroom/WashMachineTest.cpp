// The washing machine in the small house: its door motion takes 0.3 s and raises "OnOff", then,
// when closing, "Wash".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "game/objects/household/bathroom/WashMachine.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

class WashMachineTest : public ObjectsFixture {
 protected:
  WashMachine& Washer() { return Get<WashMachine>("Washer"); }
  std::string Look() { return Find("Washer/Sprite").GetComponent<engine::SpriteRenderer>()->Sprite().key; }
  // Opens the door, puts a towel into the drum and shuts the door again.
  void LoadLaundryAndShut() {
    Tap(kWasherTap, 0.02);
    Advance(0.4);
    PutInto(Get<ObjectBase>("Washer/Drum"), "Toothbrush");
    Tap(kWasherTap, 0.02);
  }
};

TEST_F(WashMachineTest, ShutWithLaundryItWashesFromTheCloseMotionsWashEvent) {
  OpenHouse();
  LoadLaundryAndShut();
  Advance(0.1);
  EXPECT_FALSE(Washer().IsWashing()) << "not before the event";
  Advance(0.4);
  EXPECT_TRUE(Washer().IsWashing());
  EXPECT_EQ(Look(), "WashMachine-Washing");
  EXPECT_EQ(Heard(), (Clips{"audio/open", "audio/close", "audio/wash~"}));

  // Opening replaces the washing sound with the door sound.
  Tap(kWasherTap, 0.02);
  Advance(0.4);
  EXPECT_FALSE(Washer().IsWashing());
  EXPECT_EQ(Heard(), Clips{"audio/open"});
}

TEST_F(WashMachineTest, AMachineWashingWhenTheGameDiedWashesAgainAfterTheRestart) {
  const struct {
    const char* name;
    bool killed;
  } cases[] = {{"closed by the player", false}, {"killed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Secure().DeleteAll();  // each row starts on a room never played
    OpenHouse();
    LoadLaundryAndShut();
    Advance(2.5);  // washing, and the autosave
    ASSERT_TRUE(Washer().IsWashing());
    if (c.killed) {
      RestartAfterKill();
    } else {
      ReopenHouse();
    }
    EXPECT_FALSE(Washer().IsOn());
    EXPECT_EQ(Find("Washer/Drum/Contain").ChildCount(), 1u) << "the laundry came back into the drum";
    EXPECT_FALSE(Washer().IsWashing()) << "not at once";
    Advance(0.15);
    EXPECT_TRUE(Washer().IsWashing()) << "0.1 s after the start";
    EXPECT_EQ(Heard(), Clips{"audio/wash~"}) << "no door sound, no door motion";
    Restart();
  }
}

TEST_F(WashMachineTest, AnEmptyMachineShutStaysQuiet) {
  OpenHouse();
  Tap(kWasherTap, 0.02);
  Advance(0.4);
  Tap(kWasherTap, 0.02);
  Advance(2.5);
  EXPECT_FALSE(Washer().IsWashing());
  EXPECT_EQ(Look(), "WashMachine");
  EXPECT_EQ(Heard(), (Clips{"audio/open", "audio/close"}));
  ReopenHouse();
  Advance(0.5);
  EXPECT_FALSE(Washer().IsWashing());
  EXPECT_EQ(Heard(), Clips{});
}

}  // namespace
}  // namespace objectstest
