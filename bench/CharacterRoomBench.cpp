// A first house full of characters: 40 neighbours (each with its three holders) among 400 objects.
// The frame's logic (input, physics, every component, routines, tweens; nothing drawn), with the
// 95th percentile of the frame times as a counter, and the room opening with all of them.
// Measure in a Release build; the logic goal is a p95 under 3 ms with the game on 2 cores
// (taskset -c 0,1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/save/SecureStore.h"
#include "game/Game.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectData.h"
#include "game/world/RecordDictionary.h"

namespace {

const std::string kKeyHex(64, 'e');
constexpr float kFloorLeft = -9.0f;
constexpr float kFloorWidth = 62.0f;
constexpr float kFloorBottom = -4.9f;
constexpr float kFloorDepth = 1.3f;

// The seed's furniture, `characters` neighbours standing along the floor, and `objects` more
// movable objects of the seed's ordinary kinds.
std::optional<RecordDictionary> CrowdedHouse(int characters, int objects) {
  const auto text = engine::AssetManager::ReadFile(std::filesystem::path(PLUMVALE_ASSET_DIR) / "Data/GameRoom1.json");
  if (!text) return std::nullopt;
  auto seed = RecordDictionary::FromJson(*text, "Data/GameRoom1");
  if (!seed) return std::nullopt;
  RecordDictionary room;
  std::vector<ObjectID::ID> kinds;
  for (const auto& entry : *seed) {
    if (entry.record.isStaticObject) {
      room.Set(entry.guid, entry.record);
    } else if (entry.record.indexHandCharacter == ObjectData::kRoleObject && entry.record.guidParent.empty()) {
      kinds.push_back(entry.record.objectID);
    }
  }
  if (kinds.empty()) return std::nullopt;
  for (int i = 0; i < characters; ++i) {
    ObjectData c;
    c.objectID = ObjectID::ID::Player_Obj;
    c.guidObject = engine::NewGuid();
    c.localPosX = kFloorLeft + std::fmod(static_cast<float>(i) * 1.53f, kFloorWidth);
    c.localPosY = kFloorBottom + 0.5f;
    c.characterID = 100 + i % 2;
    c.indexHandCharacter = ObjectData::kRoleCharacter;
    c.currentAnim = "idle";
    room.Set(c.guidObject, c);
    for (std::int32_t role : {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand, ObjectData::kRoleHead}) {
      ObjectData h;
      h.guidObject = engine::NewGuid();
      h.guidParent = c.guidObject;
      h.indexHandCharacter = role;
      room.Set(h.guidObject, h);
    }
  }
  for (int i = 0; i < objects; ++i) {
    ObjectData r;
    r.objectID = kinds[static_cast<std::size_t>(i) % kinds.size()];
    r.guidObject = engine::NewGuid();
    r.localPosX = kFloorLeft + std::fmod(static_cast<float>(i) * 0.37f, kFloorWidth);
    r.localPosY = kFloorBottom + std::fmod(static_cast<float>(i) * 0.13f, kFloorDepth);
    room.Set(r.guidObject, r);
  }
  return room;
}

// A game on a data folder of its own whose first house holds the records.
class CrowdRun {
 public:
  explicit CrowdRun(const RecordDictionary& room) : data_(engine::MakeTempDir("plumvale-crowd-bench")) {
    auto secure = engine::SecureStore::Open(data_, engine::KeySource::FromHex(kKeyHex));
    if (!secure) return;
    (*secure)->SetString("GameRoom1", room.ToJson());
    if (!(*secure)->Save()) return;
    secure->reset();
    GameOptions options;
    options.assetDir = PLUMVALE_ASSET_DIR;
    options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
    options.dataDir = data_;
    options.firstScene = "GameRoom1";
    options.secureKeyHex = kKeyHex;
    auto made = Game::Create(options);
    if (!made) return;
    game_ = std::move(*made);
    ok_ = static_cast<bool>(game_->Start());
  }
  ~CrowdRun() {
    game_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }
  CrowdRun(const CrowdRun&) = delete;
  CrowdRun& operator=(const CrowdRun&) = delete;

  // Frames until the room reports everything loaded; false when it never does.
  bool Open() {
    for (int frame = 0; ok_ && frame < 3000 && !game_->IsRoomLoaded(); ++frame) game_->Frame();
    return ok_ && game_->IsRoomLoaded();
  }
  bool Ok() const { return ok_; }
  Game& Play() { return *game_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<Game> game_;
  bool ok_ = false;
};

void BM_CrowdedHouseFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const std::optional<RecordDictionary> room = CrowdedHouse(40, 400);
  if (!room) {
    state.SkipWithError("cannot make the house's records");
    return;
  }
  CrowdRun run(*room);
  if (!run.Open()) {
    state.SkipWithError("the house did not open");
    return;
  }
  for (int frame = 0; frame < 120; ++frame) run.Play().Frame();  // everything lands and settles
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run.Play().Frame();
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    state.counters["max_ms"] = frames.back();
  }
  state.counters["records"] = static_cast<double>(GameManager::OpenIn(run.Play().GetEngine())->dictObjectData.Size());
}
BENCHMARK(BM_CrowdedHouseFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// From the game's start to the room reporting all 40 characters and 400 objects loaded.
void BM_CrowdedHouseOpen(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const std::optional<RecordDictionary> room = CrowdedHouse(40, 400);
  if (!room) {
    state.SkipWithError("cannot make the house's records");
    return;
  }
  for (auto _ : state) {
    // From writing the save to the room being whole: the game starting on it, as a player's would.
    const auto start = std::chrono::steady_clock::now();
    CrowdRun run(*room);
    const bool opened = run.Open();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!opened) {
      state.SkipWithError("the house did not open");
      return;
    }
  }
}
BENCHMARK(BM_CrowdedHouseOpen)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
