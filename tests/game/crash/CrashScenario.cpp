/*
 * Writes the script of steps that a game process plays and turns the lines it prints back into
 * what the crash tests check. The step methods of Scenario append finished JSON text to one list
 * in call order and return the scenario, so calls chain; Text wraps the list with the seed.
 * ReadReports walks the output in order, passes room states to a RoomHistory and refreshes a
 * RoomKnowledge. PlanDrags reads that knowledge to aim the next run's drags, so a run's output has
 * to be read before the following run is planned.
 */
#include "tests/game/crash/CrashScenario.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "game/world/ObjectData.h"
#include "game/world/RecordDictionary.h"

namespace crashtest {
namespace {

using engine::JsonMember;
using engine::JsonValue;
using engine::JsonWriter;

// The most game time the room may take to open; far more than it needs, but a bound.
constexpr double kOpenSeconds = 600.0;
// Drops stay this close to the camera (the view is about 17.8 wide at 1280 x 720), so every press
// lands on screen.
constexpr float kViewHalfWidth = 6.0f;
// Bounds the random shift, not the whole drag: an object outside the view band is pulled to its
// edge, however far that is.
constexpr float kLongestMove = 3.0f;

enum class LineKind { Other, Error, Room, Secure, Objects };

// Lines are {"step":N,"do":...} or {"step":N,"error":...}: the part after the step number tells.
LineKind KindOf(std::string_view line, std::string_view& rest) {
  // The match is on raw text, so it relies on the game's key order and on there being no spaces.
  // For {"step":7,"do":"dump","room":... the rest starts at "do". It is a view into the line and
  // stays unset when there is no comma.
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return LineKind::Other;
  rest = line.substr(comma + 1);
  const auto starts = [&rest](std::string_view prefix) { return rest.substr(0, prefix.size()) == prefix; };
  if (starts(R"("error":)")) return LineKind::Error;
  if (starts(R"("do":"dump","room":)")) return LineKind::Room;
  if (starts(R"("do":"dump","secure":)")) return LineKind::Secure;
  if (starts(R"("do":"dump","objects":)")) return LineKind::Objects;
  return LineKind::Other;
}

struct StepPoint {
  const char* key;
  float x, y;
};

// A touch step: its points as [x, y] members and, when given, how long it takes.
std::string TouchStep(const char* what, std::initializer_list<StepPoint> points, std::optional<double> seconds) {
  JsonWriter w;
  w.StartObject();
  w.Key("do");
  w.String(what);
  for (const StepPoint& p : points) {
    w.Key(p.key);
    w.StartArray();
    w.Float(p.x);
    w.Float(p.y);
    w.EndArray();
  }
  // A press has no duration, so the key is left out rather than written as zero.
  if (seconds) {
    w.Key("seconds");
    w.Double(*seconds);
  }
  w.EndObject();
  return w.Take();
}

}  // namespace

// Adds two steps, not one, which counts when output lines are compared with steps. The second
// holds the script until the log shows the room loaded, so later dumps and touches find it open.
Scenario& Scenario::Open() {
  JsonWriter load;
  load.StartObject();
  load.Key("do");
  load.String("load");
  load.Key("scene");
  load.String(kFirstRoom);
  load.EndObject();
  steps_.push_back(load.Take());
  JsonWriter until;
  until.StartObject();
  until.Key("do");
  until.String("until");
  until.Key("log");
  until.String("Load All:");
  until.Key("seconds");
  until.Double(kOpenSeconds);
  until.EndObject();
  steps_.push_back(until.Take());
  return *this;
}

// The name chosen here decides how ReadReports treats the answer: "room", "secure" and "objects"
// are read, while a "log" dump falls under Other and is left to the caller.
Scenario& Scenario::Dump(const char* what) {
  JsonWriter w;
  w.StartObject();
  w.Key("do");
  w.String("dump");
  w.Key("what");
  w.String(what);
  w.EndObject();
  steps_.push_back(w.Take());
  return *this;
}

Scenario& Scenario::Wait(double seconds) {
  JsonWriter w;
  w.StartObject();
  w.Key("do");
  w.String("wait");
  w.Key("seconds");
  w.Double(seconds);
  w.EndObject();
  steps_.push_back(w.Take());
  return *this;
}

Scenario& Scenario::Drag(float fromX, float fromY, float toX, float toY, double seconds) {
  steps_.push_back(TouchStep("drag", {{"from", fromX, fromY}, {"to", toX, toY}}, seconds));
  return *this;
}

Scenario& Scenario::Press(float x, float y) {
  steps_.push_back(TouchStep("press", {{"at", x, y}}, std::nullopt));
  return *this;
}

Scenario& Scenario::MoveTo(float x, float y, double seconds) {
  steps_.push_back(TouchStep("move", {{"to", x, y}}, seconds));
  return *this;
}

Scenario& Scenario::Release() {
  steps_.push_back(R"({"do":"release"})");
  return *this;
}

// Steps are already JSON, so they are joined unescaped. Two steps A and B give "steps":[A, then B
// on a new line; no steps give an empty array.
std::string Scenario::Text() const {
  std::string text = R"({"seed":)" + std::to_string(seed_) + R"(,"steps":[)";
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (i > 0) text += ",\n";
    text += steps_[i];
  }
  return text + "]}\n";
}

