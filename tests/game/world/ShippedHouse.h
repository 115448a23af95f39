#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"

// The first house as the game ships it, played through the scenario runner: what the house
// scenario tests share.
namespace housetest {

using Lines = std::vector<std::shared_ptr<engine::JsonDocument>>;

// 720 px for the 10 units of the view.
inline constexpr double kPixelsPerUnit = 72.0;
// A carried thing rides this far above the finger (the carry offset of the shipped templates): to
// put a thing at a point, the finger lets go this far below it.
inline constexpr double kCarryLift = 0.6;

// A live world object as an objects dump shows it.
struct LiveObject {
  std::string guid;
  std::string kind;
  std::string parent;
  double x = 0;
  double y = 0;
  double z = 0;
  int order = 0;  // the sorting order it is drawn with
};

// Plays the steps on the shipped content and this data folder, headless at 0.02 s a frame; the
// run must end well. Answers its output lines.
Lines Run(const std::filesystem::path& dataDir, const std::string& steps);
// The steps that open the first house and wait until it is whole.
std::string Open();
// The objects of one dump line.
std::vector<LiveObject> ObjectsOf(const engine::JsonValue& line);
// The records of the last room dump.
const engine::JsonValue& LastRoom(const Lines& lines);
// The first object of that kind (inside an object of `parentKind` when given); a failure when none.
const LiveObject& Find(const std::vector<LiveObject>& objects, const std::string& kind,
                       const std::string& parentKind = "");
const LiveObject* ByGuid(const std::vector<LiveObject>& objects, const std::string& guid);

// Drags a finger along a bare stretch of wall (at screen row `screenY`, in pixels from the bottom)
// until the camera stands at x, as a player pans; the camera keeps to the house's edges, and
// `cameraX` follows it.
std::string PanTo(double& cameraX, double x, double screenY);

}  // namespace housetest
