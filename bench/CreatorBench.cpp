// "Customize" with the roster full (every open slot holds a character): opening it, changing the
// creator's tab (the grid's pop-out and rebuild) and a random look, each from the touch to the
// first frame that shows the result. The "frames" counter is that latency in game frames (at 60
// per second); the time is what the frames cost. Logic only, nothing drawn; measure in a Release
// build.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Paths.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/Game.h"
#include "game/creator/MultiCharacterSelection.h"
#include "game/creator/RosterKeys.h"
#include "game/creator/SkinCustom_View.h"

namespace {

constexpr int kFree = 5;
constexpr int kCreated = kFree + roster_keys::kOpenPanelsBeyond;  // every open panel holds someone

class CreatorRun {
 public:
  CreatorRun() : data_(engine::MakeTempDir("plumvale-creator-bench")) {
    {
      auto plain = engine::PlainStore::Open(data_);
      if (!plain) return;
      for (int id = 0; id < kCreated; ++id) (*plain)->SetInt(roster_keys::CreatedKey(id), 1);
      if (!(*plain)->Save()) return;
    }
    GameOptions options;
    options.assetDir = PLUMVALE_ASSET_DIR;
    options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
    options.dataDir = data_;
    options.secureKeyHex = std::string(64, 'e');
    options.firstScene = "SelectMap";
    auto made = Game::Create(options);
    if (!made) return;
    game_ = std::move(*made);
    ok_ = static_cast<bool>(game_->Start());
    game_->Frame();
  }
  ~CreatorRun() {
    game_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }
  CreatorRun(const CreatorRun&) = delete;
  CreatorRun& operator=(const CreatorRun&) = delete;

  bool Ok() const { return ok_; }
  Game& Play() { return *game_; }
  engine::Engine& Eng() { return game_->GetEngine(); }

  // Every created panel's figure has its skeleton and look.
  bool RosterShown() {
    MultiCharacterSelection* roster = MultiCharacterSelection::OpenIn(Eng());
    if (roster == nullptr || static_cast<int>(roster->panels.size()) < kCreated) return false;
    for (int i = 0; i < kCreated; ++i) {
      CharacterButton* panel = roster->panels[static_cast<std::size_t>(i)].Get();
      if (panel == nullptr || !panel->skeletonAnimation.IsValid() || !panel->skeletonAnimation->HasData()) return false;
      if (panel->skeletonAnimation->Skeleton().GetSkin() == nullptr) return false;
    }
    return true;
  }
  // Frames until `done`, at most `limit`; the frames run, or -1.
  template <class Done>
  int FramesUntil(Done done, int limit = 600) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (done()) return frames;
      game_->Frame();
    }
    return -1;
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<Game> game_;
  bool ok_ = false;
};

void BM_CustomizeOpenRosterFull(benchmark::State& state) {
  CreatorRun run;
  if (!run.Ok()) {
    state.SkipWithError("the game did not start");
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (!run.Play().Load("Customize")) {
      state.SkipWithError("Customize did not open");
      break;
    }
    frames = run.FramesUntil([&] { return run.RosterShown(); });
    if (frames < 0) {
      state.SkipWithError("the roster did not show");
      break;
    }
    state.PauseTiming();
    (void)run.Play().Load("SelectMap");
    run.Play().Frame();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames + 1;
  state.counters["panels"] = kCreated + 1;
}
BENCHMARK(BM_CustomizeOpenRosterFull)->Unit(benchmark::kMillisecond)->Iterations(10);

// The creator open on character 0, the grid settled on the eyes.
bool OpenCreator(CreatorRun& run) {
  if (!run.Play().Load("Customize")) return false;
  if (run.FramesUntil([&] { return run.RosterShown(); }) < 0) return false;
  MultiCharacterSelection* roster = MultiCharacterSelection::OpenIn(run.Eng());
  roster->ChangeToCustomSceneWithThisCharacter(0);
  SkinCustom_View* view = SkinCustom_View::OpenIn(run.Eng());
  view->ShowAllItemOfType(SkinType::Eye);
  return run.FramesUntil([&] { return !view->IsRebuilding(); }) >= 0;
}

void BM_CreatorTabSwitch(benchmark::State& state) {
  CreatorRun run;
  if (!run.Ok() || !OpenCreator(run)) {
    state.SkipWithError("the creator did not open");
    return;
  }
  SkinCustom_View* view = SkinCustom_View::OpenIn(run.Eng());
  const SkinType kinds[] = {SkinType::HairFront, SkinType::Shirt, SkinType::Hat, SkinType::Eye};
  std::size_t next = 0;
  int frames = 0;
  for (auto _ : state) {
    view->ShowAllItemOfType(kinds[next++ % std::size(kinds)]);
    frames = run.FramesUntil([&] { return !view->IsRebuilding(); });
    if (frames < 0) {
      state.SkipWithError("the grid did not settle");
      break;
    }
    run.Play().Frame();  // the first frame that shows the new grid
  }
  state.counters["frames"] = frames + 1;
}
BENCHMARK(BM_CreatorTabSwitch)->Unit(benchmark::kMillisecond);

void BM_CreatorRandomLook(benchmark::State& state) {
  CreatorRun run;
  if (!run.Ok() || !OpenCreator(run)) {
    state.SkipWithError("the creator did not open");
    return;
  }
  SkinCustom_View* view = SkinCustom_View::OpenIn(run.Eng());
  for (auto _ : state) {
    view->SetRandomSet();
    run.Play().Frame();
  }
  state.counters["frames"] = 1;
}
BENCHMARK(BM_CreatorRandomLook)->Unit(benchmark::kMillisecond);

}  // namespace
