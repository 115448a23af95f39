// Opening and autosaving rooms of 100, 1,000 and 5,000 records on the real stores: what a player
// waits for when a room opens, and what the autosave takes from the frame it runs in.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/EngineComponents.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/world/GameManager.h"
#include "game/world/RecordDictionary.h"

namespace {

const std::string kKeyHex(64, 'c');

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A data folder holding one stored room of `records` records, and the content it needs: every
// fifth record a cup on the floor, the others toothbrushes, every other toothbrush in a cup.
class BenchRoom {
 public:
  explicit BenchRoom(int records)
      : data_(engine::MakeTempDir("plumvale-world-bench-data")),
        assets_(engine::MakeTempDir("plumvale-world-bench-assets")) {
    Write(assets_ / "templates/Toothbrush.json", R"({"format": 1, "root": {"name": "Toothbrush", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"}, {"type": "ObjectBase", "fields": {"objectID": 1}}]}})");
    Write(assets_ / "templates/BrushCup.json", R"({"format": 1, "root": {"name": "BrushCup", "components": [
        {"type": "SortingGroup"}, {"type": "AudioSource"}, {"type": "ObjectBase", "fields": {"objectID": 4,
        "isHaveChildren": true, "trnContainChildren": "Contain"}}], "children": [{"name": "Contain"}]}})");
    Write(assets_ / "scenes/GameRoom1.json", R"({"format": 1, "nodes": [
        {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"saveDataKey": "GameRoom1",
          "saveCameraPos": "CameraRoom1", "timeSaveData": 2, "cameraMain": {"node": "Main Camera"}}}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [36, 0, -20], "components": [{"type": "Camera"}]}]})");

    RecordDictionary room;
    std::string cup;
    for (int i = 0; i < records; ++i) {
      ObjectData r;
      r.guidObject = engine::NewGuid();
      r.localPosX = 35.0f + static_cast<float>(i % 300) * 0.01f;
      r.localPosY = -4.0f + static_cast<float>(i % 7) * 0.1f;
      if (i % 5 == 0) {
        r.objectID = ObjectID::ID::BrushCup;
        cup = r.guidObject;
      } else {
        r.objectID = ObjectID::ID::Toothbrush;
        if (i % 2 == 0) {
          r.guidParent = cup;
          r.localPosX = 0.0f;
          r.localPosY = 0.1f;
        }
      }
      room.Set(r.guidObject, r);
    }
    auto secure = engine::SecureStore::Open(data_, engine::KeySource::FromHex(kKeyHex));
    if (secure) {
      (*secure)->SetString("GameRoom1", room.ToJson());
      ok_ = (*secure)->Save().ok();
    }
  }
  ~BenchRoom() {
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
    std::filesystem::remove_all(assets_, ignored);
  }
  BenchRoom(const BenchRoom&) = delete;
  BenchRoom& operator=(const BenchRoom&) = delete;

  bool Ok() const { return ok_; }

  // A new engine on the folders, with the game's components (no stores opened yet).
  std::unique_ptr<engine::Engine> MakeEngine() const {
    auto engine = std::make_unique<engine::Engine>();
    engine->SetAssetRoot(assets_);
    engine::RegisterEngineComponents(engine->Scenes().Registry());
    RegisterGameComponents(engine->Scenes().Registry());
    return engine;
  }

  // Reads, decrypts, parses and spawns the room; false when it did not get loaded.
  bool Open(engine::Engine& engine) const {
    if (!engine.Module<engine::Preferences>().Open(data_, engine::KeySource::FromHex(kKeyHex))) return false;
    if (!engine.Scenes().LoadScene("GameRoom1").Ok()) return false;
    for (int frame = 0; frame < 100; ++frame) {
      engine.Assets().WaitAll();
      engine.Frame();
      if (GameManager* store = GameManager::OpenIn(engine); store != nullptr && store->IsLoadedAllObject()) return true;
    }
    return false;
  }

 private:
  std::filesystem::path data_;
  std::filesystem::path assets_;
  bool ok_ = false;
};

void Report(benchmark::State& state) {
  state.counters["records"] = static_cast<double>(state.range(0));
  // Seconds per record, shown in the unit of the time column's scale.
  state.counters["per_record"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Opening a room: the stores opened (read and decrypted), the records parsed, every object made
// from its template, children put back into their containers.
void BM_OpenRoom(benchmark::State& state) {
  engine::Log::SetEnabled(false);  // players never see the log either
  const BenchRoom room(static_cast<int>(state.range(0)));
  if (!room.Ok()) {
    state.SkipWithError("cannot store the room");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<engine::Engine> engine = room.MakeEngine();
    state.ResumeTiming();
    if (!room.Open(*engine)) {
      state.SkipWithError("the room did not load");
      break;
    }
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  Report(state);
}
BENCHMARK(BM_OpenRoom)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The frame in which the autosave writes: the camera and the records as JSON, sealed, committed.
void BM_Autosave(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const BenchRoom room(static_cast<int>(state.range(0)));
  std::unique_ptr<engine::Engine> engine = room.MakeEngine();
  if (!room.Ok() || !room.Open(*engine)) {
    state.SkipWithError("the room did not load");
    return;
  }
  GameManager& store = *GameManager::OpenIn(*engine);
  for (auto _ : state) {
    store.SetIsChangeData(true);
    store.timeCheckSaveData = store.timeSaveData + 1.0f;
    engine->Frame();
    if (store.IsChangeData()) {
      state.SkipWithError("the autosave did not run");
      break;
    }
  }
  Report(state);
}
BENCHMARK(BM_Autosave)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
