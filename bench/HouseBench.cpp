// The first house as it plays: whole engine frames with 50, 500 and 2,000 objects in it, resting,
// with one of them carried, and drawn by the software renderer; and the touch routing that decides
// which of 50 stacked objects a finger means, from press to release. Also the rows compared with
// other engines doing the same work: opening the house (BM_HouseOpen), the frame that autosaves it
// (BM_AutosaveBlocked) and its resting frame (BM_HouseFrameResting); keep their names.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/save/Preferences.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/Game.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/RecordDictionary.h"

namespace {

const std::string kKeyHex(64, 'e');
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Where the house lets things lie: its floor band, between its left and right edges.
constexpr float kFloorLeft = -9.0f;
constexpr float kFloorWidth = 62.0f;
constexpr float kFloorBottom = -4.9f;
constexpr float kFloorDepth = 1.3f;

bool Movable(const ObjectData& record) { return !record.isStaticObject; }

// The house's own records with `objects` movable objects: the seed's, whole (a container with
// what is in it, a character with its holders), as long as they fit, then more of the seed's
// ordinary kinds spread along the floor. The furniture records stay as they are.
std::optional<RecordDictionary> HouseWith(int objects) {
  const auto text = engine::AssetManager::ReadFile(std::filesystem::path(PLUMVALE_ASSET_DIR) / "Data/GameRoom1.json");
  if (!text) return std::nullopt;
  auto seed = RecordDictionary::FromJson(*text, "Data/GameRoom1");
  if (!seed) return std::nullopt;

  std::unordered_map<std::string, std::vector<const RecordDictionary::Entry*>> children;
  for (const auto& entry : *seed) {
    if (!entry.record.guidParent.empty()) children[entry.record.guidParent].push_back(&entry);
  }
  RecordDictionary room;
  for (const auto& entry : *seed) {
    if (!Movable(entry.record)) room.Set(entry.guid, entry.record);
  }
  int count = 0;
  std::vector<ObjectID::ID> kinds;
  for (const auto& entry : *seed) {
    const ObjectData& record = entry.record;
    if (!Movable(record)) continue;
    if (record.indexHandCharacter == ObjectData::kRoleObject) kinds.push_back(record.objectID);
    const ObjectData* parent = record.guidParent.empty() ? nullptr : seed->Find(record.guidParent);
    if (parent != nullptr && Movable(*parent)) continue;  // it comes with its parent
    std::vector<const RecordDictionary::Entry*> tree{&entry};
    for (std::size_t i = 0; i < tree.size(); ++i) {
      for (const auto* child : children[tree[i]->guid]) tree.push_back(child);
    }
    if (count + static_cast<int>(tree.size()) > objects) continue;
    for (const auto* member : tree) room.Set(member->guid, member->record);
    count += static_cast<int>(tree.size());
  }
  if (kinds.empty()) return std::nullopt;
  for (int i = 0; count < objects; ++i, ++count) {
    ObjectData record;
    record.objectID = kinds[static_cast<std::size_t>(i) % kinds.size()];
    record.guidObject = engine::NewGuid();
    record.localPosX = kFloorLeft + std::fmod(static_cast<float>(i) * 0.37f, kFloorWidth);
    record.localPosY = kFloorBottom + std::fmod(static_cast<float>(i) * 0.13f, kFloorDepth);
    room.Set(record.guidObject, record);
  }
  return room;
}

// The house with `records` records in all: its furniture and as many movable objects as fill it up.
std::optional<RecordDictionary> HouseOfRecords(int records) {
  const std::optional<RecordDictionary> furniture = HouseWith(0);
  if (!furniture) return std::nullopt;
  const int movable = records - static_cast<int>(furniture->Size());
  return movable < 0 ? std::nullopt : HouseWith(movable);
}

int MovableCount(const RecordDictionary& room) {
  int n = 0;
  for (const auto& entry : room) n += Movable(entry.record) ? 1 : 0;
  return n;
}

// A game on a data folder of its own whose first house holds the given records, opened and at
// rest.
class HouseRun {
 public:
  // With `open` false the game is made (stores opened, atlases loaded) but not started.
  explicit HouseRun(const RecordDictionary& room, bool open = true)
      : data_(engine::MakeTempDir("plumvale-house-bench")) {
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
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    auto made = Game::Create(options);
    if (!made) return;
    game_ = std::move(*made);
    if (!open) {
      ok_ = true;
      return;
    }
    if (!game_->Start()) return;
    for (int frame = 0; frame < 3000 && !game_->IsRoomLoaded(); ++frame) game_->Frame();
    if (!game_->IsRoomLoaded()) return;
    for (int frame = 0; frame < 120; ++frame) game_->Frame();  // anything still falling lands
    ok_ = true;
  }
  ~HouseRun() {
    game_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }
  HouseRun(const HouseRun&) = delete;
  HouseRun& operator=(const HouseRun&) = delete;

