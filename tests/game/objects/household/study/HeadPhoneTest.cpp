// The headphones of the study room: worn on a head holder they show their worn look and play,
// taken off they are an object again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "game/objects/household/study/HeadPhone.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

using Clips = std::vector<std::string>;

constexpr const char* kHeadPhoneGuid = "0b1ec7a1-2222-4222-8222-00000000b718";

// Makes a parent with a "HolderHead" child that can hold things. The container is given by its
// full path, built from the name, so renaming a node here means changing that path too.
std::string Holder(const char* name, const char* guid, float x) {
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 1], "children": [{"name": "HolderHead", "components": [{"type": "ObjectBase", "fields": {
      "objectID": 0, "isStaticObject": true, "isHaveChildren": true, "trnContainChildren": ")" +
         name + R"(/HolderHead/Contain", "_guidString": ")" + guid +
         R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + guid +
         R"("}}}], "children": [{"name": "Contain"}]}]})";
}

// "Look" and "Worn" are both active in the scene, so the headphones themselves must hide the worn
// look at the start. The hand has the same kind of component and the same settings as the head;
// besides place and guid, only the node names tell them apart.
std::string Nodes() {
  return std::string(R"({"name": "Phones", "position": [0, 0], "components": [{"type": "AudioSource"},
      {"type": "HeadPhone", "fields": {"objectID": 718, "isStaticObject": true, "_guidString": ")") +
         kHeadPhoneGuid + R"(", "objectData": {"objectID": 718, "isStaticObject": true, "guidObject": ")" +
         kHeadPhoneGuid + R"("}, "isHaveStateOnOff": true, "defaultObject": "Phones/Look",
        "wearingObject": "Phones/Worn", "audioOn": "audio/loop", "audioOff": "audio/off"}}],
    "children": [{"name": "Look"}, {"name": "Worn"}]}, )" +
         Holder("Head", "0b1ec7a1-2222-4222-8222-00000000b7a0", 3) + ", " +
         // A holder that is no head (a hand) takes the headphones as a thing to hold.
         R"({"name": "Hand", "position": [-3, 1], "children": [{"name": "HolderL", "components": [{"type": "ObjectBase",
      "fields": {"objectID": 0, "isStaticObject": true, "isHaveChildren": true, "trnContainChildren":
      "Hand/HolderL/Contain", "_guidString": "0b1ec7a1-2222-4222-8222-00000000b7a1", "objectData": {"objectID": 0,
      "isStaticObject": true, "guidObject": "0b1ec7a1-2222-4222-8222-00000000b7a1"}}}], "children": [{"name": "Contain"}]}]})";
}

class HeadPhones : public ObjectsFixture {};

struct WearCase {
  const char* name;
  const char* holder;  // where they are put
  // Path of the node that carries the ObjectBase, not of the parent, since SetChild() is called on
  // it.
  bool worn;
  Clips heard;
};

// The same headphones go into two holders: on the head they change look and loop their music, in
// the hand nothing about them changes.
TEST_F(HeadPhones, OnAHeadTheyAreWornAndPlayInAHandTheyAreAThing) {
  const std::vector<WearCase> cases = {
      {"put on a head: worn, music loops", "Head/HolderHead", true, {"audio/loop~"}},
      {"put in a hand: held as they are, silent", "Hand/HolderL", false, {}},
  };
  for (const WearCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenHouse(Nodes());
    auto& phones = Get<HeadPhone>("Phones");
    // Found before they move into the holder, where their path changes.
    engine::Node& worn = Find("Phones/Worn");
    engine::Node& look = Find("Phones/Look");
    EXPECT_FALSE(worn.ActiveSelf()) << "they start as an object";
    // Leaves out anything heard while the room opened, so the silence expected in the hand is
    // about the move alone.
    ClearHeard();
    // Put in directly through the holder, without a drag, so the outcome depends on the holder
    // alone.
    Get<ObjectBase>(c.holder).SetChild(&phones, /*isDropping=*/true, /*isInitStartPos=*/false);
    EXPECT_EQ(phones.IsWearing(), c.worn);
    EXPECT_EQ(worn.ActiveSelf(), c.worn);
    // Together with the check above, exactly one of the two looks is visible at a time.
    EXPECT_EQ(look.ActiveSelf(), !c.worn);
    EXPECT_EQ(Heard(), c.heard);
    // They have an on/off state of their own, and the music of wearing must not touch it: on the
    // head they play while IsOn() stays false.
    EXPECT_FALSE(phones.IsOn()) << "wearing is not switching";
    Restart();
  }
}

// Starts from worn headphones and lifts them, then checks that look and sound are both undone.
TEST_F(HeadPhones, TakenOffAHeadTheyAreAThingAgainAndFallSilent) {
  OpenHouse(Nodes());
  auto& phones = Get<HeadPhone>("Phones");
  engine::Node& worn = Find("Phones/Worn");
  engine::Node& look = Find("Phones/Look");
  Get<ObjectBase>("Head/HolderHead").SetChild(&phones, true, false);
  // If they were never worn, all checks after the lift would hold anyway, so the test stops here
  // in that case.
  ASSERT_TRUE(phones.IsWearing());
  // Lifting alone has to end the wearing; they are not dropped anywhere before the checks.
  phones.StartDrag();
  EXPECT_FALSE(phones.IsWearing());
  EXPECT_FALSE(worn.ActiveSelf());
  EXPECT_TRUE(look.ActiveSelf());
  // Guards the next line, which reads through this pointer.
  ASSERT_NE(phones.audioSource, nullptr);
  EXPECT_FALSE(phones.audioSource->IsPlaying());
}

}  // namespace
}  // namespace objectstest
