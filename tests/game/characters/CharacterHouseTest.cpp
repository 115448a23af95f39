/*
 * Drags a neighbour onto a bed with scripted touches and checks what the room's records say about
 * it before and after the game is killed and restarted. Steps are JSON text: Run wraps them into a
 * scenario, plays it and returns the output lines, in which FindKind and Neighbour look for dumps.
 * Runs within a test share one data folder, so a later run goes on from what an earlier one saved.
 * The test first asks where the bed and the neighbour are, then builds its drag from those places.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "tests/support/TestSupport.h"

// The neighbours of the first house, carried around by a player through the scenario runner on the
// shipped content, across kills and restarts on one data folder.
namespace {

using Lines = std::vector<std::shared_ptr<engine::JsonDocument>>;

constexpr const char* kNeighbour = "6a1f3c52-9d0e-4b7a-8c21-3e5f7a9b1d40";  // 100, in the living room

class CharacterHouse : public ::testing::Test {
 protected:
  // The steps are a comma-separated list with no comma at either end. A scenario that ends with a
  // status other than 0 fails the test and prints its output, but the lines are still returned, so
  // the caller goes on.
  Lines Run(const std::string& steps) {
    ScenarioOptions options;
    options.assetDir = testsupport::SourceAssets();
    options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
    options.dataDir = data_.Path();
    options.secureKeyHex = std::string(64, 'c');
    std::ostringstream out;
    EXPECT_EQ(RunScenarioText(R"({"fixedDt": 0.02, "steps": [)" + steps + "]}", options, out), 0) << out.str();
    return testsupport::JsonLines(out.str());
  }

  // Waits for the load to show in the log, then gives the room 5 more frames. The text has no
  // comma at its ends, so callers put their own around it.
  static std::string Open() {
    return R"({"do": "load", "scene": "GameRoom1"}, {"do": "until", "log": "Load All:", "seconds": 36000}, {"do": "frames", "count": 5})";
  }

  // The record of the neighbour in the n-th room dump of a run.
  static engine::JsonDocument Neighbour(const Lines& lines, int n) {
    engine::JsonDocument out;
    int seen = 0;
    for (const auto& line : lines) {
      if (!line->HasMember("records")) continue;
      // Dumps are counted from 0, and lines without records do not count, so an objects dump in
      // between shifts nothing. A dump that lacks the neighbour gives a null document without a
      // failure here, which is why the test asks whether the seeded record is an object.
      if (seen++ != n) continue;
      const engine::JsonValue& records = (*line)["records"];
      if (records.HasMember(kNeighbour)) out.CopyFrom(records[kNeighbour], out.GetAllocator());
      return out;
    }
    ADD_FAILURE() << "no room dump " << n;
    return out;
  }

  // The GUID of the first live object of a kind in the first objects dump, and its place.
  static std::string FindKind(const Lines& lines, const std::string& kind, double* x = nullptr, double* y = nullptr) {
    // When the kind is not found, x and y keep the values the caller gave them and the returned
    // GUID is empty.
    for (const auto& line : lines) {
      if (!line->HasMember("objects")) continue;
      for (const auto& o : (*line)["objects"].GetArray()) {
        if (o["kind"].GetString() != kind) continue;
        if (x != nullptr) *x = o["x"].GetDouble();
        if (y != nullptr) *y = o["y"].GetDouble();
        return o["guid"].GetString();
      }
    }
    ADD_FAILURE() << "no " << kind;
    return "";
  }

  testsupport::TempDir data_;
};

TEST_F(CharacterHouse, CarriedOntoTheBedItLiesDownAndIsStillLyingAfterAKillAndARestart) {
  const Lines first = Run(Open() + R"(, {"do": "dump", "what": "objects"})");
  double bedX = 0;
  double bedY = 0;
  const std::string bed = FindKind(first, "Lie_Obj", &bedX, &bedY);
  const engine::JsonDocument seeded = Neighbour(Run(Open() + R"(, {"do": "dump", "what": "room"})"), 0);
  ASSERT_TRUE(seeded.IsObject()) << "the neighbour is in the seed";
  const double x = seeded["localPosX"].GetDouble();
  const double y = seeded["localPosY"].GetDouble();

  // Picked up by the chest, carried to the left edge until the bedroom shows, let go over the bed.
  const std::string steps =
      Open() +
      engine::Concat(R"(, {"do": "press", "at": [)", x, ", ", y + 1.5, R"(]}, {"do": "move", "to": [)", x - 0.5, ", ",
                     y + 2.5, R"(], "seconds": 0.2}, {"do": "dump", "what": "room"},)") +
      R"( {"do": "move", "to": [20, 300], "space": "screen", "seconds": 0.2}, {"do": "wait", "seconds": 0.85},)" +
      engine::Concat(R"( {"do": "move", "to": [)", bedX + 0.3, ", ", bedY + 3.5,
                     R"(], "seconds": 0.2}, {"do": "move", "to": [)", bedX + 0.3, ", ", bedY + 0.9,
                     R"(], "seconds": 0.2}, {"do": "release"},)") +
      R"( {"do": "wait", "seconds": 0.4}, {"do": "dump", "what": "room"},)"
      R"( {"do": "wait", "seconds": 1.0}, {"do": "dump", "what": "room"},)"
      R"( {"do": "wait", "seconds": 3.0}, {"do": "kill"}, )" +
      Open() + R"(, {"do": "frames", "count": 30}, {"do": "dump", "what": "room"}, {"do": "restart"}, )" + Open() +
      R"(, {"do": "frames", "count": 30}, {"do": "dump", "what": "room"})";
  const Lines lines = Run(steps);
  EXPECT_STREQ(Neighbour(lines, 0)["currentAnim"].GetString(), "hold") << "carried, it hangs from the finger";
  const engine::JsonDocument lyingDown = Neighbour(lines, 1);
  EXPECT_STREQ(lyingDown["guidParent"].GetString(), bed.c_str());
  EXPECT_STREQ(lyingDown["currentAnim"].GetString(), "idle_to_lie1") << "the way down first";
  // Dump 2 is taken 1.4 s after the release (0.4 and then 1.0), when the way down must be over.
  // Dump 3 follows the kill and dump 4 the restart, so the same three checks cover the live room
  // and both ways of coming back.
  for (int dump = 2; dump <= 4; ++dump) {
    SCOPED_TRACE(dump);
    const engine::JsonDocument lying = Neighbour(lines, dump);
    EXPECT_STREQ(lying["guidParent"].GetString(), bed.c_str());
    EXPECT_STREQ(lying["currentAnim"].GetString(), "lie1");
    EXPECT_EQ(lying["indexHandCharacter"].GetInt(), 2);
  }
}

}  // namespace
