// The game as a player's device runs it: the real executable, autosaving while a finger keeps
// moving things, ended at random moments by SIGKILL or starved of disk space. After each end the
// data folder must open, every room must read, and the first room must be one the game saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"
#include "game/world/CameraPos.h"
#include "tests/game/crash/ChildGame.h"
#include "tests/game/crash/CrashScenario.h"
#include "tests/game/crash/RoomHistory.h"
#include "tests/support/TestSupport.h"

namespace crashtest {
namespace {

namespace fs = std::filesystem;
using engine::JsonMember;
using engine::JsonValue;

const std::string kKeyHex(64, 'c');
constexpr const char* kRooms[] = {"GameRoom1", "GameRoom2", "GameRoom3", "GameRoom4"};
constexpr int kKills = 50;
// Kills run in this many independent folders at once: a game start is slow in a sanitizer build.
constexpr int kChains = 2;
// Enough that the kill comes at all kinds of moments (several autosaves), few enough for short runs.
constexpr std::size_t kDragsPerRun = 3;

// PLUMVALE_CRASH_SEED replays a run's choices (scenarios and kill plans; where a kill lands also
// depends on timing); otherwise every run tries new ones.
std::uint64_t CrashSeed() {
  if (const char* text = std::getenv("PLUMVALE_CRASH_SEED"); text != nullptr && *text != '\0') {
    return std::strtoull(text, nullptr, 10);
  }
  return std::random_device{}();
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The static objects a room's scene authors, by GUID: records may lie in them.
std::set<std::string> SceneGuids(const char* room) {
  const std::string text = ReadText(testsupport::SourceAssets() / "scenes" / (std::string(room) + ".json"));
  std::set<std::string> guids;
  auto doc = engine::ParseJson(text, room);
  if (!doc) return guids;
  std::vector<const JsonValue*> open = {doc->get()};
  while (!open.empty()) {
    const JsonValue* v = open.back();
    open.pop_back();
    if (v->IsArray()) {
      for (const JsonValue& item : v->GetArray()) open.push_back(&item);
    } else if (v->IsObject()) {
      for (const auto& m : v->GetObject()) {
        const std::string_view name(m.name.GetString(), m.name.GetStringLength());
        if ((name == "_guidString" || name == "guidObject") && m.value.IsString()) guids.emplace(m.value.GetString());
        open.push_back(&m.value);
      }
    }
  }
  return guids;
}

using SceneStatics = std::map<std::string, std::set<std::string>>;

SceneStatics AllSceneStatics() {
  SceneStatics scenes;
  for (const char* room : kRooms) scenes[room] = SceneGuids(room);
  return scenes;
}

// Log captures see every thread's lines: the checks that read the log take turns.
std::mutex gLogReaders;

// The two stores as the game's next start would find them.
struct StoreSnapshot {
  std::map<std::string, std::string> secure;
  bool firstLoad = false;
};

// Opens a copy, so that the real folder keeps what the dead process left (its write-ahead log
// too) for the game's own next start.
testing::AssertionResult ReadStores(const fs::path& data, const fs::path& copy, StoreSnapshot& out) {
  std::error_code ec;
  fs::remove_all(copy, ec);
  fs::create_directories(copy);
  fs::permissions(copy, fs::perms::owner_all, ec);
  // A process killed early may not have made the folder yet.
  for (const auto& entry : fs::directory_iterator(data, ec)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), copy / entry.path().filename());
  }
  std::lock_guard lock(gLogReaders);
  engine::LogCapture log;
  {
    auto secure = engine::SecureStore::Open(copy, engine::KeySource::FromHex(kKeyHex));
    if (!secure) return testing::AssertionFailure() << "the encrypted store does not open: " << secure.error();
    out.secure.clear();
    for (const std::string& key : (*secure)->Keys()) out.secure[key] = *(*secure)->GetString(key);
    auto plain = engine::PlainStore::Open(copy);
    if (!plain) return testing::AssertionFailure() << "the plain store does not open: " << plain.error();
    out.firstLoad = (*plain)->HasKey("FirstLoad");
  }
  // A value that fails to decrypt is logged and set aside: after a crash there must be none.
  if (const auto lines = log.Lines(); !lines.empty()) {
    return testing::AssertionFailure() << "opening the stores said: " << lines.front();
  }
  return testing::AssertionSuccess();
}

// Every room reads; the rooms are seeded in one save, before the flag that says so.
testing::AssertionResult CheckRooms(const StoreSnapshot& s, const SceneStatics& scenes, RoomHistory::State& firstRoom) {
  std::lock_guard lock(gLogReaders);
  int stored = 0;
  firstRoom.reset();
  for (const char* room : kRooms) {
    const auto it = s.secure.find(room);
    if (it == s.secure.end()) continue;
    ++stored;
    if (auto reads = ReadsAsRoom(it->second, scenes.at(room)); !reads) {
      return testing::AssertionFailure() << room << " does not read: " << reads.message();
    }
    if (std::string_view(room) == kFirstRoom) firstRoom = it->second;
  }
  if (stored != 0 && stored != static_cast<int>(std::size(kRooms))) {
    return testing::AssertionFailure() << stored << " of the " << std::size(kRooms)
                                       << " rooms are stored: half a seeding";
  }
  if (s.firstLoad && stored == 0) return testing::AssertionFailure() << "FirstLoad is set but no room is stored";
  if (const auto camera = s.secure.find(kFirstCamera);
      camera != s.secure.end() && !CameraPos::FromJson(camera->second)) {
    return testing::AssertionFailure() << kFirstCamera << " does not read: " << camera->second;
  }
  return testing::AssertionSuccess();
}

// A temporary data folder, and beside it the scenario file, the game's standard error and the copy
// the checks open.
class Folder {
 public:
  const fs::path& Data() const { return data_; }

