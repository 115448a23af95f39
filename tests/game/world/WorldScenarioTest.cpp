#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/core/Json.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs a scenario on the shipped content and returns its output lines as JSON.
std::vector<std::shared_ptr<engine::JsonDocument>> RunOnShippedContent(const std::string& scenario) {
  ScenarioOptions options;
  options.assetDir = testsupport::SourceAssets();
  options.secureKeyHex = std::string(64, 'b');
  std::ostringstream out;
  EXPECT_EQ(RunScenarioText(scenario, options, out), 0) << out.str();
  return testsupport::JsonLines(out.str());
}

TEST(WorldScenario, AShippedRoomDumpsTheSameAfterARestart) {
  // Templates load on worker threads while headless frames run as fast as they can: in game time
  // the wait for a room can be long, so the limits are generous.
  auto lines = RunOnShippedContent(R"({"steps": [
      {"do": "load", "scene": "GameRoom1"},
      {"do": "until", "log": "Load All:", "seconds": 36000},
      {"do": "dump", "what": "scene"},
      {"do": "dump", "what": "room"},
      {"do": "dump", "what": "objects"},
      {"do": "restart"},
      {"do": "load", "scene": "GameRoom1"},
      {"do": "until", "log": "Load All:", "seconds": 36000},
      {"do": "dump", "what": "room"},
      {"do": "dump", "what": "objects"}]})");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(engine::ToJsonString(*lines[2]), R"({"step":3,"do":"dump","scene":"GameRoom1","loaded":true})");

  const engine::JsonValue& room = (*lines[3])["records"];
  ASSERT_TRUE(room.IsObject());
  // The seed furnishes the whole house.
  EXPECT_GT(room.MemberCount(), 100u);
  EXPECT_EQ(std::string((*lines[3])["room"].GetString()), "GameRoom1");
  const engine::JsonValue& objects = (*lines[4])["objects"];
  ASSERT_TRUE(objects.IsArray());
  // Every record is a live object, and each hangs under
  // the object its record names.
  ASSERT_EQ(objects.Size(), room.MemberCount());
  for (const auto& o : objects.GetArray()) {
    const std::string guid = o["guid"].GetString();
    SCOPED_TRACE(guid);
    ASSERT_TRUE(room.HasMember(guid.c_str()));
    EXPECT_STREQ(o["parent"].GetString(), room[guid.c_str()]["guidParent"].GetString());
  }

  EXPECT_EQ(engine::ToJsonString((*lines[8])["records"]), engine::ToJsonString(room));
  EXPECT_EQ(engine::ToJsonString((*lines[9])["objects"]), engine::ToJsonString(objects));
}

}  // namespace