  bool Ok() const { return ok_; }
  const std::filesystem::path& DataDir() const { return data_; }
  Game& Play() { return *game_; }
  engine::Engine& Eng() { return game_->GetEngine(); }

  // Brings a movable object into view, presses it and moves the finger until something is
  // carried (in a pile the finger may mean another one); the finger stays down. Null when nothing
  // could be carried.
  DragAndDrop2D* CarrySomething() {
    const GameManager* store = GameManager::OpenIn(Eng());
    engine::Camera* camera = store != nullptr ? store->RoomCamera() : nullptr;
    CheckObjectDrag* touches = Eng().Scenes().ActiveScene()->FindComponent<CheckObjectDrag>();
    if (camera == nullptr || touches == nullptr) return nullptr;
    int tries = 0;
    for (ObjectBase* object : Objects()) {
      const auto* box = object->node().GetComponent<engine::BoxCollider2D>();
      if (object->isStaticObject || object->dragAndDrop == nullptr || box == nullptr ||
          object->node().Parent() != nullptr) {
        continue;
      }
      if (++tries > 10) break;
      const glm::vec2 at = glm::vec2(object->node().Position()) + box->Offset();
      glm::vec3 eye = camera->node().Position();
      eye.x = at.x;
      camera->node().SetPosition(eye);
      touches->FixedPosCamera();
      engine::ScriptedInput& script = *game_->Script();
      if (!script.Press(0, at) || !script.MoveTo(0, at + glm::vec2(1.0f, 0.5f), 0.2)) return nullptr;
      for (int frame = 0; frame < 30; ++frame) game_->Frame();
      for (ObjectBase* other : Objects()) {
        if (other->dragAndDrop != nullptr && other->dragAndDrop->IsDragging()) return other->dragAndDrop;
      }
      (void)script.Release(0);
      for (int frame = 0; frame < 120; ++frame) game_->Frame();
    }
    return nullptr;
  }

 private:
  std::vector<ObjectBase*> Objects() {
    std::vector<ObjectBase*> out;
    for (const auto& root : Eng().Scenes().ActiveScene()->Roots()) {
      for (ObjectBase* object : root->GetComponentsInChildren<ObjectBase>()) out.push_back(object);
    }
    return out;
  }