  ChildRun Play(const Scenario& scenario, std::optional<KillPlan> kill, ChildOptions options = {}) const {
    WriteText(scenario_, scenario.Text());
    options.scenario = scenario_;
    options.dataDir = data_;
    options.secureKeyHex = kKeyHex;
    options.stderrFile = err_;
    return RunChild(options, kill);
  }

  // How a run ended and what it said last, for failure messages.
  std::string Context(const ChildRun& run) const {
    std::string text =
        "the game " + run.Describe() + " after " + std::to_string(run.lines.size()) + " lines of " + scenario_.string();
    if (!run.lines.empty()) text += "\nlast line: " + run.lines.back().substr(0, 300);
    const std::string err = TailOf(err_);
    if (!err.empty()) text += "\nstandard error:\n" + err;
    return text;
  }

  testing::AssertionResult Read(StoreSnapshot& out) const { return ReadStores(data_, copy_, out); }

 private:
  testsupport::TempDir tmp_;
  fs::path data_ = tmp_.Path() / "data";
  fs::path copy_ = tmp_.Path() / "copy";
  fs::path scenario_ = tmp_.Path() / "scenario.json";
  fs::path err_ = tmp_.Path() / "stderr.txt";
};

// Drag one object, then look often enough that every state between two saves is seen: the
// autosave waits two seconds after a save, and nothing here changes but at a drop and the short
// settling after it.
void AddDragCycle(Scenario& s, const Drag& d) {
  s.Drag(d.fromX, d.fromY, d.toX, d.toY, 0.25).Dump("room").Dump("secure");
  for (int i = 0; i < 2; ++i) s.Wait(0.4).Dump("room").Dump("secure");
  s.Dump("objects");
}

// The same drag with the finger held up there long enough for the autosave to write the room while
// the thing is carried, so that kills land inside a carry, after a save of it.
void AddCarryCycle(Scenario& s, const Drag& d) {
  s.Press(d.fromX, d.fromY).MoveTo(d.toX, d.toY + 1.0f, 0.25).Dump("room");
  for (int i = 0; i < 3; ++i) s.Wait(0.9).Dump("room").Dump("secure");
  s.Release().Dump("room").Dump("secure");
  for (int i = 0; i < 2; ++i) s.Wait(0.4).Dump("room").Dump("secure");
  s.Dump("objects");
}

// Where in a run the kill comes: somewhere in the play, often right inside a save (after one of
// its handful of writes and syncs), now and then while the game opens.
KillPlan PlanKill(std::mt19937_64& rng, std::size_t steps, std::chrono::microseconds opening) {
  using Micros = std::chrono::microseconds;
  KillPlan plan;
  const int kind = std::uniform_int_distribution<int>(0, 7)(rng);
  if (kind == 0) {
    plan.delay = Micros(std::uniform_int_distribution<long>(0, opening.count())(rng));
  } else if (kind <= 3) {
    plan.writes = std::uniform_int_distribution<int>(1, 6)(rng);
    plan.afterLines = std::uniform_int_distribution<std::size_t>(0, steps - 1)(rng);
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 1) {
      plan.delay = Micros(std::uniform_int_distribution<long>(0, 300)(rng));
    }
  } else {
    plan.afterLines = std::uniform_int_distribution<std::size_t>(1, steps - 1)(rng);
    plan.delay = Micros(std::uniform_int_distribution<long>(0, 2000)(rng));
  }
  return plan;
}