// Without an objects dump the plan is empty, so the first run on a new folder drags nothing.
std::vector<Drag> PlanDrags(const RoomKnowledge& known, std::mt19937_64& rng, std::size_t count) {
  struct Movable {
    float x, y;
  };
  std::vector<Movable> movable;
  const JsonValue* objects = known.objects ? JsonMember(*known.objects, "objects") : nullptr;
  if (objects == nullptr || !objects->IsArray()) return {};
  auto records = RecordDictionary::FromJson(known.records, "room");
  for (const JsonValue& o : objects->GetArray()) {
    const JsonValue* guid = JsonMember(o, "guid");
    const JsonValue* x = JsonMember(o, "x");
    const JsonValue* y = JsonMember(o, "y");
    const JsonValue* isStatic = JsonMember(o, "static");
    const JsonValue* active = JsonMember(o, "active");
    // Each type test comes before the value is read, since the typed getters require a matching
    // type. Static and inactive objects drop out here too.
    if (guid == nullptr || !guid->IsString() || x == nullptr || !x->IsNumber() || y == nullptr || !y->IsNumber() ||
        isStatic == nullptr || !isStatic->IsBool() || isStatic->GetBool() || active == nullptr || !active->IsBool() ||
        !active->GetBool()) {
      continue;
    }
    // Things only: a character's holders move with it, and a character let go over a door or a
    // stair would take the game to another room.
    const ObjectData* record = records ? records->Find(guid->GetString()) : nullptr;
    if (record == nullptr || record->indexHandCharacter != ObjectData::kRoleObject) continue;
    movable.push_back({x->GetFloat(), y->GetFloat()});
  }
  // An empty list must end here: the mean below divides by its size, and the upper bound of pick,
  // size() - 1, would wrap around.
  if (movable.empty()) return {};
  float center = 0.0f;
  if (known.cameraX) {
    center = *known.cameraX;
  } else {
    for (const Movable& m : movable) center += m.x;
    center /= static_cast<float>(movable.size());
  }
  std::uniform_real_distribution<float> move(-kLongestMove, kLongestMove);
  std::uniform_int_distribution<std::size_t> pick(0, movable.size() - 1);
  std::vector<Drag> drags;
  while (drags.size() < count) {
    Movable& m = movable[pick(rng)];
    // With the center at 2 the band is -4 to 8, so an object at 7 shifted by 2.5 is dropped at 8,
    // not 9.5.
    const float to = std::clamp(m.x + move(rng), center - kViewHalfWidth, center + kViewHalfWidth);
    drags.push_back({m.x, m.y, to, m.y});
    // The same object may be picked again, and its next drag must start where this one leaves it.
    m.x = to;
  }
  return drags;
}

// A missing dump, a missing key and a value that is not a string all give nullopt, which the
// history takes as no stored room.
std::optional<std::string> SecureValue(const JsonValue& line, const char* key) {
  const JsonValue* secure = JsonMember(line, "secure");
  const JsonValue* value = secure != nullptr ? JsonMember(*secure, key) : nullptr;
  if (value == nullptr || !value->IsString()) return std::nullopt;
  return std::string(value->GetString(), value->GetStringLength());
}

// A bad line is added to the failures and reading goes on, so the history still receives the
// states after it.
std::vector<std::string> ReadReports(const std::vector<std::string>& lines, RoomHistory& history,
                                     RoomKnowledge& known) {
  static const std::string kRoomDump = std::string(R"("do":"dump","room":")") + kFirstRoom + R"(","records":)";
  std::vector<std::string> failures;
  // Most dumps repeat the one before: those are skipped unparsed.
  std::string_view lastRoom;
  std::string_view lastSecure;
  // Only the newest positions matter for planning, so earlier objects dumps are passed over and
  // one is parsed after the loop.
  const std::string* lastObjects = nullptr;
  for (const std::string& line : lines) {
    std::string_view rest;
    switch (KindOf(line, rest)) {
      case LineKind::Error:
        failures.push_back(line);
        break;
      case LineKind::Objects:
        lastObjects = &line;
        break;
      case LineKind::Room: {
        // The records are written by the writer that saves them: their text is the state.
        if (rest.substr(0, kRoomDump.size()) != kRoomDump || rest.back() != '}') {
          failures.push_back("the open room is not " + std::string(kFirstRoom) + ": " + line.substr(0, 200));
          break;
        }
        // Cuts the prefix and the closing brace of the line itself, leaving the exact bytes of the
        // records for comparison with stored text.
        const std::string_view records = rest.substr(kRoomDump.size(), rest.size() - kRoomDump.size() - 1);
        // Only neighbouring repeats are dropped: states A, A, B, A reach the history as A, B, A.
        if (records == lastRoom) break;
        lastRoom = records;
        known.records = std::string(records);
        history.Held(known.records);
        break;
      }
      case LineKind::Secure: {
        // Compares the part after the step number, as whole lines would differ at every step.
        if (rest == lastSecure) break;
        lastSecure = rest;
        auto doc = engine::ParseJson(line, "game output");
        if (!doc) {
          failures.push_back(doc.error());
          break;
        }
        history.Written(SecureValue(**doc, kFirstRoom));
        break;
      }
      case LineKind::Other:
        break;
    }
  }
  // If the dump does not parse, the objects known from before stay in place.
  if (lastObjects != nullptr) {
    if (auto doc = engine::ParseJson(*lastObjects, "objects dump")) known.objects = *doc;
  }
  return failures;
}

}  // namespace crashtest