  std::filesystem::path data_;
  std::unique_ptr<Game> game_;
  bool ok_ = false;
};

enum class HouseFrame : std::int32_t { Resting = 0, Carrying = 1, Drawn = 2 };

// Whole engine frames of the house: input, physics, every component, routines, tweens, depth
// from height, and for Drawn the software renderer into a 1280 x 720 image.
void BM_HouseFrame(benchmark::State& state, HouseFrame mode) {
  engine::Log::SetEnabled(false);
  const int objects = static_cast<int>(state.range(0));
  const std::optional<RecordDictionary> room = HouseWith(objects);
  if (!room || MovableCount(*room) != objects) {
    state.SkipWithError("cannot make the house's records");
    return;
  }
  HouseRun house(*room);
  if (!house.Ok()) {
    state.SkipWithError("the house did not open");
    return;
  }
  engine::SoftwareBackend backend(kWidth, kHeight);
  engine::Renderer& renderer = house.Eng().Module<engine::Renderer>();
  if (mode == HouseFrame::Drawn) renderer.SetBackend(&backend);
  DragAndDrop2D* carried = nullptr;
  glm::vec2 swing{0.0f};
  if (mode == HouseFrame::Carrying) {
    carried = house.CarrySomething();
    if (carried == nullptr) {
      state.SkipWithError("nothing in view could be carried");
      return;
    }
    swing = glm::vec2(carried->node().Position());
  }
  engine::ScriptedInput& script = *house.Play().Script();
  bool right = true;
  for (auto _ : state) {
    // The finger swings the object two units to either side, a second each way.
    if (carried != nullptr && !script.IsBusy(0)) {
      (void)script.MoveTo(0, swing + glm::vec2(right ? 2.0f : -2.0f, 0.5f), 1.0);
      right = !right;
    }
    house.Play().Frame();
  }
  if (carried != nullptr && !carried->IsDragging()) state.SkipWithError("the object fell out of the finger");
  renderer.SetBackend(nullptr);
  state.counters["objects"] = objects;
  state.counters["records"] = static_cast<double>(GameManager::OpenIn(house.Eng())->dictObjectData.Size());
  if (mode == HouseFrame::Drawn) state.counters["drawn"] = renderer.LastStats().items;
}
// Opening a house of 2,000 objects takes seconds: a fixed count of frames runs each house once.
// 300 frames are five seconds of play, the carried object swinging across and back twice.
void HouseSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("objects")->Arg(50)->Arg(500)->Arg(2000)->Iterations(300)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_HouseFrame, resting, HouseFrame::Resting)->Apply(HouseSizes);
BENCHMARK_CAPTURE(BM_HouseFrame, carrying, HouseFrame::Carrying)->Apply(HouseSizes);
BENCHMARK_CAPTURE(BM_HouseFrame, drawn, HouseFrame::Drawn)->Apply(HouseSizes);