// One data folder through `kills` kills, each followed by the checks and the next start on it.
void KillAgainAndAgain(std::uint64_t seed, int kills, const SceneStatics& scenes, std::size_t& distinctStored) {
  std::mt19937_64 rng(seed);
  const Folder folder;
  // What the first start seeds the room with, byte for byte.
  const std::string seedRoom = ReadText(testsupport::SourceAssets() / "Data" / (std::string(kFirstRoom) + ".json"));

  RoomKnowledge known;
  RoomHistory::State onDisk;  // nothing stored before the first start
  std::set<std::string> stores;
  std::chrono::microseconds opening{150'000};  // replaced by the first start's measure
  int killed = 0;
  for (int run = 1; killed < kills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + " after " + std::to_string(killed) + " kills");
    ASSERT_LE(run, 2 * kills) << "the runs keep ending before their kill";

    Scenario scenario(static_cast<std::uint32_t>(rng()));
    scenario.Open().Dump("room").Dump("secure").Dump("objects");
    for (const Drag& d : PlanDrags(known, rng, kDragsPerRun)) {
      if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
        AddCarryCycle(scenario, d);
      } else {
        AddDragCycle(scenario, d);
      }
    }
    scenario.Wait(2.5).Dump("room").Dump("secure");
    const ChildRun child = folder.Play(scenario, PlanKill(rng, scenario.Steps(), opening));
    const std::string context = folder.Context(child);
    ASSERT_TRUE(child.killed || child.ExitedCleanly()) << context;
    if (child.killed) ++killed;
    if (child.firstLine && run == 1) opening = *child.firstLine;

    // The history starts at what this process found; a first start may seed before it reports.
    RoomHistory history(onDisk);
    if (!onDisk) history.Held(seedRoom);
    const auto failures = ReadReports(child.lines, history, known);
    ASSERT_TRUE(failures.empty()) << failures.front() << '\n' << context;
    if (onDisk && history.FirstWritten()) {
      EXPECT_TRUE(*history.FirstWritten() == onDisk) << "the game did not open the room it had saved\n" << context;
    }

    StoreSnapshot snapshot;
    ASSERT_TRUE(folder.Read(snapshot)) << context;
    RoomHistory::State stored;
    ASSERT_TRUE(CheckRooms(snapshot, scenes, stored)) << context;
    ASSERT_TRUE(history.Admits(stored)) << context;
    onDisk = stored;
    if (stored) stores.insert(*stored);
    if (const auto camera = snapshot.secure.find(kFirstCamera); camera != snapshot.secure.end()) {
      known.cameraX = CameraPos::FromJson(camera->second)->localPosX;
    }
  }
  distinctStored = stores.size();
}

