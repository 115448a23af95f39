#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "tests/game/world/ShippedHouse.h"
#include "tests/support/TestSupport.h"

// A character walking down the stairs of the shipped house with what it holds, played through the
// scenario runner: its records must be in exactly one room, whenever the game is stopped.
namespace {

using housetest::Lines;
using housetest::LiveObject;

constexpr const char* kUpstairs = "GameRoom2";
constexpr const char* kDownstairs = "GameRoom1";

std::string OpenRoom(const char* room) {
  return engine::Concat(R"({"do": "load", "scene": ")", room,
                        R"("}, {"do": "until", "log": "Load All:", "seconds": 600}, {"do": "frames", "count": 5})");
}

std::string DumpRoom(const char* room) {
  return OpenRoom(room) + R"(, {"do": "dump", "what": "room"}, {"do": "dump", "what": "objects"})";
}

// The neighbour of the upper floor and everything under it, from a room dump: the GUIDs that
// travel.
std::set<std::string> NeighbourTree(const engine::JsonValue& records, int characterID) {
  std::set<std::string> tree;
  for (auto it = records.MemberBegin(); it != records.MemberEnd(); ++it) {
    if (it->value["objectID"].GetInt() == 600 && it->value["characterID"].GetInt() == characterID) {
      tree.insert(it->name.GetString());
    }
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = records.MemberBegin(); it != records.MemberEnd(); ++it) {
      if (tree.count(it->value["guidParent"].GetString()) != 0 && tree.insert(it->name.GetString()).second) grew = true;
    }
  }
  return tree;
}

// Room dumps and object dumps of a run, in order.
std::vector<const engine::JsonValue*> All(const Lines& lines, const char* member) {
  std::vector<const engine::JsonValue*> out;
  for (const auto& line : lines) {
    if (line->HasMember(member)) out.push_back(&(*line)[member]);
  }
  return out;
}

int CountIn(const engine::JsonValue& records, const std::set<std::string>& guids) {
  int n = 0;
  for (const std::string& guid : guids) n += records.HasMember(guid.c_str()) ? 1 : 0;
  return n;
}

int CountLive(const engine::JsonValue& objects, const std::set<std::string>& guids) {
  int n = 0;
  for (const auto& o : objects.GetArray()) n += guids.count(o["guid"].GetString()) != 0 ? 1 : 0;
  return n;
}

class RoomTransfer : public ::testing::Test {
 protected:
  Lines Run(const std::string& steps) { return housetest::Run(data_->Path(), steps); }
  // Each case plays on a new data folder, as a first run.
  void NewGame() { data_ = std::make_unique<testsupport::TempDir>(); }

  // The neighbour upstairs, holding the game controller, with its holders.
  std::set<std::string> Travellers() {
    const Lines lines = Run(DumpRoom(kUpstairs));
    const auto rooms = All(lines, "records");
    EXPECT_EQ(rooms.size(), 1u);
    if (rooms.empty()) return {};
    const std::set<std::string> tree = NeighbourTree(*rooms.front(), 102);
    EXPECT_EQ(tree.size(), 5u) << "the neighbour, its three holders and the controller in its hand";
    return tree;
  }

  // Carries the neighbour from where it stands onto the stairs down.
  std::string CarryDown() {
    const Lines lines = Run(OpenRoom(kUpstairs) + R"(, {"do": "dump", "what": "objects"})");
    const auto objects = All(lines, "objects");
    EXPECT_FALSE(objects.empty());
    const auto live = objects.empty() ? std::vector<LiveObject>{} : housetest::ObjectsOf(*lines.back());
    const LiveObject* neighbour = nullptr;
    const LiveObject* stair = nullptr;
    for (const auto& o : live) {
      if (o.kind == "Player_Obj" && o.parent.empty()) neighbour = &o;
      if (o.kind == "StairObject") stair = &o;
    }
    EXPECT_NE(neighbour, nullptr);
    EXPECT_NE(stair, nullptr);
    if (neighbour == nullptr || stair == nullptr) return "";
    return OpenRoom(kUpstairs) + engine::Concat(R"(, {"do": "drag", "from": [)", neighbour->x, ", ", neighbour->y + 1.2,
                                                "], \"to\": [", stair->x, ", ", stair->y + 1.4,
                                                R"(], "seconds": 0.6})");
  }