// Opening the first house of `records` records with its real templates and scene: the encrypted
// store read and decrypted, the records parsed, every object spawned and one frame run. The game
// itself (atlases, modules) is made before the clock starts.
void BM_HouseOpen(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const std::optional<RecordDictionary> room = HouseOfRecords(static_cast<int>(state.range(0)));
  if (!room) {
    state.SkipWithError("cannot make the house's records");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto house = std::make_unique<HouseRun>(*room, false);
    if (!house->Ok()) {
      state.SkipWithError("no game");
      break;
    }
    engine::Engine& eng = house->Eng();
    state.ResumeTiming();
    if (!eng.Module<engine::Preferences>().Open(house->DataDir(), engine::KeySource::FromHex(kKeyHex)) ||
        !house->Play().Start()) {
      state.SkipWithError("the stores or the house did not open");
      break;
    }
    int frames = 0;
    for (; frames < 10000 && !house->Play().IsRoomLoaded(); ++frames) house->Play().Frame();
    house->Play().Frame();
    state.PauseTiming();
    if (!house->Play().IsRoomLoaded()) {
      state.SkipWithError("the house did not open");
      break;
    }
    state.counters["frames"] = frames + 1;
    house.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(room->Size());
}
BENCHMARK(BM_HouseOpen)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The main thread's share of the frame in which the house of 1,000 records autosaves.
void BM_AutosaveBlocked(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const std::optional<RecordDictionary> room = HouseOfRecords(static_cast<int>(state.range(0)));
  if (!room) {
    state.SkipWithError("cannot make the house's records");
    return;
  }
  HouseRun house(*room);
  GameManager* store = house.Ok() ? GameManager::OpenIn(house.Eng()) : nullptr;
  if (store == nullptr) {
    state.SkipWithError("the house did not open");
    return;
  }
  for (auto _ : state) {
    store->SetIsChangeData(true);
    store->timeCheckSaveData = store->timeSaveData + 1.0f;
    house.Play().Frame();
    if (store->IsChangeData()) {
      state.SkipWithError("the autosave did not run");
      break;
    }
  }
  state.counters["records"] = static_cast<double>(store->dictObjectData.Size());
}
BENCHMARK(BM_AutosaveBlocked)->Arg(1000)->Unit(benchmark::kMillisecond);

// The resting frame of the house under the name the comparisons use (no iteration count in the
// name): the library runs it more than once to find its count, so each size opens its house once.
void BM_HouseFrameResting(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  static std::unique_ptr<HouseRun> house;
  static std::int64_t houseObjects = -1;
  if (houseObjects != state.range(0)) {
    house.reset();
    houseObjects = state.range(0);
    const std::optional<RecordDictionary> room = HouseWith(static_cast<int>(state.range(0)));
    if (!room || MovableCount(*room) != state.range(0)) {
      state.SkipWithError("cannot make the house's records");
      return;
    }
    house = std::make_unique<HouseRun>(*room);
    // Gone before the engine's own statics are: registered after they were made.
    static const bool cleanup = std::atexit([] { house.reset(); }) == 0;
    (void)cleanup;
  }
  if (!house->Ok()) {
    state.SkipWithError("the house did not open");
    return;
  }
  for (auto _ : state) house->Play().Frame();
  state.counters["records"] = static_cast<double>(GameManager::OpenIn(house->Eng())->dictObjectData.Size());
}
BENCHMARK(BM_HouseFrameResting)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// 25 toothbrush cups stacked at one spot with a toothbrush in each: 50 touch boxes under the
// finger, half of them one object level deeper. One iteration is a press and a release, two
// frames, with the room's touch controller deciding which object the press means. Arg 0 presses
// the bare floor beside the stack: the same two frames with nothing to decide.
void BM_TouchRoutingStackOf50(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const std::filesystem::path data = engine::MakeTempDir("plumvale-touch-bench");
  GameOptions options;
  options.assetDir = PLUMVALE_ASSET_DIR;
  options.dataDir = data;
  options.secureKeyHex = kKeyHex;
  auto made = Game::Create(options);
  if (!made) {
    state.SkipWithError("no game");
    return;
  }
  std::unique_ptr<Game> game = std::move(*made);
  engine::Engine& eng = game->GetEngine();
  eng.Scenes().RegisterBuilder("TouchStack", [](engine::Scene& scene) {
    engine::Node* camera = scene.CreateNode("Main Camera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->SetPosition({0.0f, 0.0f, -20.0f});
    camera->AddComponent<engine::Camera>();
    scene.CreateNode("Touches")->AddComponent<CheckObjectDrag>();
    return engine::Status{};
  });
  // Stacked colliders all overlap one another, and their trigger traffic (the physics rows'
  // business) would drown the routing: in this scene no layers trigger each other. Point queries
  // take their own layer mask and do not care.
  engine::Physics2D& physics = eng.Module<engine::Physics2D>();
  for (int a = 0; a < 32; ++a) {
    for (int b = a; b < 32; ++b) physics.SetLayerCollision(a, b, false);
  }
  CheckObjectDrag* touches = nullptr;
  if (game->Load("TouchStack")) {
    engine::Scene& scene = *eng.Scenes().ActiveScene();
    touches = scene.FindComponent<CheckObjectDrag>();
    for (int i = 0; i < 25; ++i) {
      auto cup = eng.Scenes().InstantiateNow("BrushCup", scene);
      auto brush = eng.Scenes().InstantiateNow("Toothbrush", scene);
      if (!cup || !brush) break;
      (*cup)->SetPosition({0.0f, -4.0f + 0.005f * static_cast<float>(i), 0.0f});
      ObjectBase* holder = (*cup)->GetComponent<ObjectBase>();
      ObjectBase* inside = (*brush)->GetComponent<ObjectBase>();
      (*brush)->SetPosition(holder->dragAndDrop->trnTop->Position());
      holder->SetChild(inside, true, false);
    }
  }
  if (touches == nullptr) {
    state.SkipWithError("the stack was not built");
    return;
  }
  eng.RunFrames(2);
  const bool onStack = state.range(0) != 0;
  const glm::vec2 finger = onStack ? glm::vec2(0.0f, -3.55f) : glm::vec2(3.0f, -3.55f);
  engine::ScriptedInput& script = *game->Script();
  std::int64_t pressedSomething = 0;
  for (auto _ : state) {
    (void)script.Press(0, finger);
    game->Frame();
    pressedSomething += touches->cacheObjectBase.IsValid() ? 1 : 0;
    (void)script.Release(0);
    game->Frame();
  }
  if (pressedSomething != (onStack ? state.iterations() : 0)) state.SkipWithError("the press did not route as built");
  game.reset();
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_TouchRoutingStackOf50)->ArgName("onStack")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
