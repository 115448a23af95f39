#pragma once

// Scenarios for a game process that keeps changing the first room, and what its output says.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "tests/game/crash/RoomHistory.h"

namespace crashtest {

inline constexpr const char* kFirstRoom = "GameRoom1";
inline constexpr const char* kFirstCamera = "CameraRoom1";

// A scenario file, one step at a time.
class Scenario {
 public:
  explicit Scenario(std::uint32_t gameSeed) : seed_(gameSeed) {}

  // Loads the first room and waits until all its objects are there.
  Scenario& Open();
  Scenario& Dump(const char* what);
  Scenario& Wait(double seconds);
  Scenario& Drag(float fromX, float fromY, float toX, float toY, double seconds);
  // A finger goes down, moves (over `seconds`) and goes up, as three steps: the game goes on with
  // the object in the finger between them.
  Scenario& Press(float x, float y);
  Scenario& MoveTo(float x, float y, double seconds);
  Scenario& Release();

  // The runner prints one line per step.
  std::size_t Steps() const { return steps_.size(); }
  std::string Text() const;

 private:
  std::uint32_t seed_;
  std::vector<std::string> steps_;
};

// What the game last showed of the first room, carried from one process to the next to plan drags.
struct RoomKnowledge {
  std::shared_ptr<engine::JsonDocument> objects;  // the last `dump objects`
  std::string records;                            // the records of the last `dump room`
  std::optional<float> cameraX;                   // where the room camera was saved
};

struct Drag {
  float fromX, fromY, toX, toY;
};

// Sideways drags of things a finger can move (not characters), picked at random: each from where
// it was last seen (or dropped by an earlier drag of the plan) to a point near it that stays in
// view. A press may take something else lying there: any change is a change.
std::vector<Drag> PlanDrags(const RoomKnowledge& known, std::mt19937_64& rng, std::size_t count);

// Goes through a process's output in order: room dumps are states held, GameRoom1 in secure dumps
// states written (a process that keeps its disk is never told a save failed). Updates `known`;
// lines that report a failed step are returned.
std::vector<std::string> ReadReports(const std::vector<std::string>& lines, RoomHistory& history, RoomKnowledge& known);

// The value of one key in a `dump secure` line; none when the line is no such dump or lacks it.
std::optional<std::string> SecureValue(const engine::JsonValue& line, const char* key);

}  // namespace crashtest