  std::unique_ptr<testsupport::TempDir> data_ = std::make_unique<testsupport::TempDir>();
};

TEST_F(RoomTransfer, TheNeighbourAndWhatItHoldsAreInOneRoomWheneverTheGameStops) {
  struct Case {
    const char* name;
    std::string stop;      // steps between letting go of the neighbour on the stairs and the check
    const char* expectIn;  // the room that must hold all of it afterwards
  };
  const std::vector<Case> cases = {
      {"killed after the door took it, before the next floor opened", R"({"do": "frames", "count": 3}, {"do": "kill"})",
       kUpstairs},
      {"killed right after arriving downstairs",
       R"({"do": "until", "log": "Load All:", "seconds": 600}, {"do": "kill"})", kDownstairs},
      {"closed a while after arriving", R"({"do": "wait", "seconds": 4}, {"do": "restart"})", kDownstairs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    const std::set<std::string> travellers = Travellers();
    ASSERT_EQ(travellers.size(), 5u);
    const std::string carry = CarryDown();
    ASSERT_FALSE(carry.empty());
    const Lines lines = Run(carry + ", " + c.stop + ", " + DumpRoom(kUpstairs) + ", " + DumpRoom(kDownstairs));
    const auto rooms = All(lines, "records");
    const auto objects = All(lines, "objects");
    ASSERT_EQ(rooms.size(), 2u);
    ASSERT_EQ(objects.size(), 2u);
    const bool staysUp = std::string(c.expectIn) == kUpstairs;
    EXPECT_EQ(CountIn(*rooms[0], travellers), staysUp ? 5 : 0) << "records upstairs";
    EXPECT_EQ(CountIn(*rooms[1], travellers), staysUp ? 0 : 5) << "records downstairs";
    EXPECT_EQ(CountLive(*objects[0], travellers), staysUp ? 5 : 0) << "live upstairs";
    EXPECT_EQ(CountLive(*objects[1], travellers), staysUp ? 0 : 5) << "live downstairs";
  }
}

TEST_F(RoomTransfer, TheNeighbourComesDownStillHoldingTheControllerAndBothRoomsAreStoredSo) {
  const std::set<std::string> travellers = Travellers();
  ASSERT_EQ(travellers.size(), 5u);
  const Lines lines =
      Run(CarryDown() + R"(, {"do": "until", "log": "Load All:", "seconds": 600}, )" +
          R"({"do": "frames", "count": 5}, {"do": "dump", "what": "scene"}, {"do": "dump", "what": "room"},)" +
          R"( {"do": "dump", "what": "secure"})");
  const auto scenes = All(lines, "scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_STREQ(scenes.back()->GetString(), kDownstairs);
  const auto rooms = All(lines, "records");
  ASSERT_EQ(rooms.size(), 1u);
  const engine::JsonValue& records = *rooms.front();
  EXPECT_EQ(CountIn(records, travellers), 5);
  // The controller still hangs under a holder of the neighbour; the neighbour stands free.
  for (const std::string& guid : travellers) {
    const engine::JsonValue& r = records[guid.c_str()];
    if (r["objectID"].GetInt() == 600) {
      EXPECT_STREQ(r["guidParent"].GetString(), "");
    } else if (r["objectID"].GetInt() == 721) {
      EXPECT_EQ(travellers.count(r["guidParent"].GetString()), 1u) << "the controller left the neighbour's hand";
    }
  }
  // What is stored, not only what is open, agrees: both rooms were committed together.
  const auto secure = All(lines, "secure");
  ASSERT_FALSE(secure.empty());
  const engine::JsonValue& stored = *secure.back();
  ASSERT_TRUE(stored.HasMember(kUpstairs) && stored.HasMember(kDownstairs));
  for (const std::string& guid : travellers) {
    EXPECT_EQ(std::string(stored[kUpstairs].GetString()).find(guid), std::string::npos) << guid << " still upstairs";
    EXPECT_NE(std::string(stored[kDownstairs].GetString()).find(guid), std::string::npos) << guid << " not downstairs";
  }
}

}  // namespace
