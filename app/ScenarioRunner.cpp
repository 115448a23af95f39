/*
 * Plays a scenario, a JSON object with a few settings and an array of steps, against a game
 * without a window, and prints a line for each finished step. Run checks the settings, picks the
 * data folder and hands the steps in order to RunStep, which drives the game frame by frame at a
 * fixed time step. The first failing step or a stop signal ends the run. A log sink gathers the
 * game's log lines on the side, for the steps that wait for a line or dump the log.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <csignal>
#include <limits>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <vector>

#include "app/InterfaceDump.h"
#include "app/StepSummary.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StopSignals.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/save/SecureStore.h"
#include "game/Game.h"
#include "game/world/WorldDump.h"

namespace {

using engine::Concat;
using engine::Error;
using engine::Result;
using engine::JsonMember;
using engine::JsonValue;
using engine::JsonWriter;
using engine::Status;

// Bounds of the numbers a scenario may hold: every step ends in bounded time and every value fits
// the type the game takes it in.
constexpr double kMinFixedDt = 0.001;
// Above one second a frame would be too coarse; FramesFor divides by this value, so its lower
// bound also keeps the frame counts finite.
constexpr double kMaxFixedDt = 1.0;
constexpr int kMaxScreenSide = 4096;
constexpr double kMaxStepSeconds = 86400.0;  // wait, until: a day of game time
constexpr double kMaxTouchSeconds = 60.0;    // a gesture's time, as the touch steps wait for it
// The limit matters for small time steps: at a fixedDt of 0.001 it is reached after about 6000
// seconds, well before the limit of a day.
constexpr std::int64_t kMaxStepFrames = 6'000'000;  // a day at 60 frames a second
// Coordinates end up as floats, which near one million still step by 1/16, so whole numbers
// survive the conversion.
constexpr int kMaxCoordinate = 1'000'000;

struct StepError {
  std::string message;
};

// Holds one run: its settings, its data folder and the game now open. The log sink keeps a pointer
// to the object, and the destructor deletes the temporary folder, so it can be neither copied nor
// moved.
class Runner {
 public:
  // The sink is added before there is a game, so the lines a game logs while it is being made are
  // caught too. The lock pairs with the ones in Until and Dump.
  Runner(const ScenarioOptions& options, std::ostream& out) : options_(options), out_(out) {
    sinkId_ = engine::Log::AddSink([this](std::string_view line) {
      std::lock_guard lock(logMutex_);
      logSinceDump_.emplace_back(line);
      ++logCount_;
      recent_.emplace_back(line);
      if (recent_.size() > 10000) recent_.erase(recent_.begin(), recent_.begin() + 5000);
    });
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // The order counts. The game goes first, while the sink and the data folder it may still use
  // exist; the sink goes before the members it writes to. Left to the members' own order, the log
  // lists would be destroyed before the game.
  ~Runner() {
    game_.reset();
    engine::Log::RemoveSink(sinkId_);
    // A folder given by the caller is left alone. The error code form keeps a failed removal from
    // throwing out of the destructor.
    if (ownsDataDir_) {
      std::error_code ec;
      std::filesystem::remove_all(dataDir_, ec);
    }
  }

  // Returns the exit status. Steps are numbered from 1; number 0 in a failure means trouble before
  // the first step.
  int Run(const std::string& text) {
    auto parsed = engine::ParseJson(text, "scenario");
    if (!parsed) return Fail(0, parsed.error());
    const JsonValue& doc = **parsed;
    if (!doc.IsObject()) return Fail(0, "scenario: the file must hold a JSON object");
    if (Status s = ReadHeader(doc); !s) return Fail(0, s.error());
    const JsonValue* steps = JsonMember(doc, "steps");
    if (steps == nullptr || !steps->IsArray()) return Fail(0, "scenario: missing \"steps\" array");

    if (options_.dataDir) {
      dataDir_ = *options_.dataDir;
    } else {
      dataDir_ = engine::MakeTempDir("plumvale-scenario");
      ownsDataDir_ = true;
      if (dataDir_.empty()) return Fail(0, "scenario: cannot make a temporary data folder");
    }

    int index = 0;
    for (const auto& step : steps->GetArray()) {
      ++index;
      const JsonValue* what = JsonMember(step, "do");
      if (what == nullptr || !what->IsString()) return Fail(index, "step has no \"do\"");
      const std::string op = what->GetString();
      // The game starts by itself before the first step unless that step starts or loads it.
      if (index == 1 && op != "start" && op != "load") {
        if (Status s = StartGame(); !s) return Fail(index, s.error());
      }
      JsonWriter w;
      w.StartObject();
      w.Key("step");
      w.Int(index);
      w.Key("do");
      w.String(op);
      // The step adds its own results to the object opened above. If it fails, this half-written
      // object is dropped and Fail prints a new one.
      Status ran = RunStep(op, step, w);
      // A stop signal ends the run here, the step done or cut short; the game is closed in order
      // when the runner goes.
      if (const int signal = engine::StopSignal(); signal != 0) return Stopped(index, signal);
      // Looked at only after the stop signal: a loop cut short by a signal can return an error,
      // and the run should then report the signal.
      if (!ran) return Fail(index, ran.error());
      // The object has to be closed before View is used, because DescribeStep parses the line as
      // complete JSON.
      w.EndObject();
      if (options_.summary) {
        out_ << DescribeStep(step, w.View()) << '\n';
      } else {
        out_ << w.View() << '\n';
      }
      // Flushed after each step, so a reader at the other end of a pipe sees the result before the
      // next step begins.
      out_.flush();
    }
    return 0;
  }

 private:
  // Takes the optional settings; one that is absent keeps the default given at its field. It runs
  // before any game is made, because MakeGame copies these values into the game's options.
  Status ReadHeader(const JsonValue& doc) {
    if (const JsonValue* dt = JsonMember(doc, "fixedDt")) {
      // Written as a negated >= so that a NaN, for which every comparison is false, is refused as
      // well.
      if (!dt->IsNumber() || !(dt->GetDouble() >= kMinFixedDt) || dt->GetDouble() > kMaxFixedDt) {
        return Error{Concat("scenario: \"fixedDt\" must be a number of seconds from ", kMinFixedDt, " to ",
                            kMaxFixedDt)};
      }
      fixedDt_ = static_cast<float>(dt->GetDouble());
    }
    if (const JsonValue* screen = JsonMember(doc, "screen")) {
      if (!screen->IsArray() || screen->Size() != 2 || !(*screen)[0].IsInt() || !(*screen)[1].IsInt() ||
          (*screen)[0].GetInt() <= 0 || (*screen)[1].GetInt() <= 0 || (*screen)[0].GetInt() > kMaxScreenSide ||
          (*screen)[1].GetInt() > kMaxScreenSide) {
        return Error{Concat("scenario: \"screen\" must be [width, height] in pixels, each from 1 to ", kMaxScreenSide)};
      }
      screenW_ = (*screen)[0].GetInt();
      screenH_ = (*screen)[1].GetInt();
    }
    if (const JsonValue* seed = JsonMember(doc, "seed")) {
      if (!seed->IsUint()) return Error{"scenario: \"seed\" must be a non-negative integer"};
      seed_ = seed->GetUint();
    }
    return {};
  }

  // Exits with 128 plus the signal's number, as shells report a process ended by a signal:
  // SIGTERM, 15, gives 143.
  int Stopped(int index, int signal) {
    JsonWriter w;
    w.StartObject();
    w.Key("step");
    w.Int(index);
    w.Key("signal");
    w.String(engine::StopSignalName(signal));
    w.EndObject();
    out_ << w.View() << '\n';
    out_.flush();
    return 128 + signal;
  }

  // Prints the failure in the form the run uses and returns the exit status, so Run can end with
  // `return Fail(...)`.
  int Fail(int index, const std::string& message) {
    if (options_.summary) {
      out_ << "Step " << index << " failed: " << message << '\n';
      out_.flush();
      return 1;
    }
    JsonWriter w;
    w.StartObject();
    w.Key("step");
    w.Int(index);
    w.Key("error");
    w.String(message);
    w.EndObject();
    out_ << w.View() << '\n';
    out_.flush();
    return 1;
  }

  // May be called when a game exists already. After a "load" as first step the game is made but
  // perhaps not started, and a "start" then starts it; on a started game this does nothing.
  Status StartGame() {
    if (game_) {
      if (!game_->HasStarted()) return game_->Start();
      return {};
    }
    if (Status s = MakeGame(); !s) return s;
    return game_->Start();
  }

  // Makes a game from the scenario's settings without starting it. Restart and kill come here too,
  // so each new game gets the same seed, screen and data folder as the one before.
  Status MakeGame() {
    GameOptions options;
    options.assetDir = options_.assetDir;
    options.builtAssetDir = options_.builtAssetDir;
    options.dataDir = dataDir_;
    // Steps turn seconds into a number of frames, which is only right if each frame advances the
    // game by exactly fixedDt_.
    options.fixedDeltaMode = true;
    options.fixedDelta = fixedDt_;
    options.seed = seed_;
    options.screenWidth = screenW_;
    options.screenHeight = screenH_;
    options.secureKeyHex = options_.secureKeyHex;
    auto made = Game::Create(options);
    if (!made) return Error{made.error()};
    game_ = std::move(*made);
    // Called before the game starts or loads a scene, so what the hook registers is there when the
    // first scene needs it.
    if (options_.onGameCreated) options_.onGameCreated(*game_);
    return {};
  }

  // Every loop of frames ends early on a stop signal.
  static bool Stopping() { return engine::StopSignal() != 0; }

  void Frames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !Stopping(); ++i) game_->Frame();
  }

  // Seconds are bounded by Number and fixedDt_ from below, so the count fits comfortably.
  std::int64_t FramesFor(double seconds) const {
    // Rounds to the nearest frame: at 1/60 s, 0.5 s makes 30 frames, while 0.004 s, about a
    // quarter of a frame, makes none.
    return static_cast<std::int64_t>(std::llround(seconds / static_cast<double>(fixedDt_)));
  }

  // The frames `seconds` of game time take, refused above what one step may run.
  Result<std::int64_t> StepFrames(double seconds, const char* name) const {
    // A day at 1/60 s is 5,184,000 frames and passes; the same day at 0.001 s would be about 86
    // million and is refused before any frame runs.
    const std::int64_t frames = FramesFor(seconds);
    if (frames > kMaxStepFrames) {
      return Error{Concat("\"", name, "\" of ", seconds, " s at this fixedDt is more than the ", kMaxStepFrames,
                          " frames one step may run")};
    }
    return frames;
  }

  // Copies by length and not up to the first zero byte, so a string that contains one is kept
  // whole.
  static Result<std::string> String(const JsonValue& step, const char* name) {
    const JsonValue* v = JsonMember(step, name);
    if (v == nullptr || !v->IsString()) return Error{Concat("\"", name, "\" must be a string")};
    return std::string(v->GetString(), v->GetStringLength());
  }
  // The fallback stands in only for an absent member; one that is present but of the wrong type,
  // negative or too large is an error. Without a fallback the member is required.
  static Result<double> Number(const JsonValue& step, const char* name, double max,
                               std::optional<double> fallback = {}) {
    const JsonValue* v = JsonMember(step, name);
    if (v == nullptr && fallback) return *fallback;
    if (v == nullptr || !v->IsNumber() || !std::isfinite(v->GetDouble()) || v->GetDouble() < 0) {
      return Error{Concat("\"", name, "\" must be a non-negative number")};
    }
    if (v->GetDouble() > max) return Error{Concat("\"", name, "\" must be at most ", max)};
    return v->GetDouble();
  }

  // Runs one step by its name and lets it add results to `w`. Run makes sure that a game exists
  // before the steps other than "start" and "load", and ends at the first failure, so the branches
  // below use game_ without a check.
  Status RunStep(const std::string& op, const JsonValue& step, JsonWriter& w) {
    if (op == "start") return StartGame();
    if (op == "load") {
      auto scene = String(step, "scene");
      if (!scene) return Error{scene.error()};
      // As the first step, "load" makes the game but does not start it, so the named scene is
      // asked for in place of the usual start.
      if (!game_) {
        if (Status s = MakeGame(); !s) return s;
      }
      return game_->Load(*scene);
    }
    if (op == "wait") {
      auto seconds = Number(step, "seconds", kMaxStepSeconds);
      if (!seconds) return Error{seconds.error()};
      auto frames = StepFrames(*seconds, "seconds");
      if (!frames) return Error{frames.error()};
      Frames(*frames);
      return {};
    }
    if (op == "frames") {
      const JsonValue* count = JsonMember(step, "count");
      // The 64-bit test comes before the value is read, so a fraction or a number beyond that
      // range is refused and not cut down.
      if (count == nullptr || !count->IsInt64() || count->GetInt64() < 0 || count->GetInt64() > kMaxStepFrames) {
        return Error{Concat("\"count\" must be an integer from 0 to ", kMaxStepFrames)};
      }
      Frames(count->GetInt64());
      return {};
    }
    if (op == "until") return Until(step, w);
    if (op == "dump") return Dump(step, w);
    if (op == "setPlain") return SetPlain(step);
    if (op == "setSecure") {
      // Both members are read first, but nothing is stored unless both are strings.
      auto key = String(step, "key");
      auto value = String(step, "string");
      if (!key) return Error{key.error()};
      if (!value) return Error{value.error()};
      game_->Secure().SetString(*key, *value);
      return game_->Secure().Save();
    }
    if (op == "deleteKey") {
      auto key = String(step, "key");
      auto store = String(step, "store");
      if (!key) return Error{key.error()};
      // A missing "store" and a wrong name share one message. The key is checked before it, so no
      // store is touched on a bad step.
      if (!store || (*store != "plain" && *store != "secure")) return Error{"\"store\" must be \"plain\" or \"secure\""};
      if (*store == "plain") {
        game_->Plain().DeleteKey(*key);
        return game_->Plain().Save();
      }
      game_->Secure().DeleteKey(*key);
      return game_->Secure().Save();
    }
    if (op == "restart") {
      game_.reset();  // an orderly close: the game's own closing hooks run
      // The old game must be gone by now, as the new one opens the same data folder and should
      // find what the old one saved on closing.
      if (Status s = MakeGame(); !s) return s;
      return game_->Start();
    }
    if (op == "kill") {
      // Nothing the game still saves while it is torn down reaches the files, as after a crash;
      // tearing it down frees what it held, so many kills in one run do not add up.
      game_->GetEngine().Module<engine::Preferences>().Abandon();
      game_.reset();
      if (Status s = MakeGame(); !s) return s;
      return game_->Start();
    }
    // Has to come before the next test, which also accepts "tap" but expects a point in "at".
    if (op == "tap" && JsonMember(step, "ui") != nullptr) return TapInterface(step, w);
    if (op == "press" || op == "move" || op == "release" || op == "tap" || op == "drag") return Touch(op, step);
    if (op == "signal") return Signal(step);
    if (op == "screenshot") {
      auto path = String(step, "path");
      if (!path) return Error{path.error()};
      if (path->empty()) return Error{"\"path\" must name a file"};
      // With a screenshot folder set, only the file name of the path is used: "shots/a.png" lands
      // as "a.png" in that folder. Two steps whose paths differ only in their folders therefore
      // write to the same place.
      if (!options_.screenshotDir.empty()) {
        return engine::WriteScreenshot(game_->GetEngine(),
                                       options_.screenshotDir / std::filesystem::path(*path).filename());
      }
      return engine::WriteScreenshot(game_->GetEngine(), *path);
    }
    return Error{"unknown step '" + op + "'"};
  }

  // Reads a pair of numbers. Its type and size are tested before the elements are read, and the
  // limit is written as a negated <= so that NaN fails too.
  static Result<glm::vec2> Point(const JsonValue& step, const char* name) {
    const JsonValue* v = JsonMember(step, name);
    if (v == nullptr || !v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber() ||
        !(std::abs((*v)[0].GetDouble()) <= kMaxCoordinate) || !(std::abs((*v)[1].GetDouble()) <= kMaxCoordinate)) {
      return Error{Concat("\"", name, "\" must be [x, y], each from -", kMaxCoordinate, " to ", kMaxCoordinate)};
    }
    return glm::vec2(static_cast<float>((*v)[0].GetDouble()), static_cast<float>((*v)[1].GetDouble()));
  }

  // Touches are played by the scripted input source; timed steps run frames until it is idle, so
  // the game has seen every event when the next step starts.
  Status Touch(const std::string& op, const JsonValue& step) {
    engine::ScriptedInput* script = game_->Script();
    if (script == nullptr) return Error{"this game takes no scripted touches"};
    engine::InputSpace space = engine::InputSpace::World;
    if (const JsonValue* s = JsonMember(step, "space")) {
      // A value that is not a string becomes empty here and so ends in the error below, like an
      // unknown name.
      const std::string name = s->IsString() ? s->GetString() : "";
      if (name == "screen") {
        space = engine::InputSpace::Screen;
      } else if (name != "world") {
        return Error{"\"space\" must be \"world\" or \"screen\""};
      }
    }
    int finger = 0;
    if (const JsonValue* f = JsonMember(step, "finger")) {
      if (!f->IsInt() || f->GetInt() < 0 || f->GetInt() > 9) return Error{"\"finger\" must be an integer from 0 to 9"};
      finger = f->GetInt();
    }
    Status queued;
    if (op == "press") {
      auto at = Point(step, "at");
      if (!at) return Error{at.error()};
      queued = script->Press(finger, *at, space);
    } else if (op == "move") {
      auto to = Point(step, "to");
      if (!to) return Error{to.error()};
      // Without "seconds" a move lasts one frame.
      auto seconds = Number(step, "seconds", kMaxTouchSeconds, static_cast<double>(fixedDt_));
      if (!seconds) return Error{seconds.error()};
      queued = script->MoveTo(finger, *to, *seconds, space);
    } else if (op == "release") {
      queued = script->Release(finger);
    } else if (op == "tap") {
      auto at = Point(step, "at");
      if (!at) return Error{at.error()};
      auto seconds = Number(step, "seconds", kMaxTouchSeconds, 0.05);
      if (!seconds) return Error{seconds.error()};
      queued = script->Tap(*at, *seconds, space, finger);
    } else {
      auto from = Point(step, "from");
      auto to = Point(step, "to");
      if (!from) return Error{from.error()};
      if (!to) return Error{to.error()};
      auto seconds = Number(step, "seconds", kMaxTouchSeconds, 0.5);
      auto hold = Number(step, "hold", kMaxTouchSeconds, 0.05);
      if (!seconds) return Error{seconds.error()};
      if (!hold) return Error{hold.error()};
      queued = script->Drag(*from, *to, *seconds, *hold, space, finger);
    }
    if (!queued) return queued;
    // No frame runs for these two, so game time passes only in later steps. A long press is thus
    // written as press, wait and release.
    if (op == "press" || op == "release") return {};
    // A generous bound: the longest gesture's own time plus a few frames for events held over.
    const std::int64_t limit = FramesFor(2 * kMaxTouchSeconds) + 10;
    for (std::int64_t i = 0; i < limit && script->IsBusy(finger) && !Stopping(); ++i) game_->Frame();
    // A stop signal can also lead here with the gesture unfinished; Run then reports the signal
    // and not this error.
    if (script->IsBusy(finger)) return Error{"touch step did not finish"};
    return {};
  }

  // Taps the middle of an interface element found by its name or the end of its path.
  Status TapInterface(const JsonValue& step, JsonWriter& w) {
    // The element is looked up at the moment of the step. One that appears later is not waited
    // for, so a scenario has to let enough frames pass first.
    auto what = String(step, "ui");
    if (!what) return Error{what.error()};
    engine::ScriptedInput* script = game_->Script();
    if (script == nullptr) return Error{"this game takes no scripted touches"};
    const auto target = FindTapTarget(ListInterface(game_->GetEngine()), *what);
    if (!target) return Error{Concat("no visible, interactable interface element named \"", *what, "\"")};
    // A rectangle at (100, 40) of size (200, 60) is tapped at (200, 70). These are screen pixels,
    // hence the screen space in the tap.
    const glm::vec2 centre = target->min + target->size * 0.5f;
    // Tells which element was hit, as a short name in "ui" can stand for a longer path.
    w.Key("path");
    w.String(target->path);
    if (Status queued = script->Tap(centre, 0.05, engine::InputSpace::Screen, 0); !queued) return queued;
    const std::int64_t limit = FramesFor(60.0) + 10;
    for (std::int64_t i = 0; i < limit && script->IsBusy(0); ++i) game_->Frame();
    if (script->IsBusy(0)) return Error{"touch step did not finish"};
    return {};
  }

  // Runs frames until a log line contains the text, then reports that line and the number of
  // frames it took. Running out of time is a failure of the step, which ends the scenario.
  Status Until(const JsonValue& step, JsonWriter& w) {
    auto text = String(step, "log");
    if (!text) return Error{text.error()};
    auto limit = Number(step, "seconds", kMaxStepSeconds, 10.0);
    if (!limit) return Error{limit.error()};
    auto frames = StepFrames(*limit, "seconds");
    if (!frames) return Error{frames.error()};
    std::size_t seen;
    {
      std::lock_guard lock(logMutex_);
      // Only lines logged from here on count. A line that came during an earlier step, such as the
      // tap that caused it, does not satisfy this one.
      recent_.clear();
      seen = 0;
    }
    const std::int64_t maxFrames = *frames;
    // Looks once before each frame and once more after the last one, hence <=. The default of 10 s
    // at 1/60 s makes 600 frames and 601 looks.
    for (std::int64_t frame = 0; frame <= maxFrames && !Stopping(); ++frame) {
      {
        // The lock is held for the search only. The sink takes the same mutex when the game logs
        // during Frame, and holding it across that call would lock the thread against itself.
        std::lock_guard lock(logMutex_);
        for (; seen < recent_.size(); ++seen) {
          if (recent_[seen].find(*text) != std::string::npos) {
            w.Key("frames");
            w.Int64(frame);
            w.Key("line");
            w.String(recent_[seen]);
            return {};
          }
        }
      }
      if (frame < maxFrames) game_->Frame();
    }
    return Error{Concat("no log line containing \"", *text, "\" within ", *limit, " s")};
  }

  // The process sends itself a stop signal, as the system would: the handler's own path, at a
  // chosen moment.
  static Status Signal(const JsonValue& step) {
    // On success the run ends with this step: raise returns after the handler has run, and Run
    // checks for a stop signal right after the step.
    auto name = String(step, "name");
    if (!name) return Error{name.error()};
    // 0 is no signal number, so it marks a name that matched none of the three.
    int signal = 0;
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
      if (*name == engine::StopSignalName(s)) signal = s;
    }
    if (signal == 0) return Error{"\"name\" must be \"SIGTERM\", \"SIGINT\" or \"SIGHUP\""};
    // Without the handlers, raise would end the process on the spot and the game would not be
    // closed in order.
    if (!engine::StopSignalHandlersInstalled()) return Error{"this run does not handle stop signals"};
    std::raise(signal);
    return {};
  }

  // The member's name chooses the stored type. If a step holds several, "int" goes before "float"
  // and "float" before "string". The store is saved at once, and a failed save fails the step.
  Status SetPlain(const JsonValue& step) {
    auto key = String(step, "key");
    if (!key) return Error{key.error()};
    engine::PlainStore& plain = game_->Plain();
    if (const JsonValue* v = JsonMember(step, "int")) {
      if (!v->IsInt()) return Error{"\"int\" must be a 32-bit integer"};
      plain.SetInt(*key, v->GetInt());
    } else if (const JsonValue* f = JsonMember(step, "float")) {
      // The comparison is made in double: 1e39 is a valid double but does not fit a float, so it
      // is refused before GetFloat is called.
      if (!f->IsNumber() || !(std::abs(f->GetDouble()) <= std::numeric_limits<float>::max())) {
        return Error{"\"float\" must be a number within the range of a 32-bit float"};
      }
      plain.SetFloat(*key, f->GetFloat());
    } else if (const JsonValue* s = JsonMember(step, "string")) {
      if (!s->IsString()) return Error{"\"string\" must be a string"};
      plain.SetString(*key, std::string_view(s->GetString(), s->GetStringLength()));
    } else {
      return Error{"setPlain needs one of \"int\", \"float\" or \"string\""};
    }
    return plain.Save();
  }

  // Adds the requested state under a key of its own to the step's object. Dumping reads the game
  // as it stands and runs no frame.
  Status Dump(const JsonValue& step, JsonWriter& w) {
    auto what = String(step, "what");
    if (!what) return Error{what.error()};
    if (*what == "plain") {
      w.Key("plain");
      w.StartObject();
      for (const auto& key : game_->Plain().Keys()) {
        auto value = game_->Plain().Get(key);
        if (!value) continue;
        w.Key(key);
        std::visit(
            [&w](const auto& v) {
              using V = std::decay_t<decltype(v)>;
              // `v` is a const reference, so V has its decay removed to a plain type that these
              // tests can match. Integers and floats stay JSON numbers, the remaining type is
              // written as a string.
              if constexpr (std::is_same_v<V, std::int32_t>) {
                w.Int(v);
              } else if constexpr (std::is_same_v<V, float>) {
                w.Float(v);
              } else {
                w.String(v);
              }
            },
            *value);
      }
      w.EndObject();
      return {};
    }
    if (*what == "secure") {
      // What the dump shows is on disk: the saves still on their way are waited for.
      game_->Secure().WaitForSaves();
      w.Key("secure");
      w.StartObject();
      for (const auto& key : game_->Secure().Keys()) {
        auto value = game_->Secure().GetString(key);
        if (!value) continue;
        w.Key(key);
        w.String(*value);
      }
      w.EndObject();
      return {};
    }
    if (*what == "log") {
      std::vector<std::string> lines;
      {
        std::lock_guard lock(logMutex_);
        // Swapping takes the lines and empties the list in one go, so the next log dump starts
        // after this one, and the JSON is written without holding the lock. "until" clears a
        // separate list and takes nothing away from here.
        lines.swap(logSinceDump_);
      }
      w.Key("log");
      w.StartArray();
      for (const auto& line : lines) w.String(line);
      w.EndArray();
      return {};
    }
    if (*what == "scene") {
      w.Key("scene");
      w.String(game_->ActiveSceneName());
      w.Key("loaded");
      w.Bool(game_->IsRoomLoaded());
      return {};
    }
    if (*what == "room") {
      WriteRoomDump(game_->GetEngine(), w);
      return {};
    }
    if (*what == "objects") {
      WriteObjectsDump(game_->GetEngine(), w);
      return {};
    }
    if (*what == "ui") {
      WriteInterfaceDump(ListInterface(game_->GetEngine()), w);
      return {};
    }
    return Error{"unknown dump '" + *what + "'"};
  }

  // A reference, so the options must outlive the runner.
  const ScenarioOptions& options_;
  std::ostream& out_;
  std::filesystem::path dataDir_;
  // True only for a folder made by Run, which the destructor then deletes.
  bool ownsDataDir_ = false;
  float fixedDt_ = 1.0f / 60.0f;
  int screenW_ = 1280;
  int screenH_ = 720;
  std::uint32_t seed_ = 1;
  // Null until the first step starts or loads a game, and briefly during "restart" and "kill".
  std::unique_ptr<Game> game_;

  // Guards the log lists below, which the sink fills and Until and Dump read.
  std::mutex logMutex_;
  std::vector<std::string> logSinceDump_;
  std::vector<std::string> recent_;  // lines since the current "until" began
  std::uint64_t logCount_ = 0;
  std::uint64_t sinkId_ = 0;
};

}  // namespace

// The runner lives for this call only, so by the time it returns the game is closed and a
// temporary data folder has been cleared away.
int RunScenarioText(const std::string& text, const ScenarioOptions& options, std::ostream& out) {
  Runner runner(options, out);
  return runner.Run(text);
}

// Reads the file and plays its text. An unreadable file is reported as step 0, the number Run uses
// for trouble before the first step, and gives exit status 1.
int RunScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options, std::ostream& out) {
  auto text = engine::AssetManager::ReadFile(file);
  if (!text) {
    engine::JsonWriter w;
    w.StartObject();
    w.Key("step");
    w.Int(0);
    w.Key("error");
    w.String("scenario: cannot read '" + file.string() + "'");
    w.EndObject();
    out << w.View() << '\n';
    return 1;
  }
  return RunScenarioText(*text, options, out);
}
