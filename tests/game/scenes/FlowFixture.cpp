/*
 * Starts a whole game for a test and moves it on only by the frames the test asks for. The
 * constructor creates and starts the game and runs one frame, so the first scene can be queried at
 * once. Taps go through scripted input, and waiting is counted in frames, not in real time.
 */
#include "tests/game/scenes/FlowFixture.h"

#include <gtest/gtest.h>

#include "app/InterfaceDump.h"
#include "engine/input/ScriptedInput.h"
#include "game/scenes/InstanceLoading.h"

FlowGame::FlowGame(const std::filesystem::path& dataDir, std::string firstScene, std::filesystem::path builtAssets) {
  GameOptions options;
  options.assetDir = testsupport::SourceAssets();
  options.dataDir = dataDir;
  options.builtAssetDir = std::move(builtAssets);
  options.secureKeyHex = std::string(64, 'c');
  options.firstScene = std::move(firstScene);
  auto made = Game::Create(options);
  if (!made) {
    ADD_FAILURE() << made.error();
    return;
  }
  game_ = std::move(*made);
  if (auto started = game_->Start(); !started) ADD_FAILURE() << started.error();
  game_->Frame();
}

// Looks the target up afresh on each call, so it follows an element that has moved. The wait for
// the finger is capped at 600 frames.
bool FlowGame::Tap(std::string_view name) {
  const auto target = FindTapTarget(ListInterface(Eng()), name);
  if (!target) return false;
  engine::ScriptedInput* script = game_->Script();
  if (!script->Tap(target->min + target->size * 0.5f, 0.05, engine::InputSpace::Screen)) return false;
  for (int i = 0; i < 600 && script->IsBusy(0); ++i) game_->Frame();
  return !script->IsBusy(0);
}

bool FlowGame::OverlayUp() {
  const InstanceLoading* loading = InstanceLoading::OpenIn(Eng());
  const Loading_Control* overlay = loading != nullptr ? loading->loading.Get() : nullptr;
  return overlay != nullptr && overlay->node().ActiveInHierarchy();
}

bool FlowGame::RunUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each) {
  // Seconds become frames at 60 a second: 0.5 gives 30.
  const auto frames = static_cast<int>(seconds * 60.0);
  for (int i = 0; i < frames; ++i) {
    // Asked before each frame and once more at the end, so a condition that already holds costs no
    // frame.
    if (done()) return true;
    game_->Frame();
    if (each) each();
  }
  return done();
}

void FlowGame::Run(double seconds) {
  RunUntil([] { return false; }, seconds);
}