TEST(CrashSafety, KilledAtRandomMomentsTheGameReopensOnARoomItSaved) {
  const std::uint64_t seed = CrashSeed();
  const std::string replay = "replay with PLUMVALE_CRASH_SEED=" + std::to_string(seed);
  SCOPED_TRACE(replay);
  const SceneStatics scenes = AllSceneStatics();
  std::size_t distinct[kChains] = {};
  std::vector<std::thread> chains;
  for (int c = 0; c < kChains; ++c) {
    chains.emplace_back([&, c] {
      // Traces belong to their thread.
      SCOPED_TRACE(replay);
      SCOPED_TRACE("folder " + std::to_string(c + 1) + " of " + std::to_string(kChains));
      KillAgainAndAgain(seed + static_cast<std::uint64_t>(c), kKills / kChains, scenes, distinct[c]);
    });
  }
  for (std::thread& t : chains) t.join();
  // Without real changes the kills prove nothing: the drags must keep moving things.
  for (const std::size_t d : distinct) {
    EXPECT_GE(d, static_cast<std::size_t>(kKills / kChains / 5))
        << "the drags hardly change the room; they no longer reach its objects";
  }
}

// The line a save that does not fit writes: the game's own words, exactly.
bool IsFullDiskLine(const std::string& line, const fs::path& data) {
  const std::string head = "SAVE: could not save ";
  const std::string file = " changes to '" + (data / "secure.db").string() + "': ";
  const std::string tail = "; kept for the next save";
  return line.size() > head.size() + file.size() + tail.size() && line.compare(0, head.size(), head) == 0 &&
         line.find(file, head.size()) != std::string::npos &&
         line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// About the bytes one autosave of the room adds to the write-ahead log: a frame of 4 KiB and a
// header per page of the sealed room, and a few pages of the tree and the camera.
std::size_t SaveBytes(std::size_t roomBytes) { return (roomBytes / 4000 + 4) * (4096 + 24); }

// A first start seeds the rooms and closes: the disk then holds the seed and nothing else.
void StartFirst(const Folder& folder, std::mt19937_64& rng, const SceneStatics& scenes, RoomKnowledge& known,
                RoomHistory::State& seeded) {
  Scenario first(static_cast<std::uint32_t>(rng()));
  first.Open().Dump("room").Dump("objects");
  const ChildRun run = folder.Play(first, std::nullopt);
  ASSERT_TRUE(run.ExitedCleanly()) << folder.Context(run);
  RoomHistory unused(std::nullopt);
  ASSERT_TRUE(ReadReports(run.lines, unused, known).empty()) << folder.Context(run);
  StoreSnapshot snapshot;
  ASSERT_TRUE(folder.Read(snapshot)) << folder.Context(run);
  ASSERT_TRUE(CheckRooms(snapshot, scenes, seeded)) << folder.Context(run);
  ASSERT_TRUE(seeded) << "the first start stored no room";
}

// The log dump right after line `i` holds the line for a full disk.
testing::AssertionResult LogSaysFull(const std::vector<std::string>& lines, std::size_t i, const fs::path& data) {
  if (i + 1 >= lines.size()) return testing::AssertionFailure() << "no log dump after line " << i;
  auto doc = engine::ParseJson(lines[i + 1], "game output");
  const JsonValue* log = doc ? JsonMember(**doc, "log") : nullptr;
  if (log == nullptr || !log->IsArray()) return testing::AssertionFailure() << lines[i + 1].substr(0, 200);
  for (const JsonValue& line : log->GetArray()) {
    if (IsFullDiskLine(line.GetString(), data)) return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "the log says nothing of a full disk";
}

// A first start, then one on a disk that fills after its first autosave, ended by closing the
// game or by a kill; then a start with room again.
void FillTheDisk(std::uint64_t seed, bool killed, const SceneStatics& scenes) {
  std::mt19937_64 rng(seed);
  const Folder folder;
  const fs::path& data = folder.Data();
  RoomKnowledge known;
  RoomHistory::State seeded;
  ASSERT_NO_FATAL_FAILURE(StartFirst(folder, rng, scenes, known, seeded));

  // Room for one autosave and a half in the log: the second runs out of space, and the first
  // is then only in the log, right in front of the failed writes.
  // A save of the room rewrites its pages and frees the old ones, about twice its size in the
  // write-ahead log: room for one save, not for two.
  const std::size_t limit = std::max<std::size_t>(SaveBytes(known.records.size()) * 5 / 2, 48 * 1024);
  Scenario full(static_cast<std::uint32_t>(rng()));
  full.Open().Dump("secure").Dump("log");
  // Between two looks there is at most one autosave, so each look tells whether it failed. Not
  // every drag moves something: enough of them that the disk fills early and play goes on.
  for (const Drag& d : PlanDrags(known, rng, 8)) {
    full.Drag(d.fromX, d.fromY, d.toX, d.toY, 0.25);
    for (int i = 0; i < 2; ++i) full.Wait(0.5).Dump("secure").Dump("log");
  }
  full.Wait(2.5).Dump("secure").Dump("log");
  ChildOptions options;
  options.fileSizeLimit = limit;
  std::optional<KillPlan> plan;
  if (killed) plan = KillPlan{full.Steps(), std::chrono::microseconds(0), 0};
  const ChildRun child = folder.Play(full, plan, options);
  const std::string context = folder.Context(child);
  // Every step ran and answered, the disk full or not.
  ASSERT_EQ(child.lines.size(), full.Steps()) << context;
  ASSERT_TRUE(killed ? child.killed || child.ExitedCleanly() : child.ExitedCleanly()) << context;

  RoomHistory history(seeded);
  RoomHistory::State shown = seeded;
  int savedBeforeFull = 0;
  bool diskFull = false;
  std::size_t dragsAfter = 0;
  for (std::size_t i = 0; i < child.lines.size(); ++i) {
    auto doc = engine::ParseJson(child.lines[i], "game output");
    ASSERT_TRUE(doc) << doc.error();
    ASSERT_EQ(JsonMember(**doc, "error"), nullptr) << child.lines[i];
    const JsonValue* what = JsonMember(**doc, "do");
    if (diskFull && what != nullptr && what->IsString() && std::string_view(what->GetString()) == "drag") ++dragsAfter;
    const JsonValue* log = JsonMember(**doc, "log");
    if (log != nullptr && log->IsArray()) {
      for (const JsonValue& line : log->GetArray()) {
        const std::string text = line.GetString();
        if (text.rfind("SAVE:", 0) != 0) continue;
        EXPECT_TRUE(IsFullDiskLine(text, data)) << text;
        diskFull = true;
      }
    }
    if (JsonMember(**doc, "secure") == nullptr) continue;
    const RoomHistory::State now = SecureValue(**doc, kFirstRoom);
    if (now == shown) continue;
    // A changed room was an attempt to save it; the log dump that follows says how it went.
    shown = now;
    if (LogSaysFull(child.lines, i, data)) {
      history.Held(shown);
    } else {
      history.Written(shown);
      if (!diskFull) ++savedBeforeFull;
    }
  }
  ASSERT_TRUE(diskFull) << "no save failed with the line for a full disk (" << limit << " bytes)\n" << context;
  EXPECT_GE(savedBeforeFull, 1) << "nothing was saved before the disk filled (" << limit << " bytes)\n" << context;
  EXPECT_GE(dragsAfter, 1u) << "the game stopped playing when the disk filled\n" << context;

  StoreSnapshot snapshot;
  RoomHistory::State stored;
  ASSERT_TRUE(folder.Read(snapshot)) << context;
  ASSERT_TRUE(CheckRooms(snapshot, scenes, stored)) << context;
  EXPECT_TRUE(history.Admits(stored)) << context;

  // With room again the game opens on what it had saved.
  Scenario again(static_cast<std::uint32_t>(rng()));
  again.Open().Dump("secure");
  const ChildRun reopened = folder.Play(again, std::nullopt);
  ASSERT_TRUE(reopened.ExitedCleanly()) << folder.Context(reopened);
  RoomHistory afterwards(stored);
  ASSERT_TRUE(ReadReports(reopened.lines, afterwards, known).empty());
  EXPECT_TRUE(afterwards.FirstWritten() == std::optional<RoomHistory::State>(stored))
      << "the game did not open the room it had saved";
}

TEST(CrashSafety, OnAFullDiskTheGamePlaysOnAndKeepsWhatItSaved) {
  const std::uint64_t seed = CrashSeed();
  const std::string replay = "replay with PLUMVALE_CRASH_SEED=" + std::to_string(seed);
  const SceneStatics scenes = AllSceneStatics();
  std::vector<std::thread> ends;
  for (const bool killed : {false, true}) {
    ends.emplace_back([&, killed] {
      SCOPED_TRACE(replay);
      SCOPED_TRACE(killed ? "killed on the full disk" : "closed on the full disk");
      FillTheDisk(seed + (killed ? 1 : 0), killed, scenes);
    });
  }
  for (std::thread& t : ends) t.join();
}

// A save that failed said its changes were kept for the next one. When the disk has room again
// before the game closes, closing is that next save at the latest: nothing the player did is lost.
TEST(CrashSafety, WhenTheDiskHasRoomAgainTheChangesKeptForTheNextSaveAreSaved) {
  const std::uint64_t seed = CrashSeed();
  SCOPED_TRACE("replay with PLUMVALE_CRASH_SEED=" + std::to_string(seed));
  std::mt19937_64 rng(seed);
  const SceneStatics scenes = AllSceneStatics();
  const Folder folder;
  RoomKnowledge known;
  RoomHistory::State seeded;
  ASSERT_NO_FATAL_FAILURE(StartFirst(folder, rng, scenes, known, seeded));

  // No room for even one autosave: the first one fails. The drags all come before it (the
  // autosave waits two seconds), so nothing changes once the disk has room again.
  const std::size_t limit = std::max<std::size_t>(SaveBytes(known.records.size()) / 2, 32 * 1024);
  Scenario play(static_cast<std::uint32_t>(rng()));
  play.Open();
  for (const Drag& d : PlanDrags(known, rng, 3)) play.Drag(d.fromX, d.fromY, d.toX, d.toY, 0.25);
  play.Wait(2.5).Dump("secure").Dump("log");
  const std::size_t failedAt = play.Steps() - 1;  // the log dump
  play.Wait(10.0).Dump("secure");
  ChildOptions options;
  options.fileSizeLimit = limit;
  options.roomAgainAfter = "SAVE: could not save ";
  const ChildRun child = folder.Play(play, std::nullopt, options);
  const std::string context = folder.Context(child);
  ASSERT_TRUE(child.ExitedCleanly()) << context;
  ASSERT_EQ(child.lines.size(), play.Steps()) << context;
  ASSERT_TRUE(LogSaysFull(child.lines, failedAt - 1, folder.Data()))
      << "the first autosave did not fail (" << limit << " bytes)\n"
      << context;
  // The pipe is read to its end when the limit goes: the long wait had not finished then.
  ASSERT_TRUE(child.roomAgainAt && *child.roomAgainAt <= failedAt + 1) << context;
  auto last = engine::ParseJson(child.lines.back(), "game output");
  ASSERT_TRUE(last) << last.error();
  const RoomHistory::State held = SecureValue(**last, kFirstRoom);
  ASSERT_NE(held, seeded) << "the drags changed nothing\n" << context;

  StoreSnapshot snapshot;
  RoomHistory::State stored;
  ASSERT_TRUE(folder.Read(snapshot)) << context;
  ASSERT_TRUE(CheckRooms(snapshot, scenes, stored)) << context;
  EXPECT_TRUE(stored == held) << "the room the game kept for the next save was never saved: the disk had room for "
                              << "ten seconds of play and the close\n"
                              << context;
}

}  // namespace
}  // namespace crashtest
