/*
 * Turns short calls into JSON steps for the scenario runner and reads its output back. Run plays
 * the steps and parses the output lines; ObjectsOf, LastRoom, Find and ByGuid pick objects and
 * records out of those, while Open and PanTo only write step text for a later Run.
 */
#include "tests/game/world/ShippedHouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/core/Format.h"
#include "tests/support/TestSupport.h"

namespace housetest {

Lines Run(const std::filesystem::path& dataDir, const std::string& steps) {
  ScenarioOptions options;
  options.assetDir = testsupport::SourceAssets();
  options.dataDir = dataDir;
  // The same fixed key on every call, so a second Run on the same data folder can read what the
  // first one stored.
  options.secureKeyHex = std::string(64, 'c');
  std::ostringstream out;
  EXPECT_EQ(RunScenarioText(R"({"fixedDt": 0.02, "steps": [)" + steps + "]}", options, out), 0) << out.str();
  return testsupport::JsonLines(out.str());
}

std::string Open() {
  return R"({"do": "load", "scene": "GameRoom1"}, {"do": "until", "log": "Load All:", "seconds": 36000}, {"do": "frames", "count": 5})";
}

std::vector<LiveObject> ObjectsOf(const engine::JsonValue& line) {
  std::vector<LiveObject> out;
  if (!line.HasMember("objects")) return out;
  for (const auto& o : line["objects"].GetArray()) {
    out.push_back({o["guid"].GetString(), o["kind"].GetString(), o["parent"].GetString(), o["x"].GetDouble(),
                   o["y"].GetDouble(), o["z"].GetDouble(), o["order"].GetInt()});
  }
  return out;
}

// Searches from the end. The reference points into lines, which must outlive it.
const engine::JsonValue& LastRoom(const Lines& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if ((**it).HasMember("records")) return (**it)["records"];
  }
  static const engine::JsonDocument empty;
  ADD_FAILURE() << "no room dump";
  return empty;
}

const LiveObject& Find(const std::vector<LiveObject>& objects, const std::string& kind, const std::string& parentKind) {
  for (const auto& o : objects) {
    if (o.kind != kind) continue;
    if (parentKind.empty()) return o;
    const auto parent =
        std::find_if(objects.begin(), objects.end(), [&](const LiveObject& p) { return p.guid == o.parent; });
    if (parent != objects.end() && parent->kind == parentKind) return o;
  }
  static const LiveObject none;
  ADD_FAILURE() << "no " << kind << (parentKind.empty() ? "" : " in a " + parentKind);
  return none;
}

const LiveObject* ByGuid(const std::vector<LiveObject>& objects, const std::string& guid) {
  const auto it = std::find_if(objects.begin(), objects.end(), [&](const LiveObject& o) { return o.guid == guid; });
  return it == objects.end() ? nullptr : &*it;
}

std::string PanTo(double& cameraX, double x, double screenY) {
  constexpr double kHalfWidth = 640.0 / kPixelsPerUnit;
  x = std::clamp(x, -10.0 + kHalfWidth, 54.0 - kHalfWidth);
  std::string steps;
  while (std::abs(x - cameraX) > 0.01) {
    // Dragging left moves the camera right. The longest drag, 14 units, is 14 * 72 = 1008 px, from
    // 1144 to 136 around the middle column 640; longer ways take several drags.
    const double move = std::clamp(x - cameraX, -14.0, 14.0);
    const double from = 640.0 + move * kPixelsPerUnit / 2.0;
    const double to = 640.0 - move * kPixelsPerUnit / 2.0;
    steps += engine::Concat(R"({"do": "drag", "space": "screen", "from": [)", from, ", ", screenY, "], \"to\": [", to,
                            ", ", screenY, R"(], "seconds": 0.5}, {"do": "frames", "count": 3}, )");
    cameraX += move;
  }
  // The text ends in a comma, so another step must follow it. It is empty when the camera is there
  // already.
  return steps;
}

}  // namespace housetest
