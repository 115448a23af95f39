#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/save/PlainStore.h"
#include "game/Game.h"
#include "tests/support/TestSupport.h"

// The game on the shipped content and a data folder of its own, headless at a fixed step, played
// through its interface as a finger would.
class FlowGame {
 public:
  // `builtAssets`: the atlases and skeletons the build makes, for tests that need the figures.
  explicit FlowGame(const std::filesystem::path& dataDir, std::string firstScene = "Home",
                    std::filesystem::path builtAssets = {});

  Game& Play() { return *game_; }
  engine::Engine& Eng() { return game_->GetEngine(); }
  std::string Scene() const { return game_->ActiveSceneName(); }
  // Taps the middle of the visible, interactable element of that name; false when there is none.
  bool Tap(std::string_view name);
  // The loading overlay covers the screen.
  bool OverlayUp();
  // Runs frames until `done` holds (true) or `seconds` of game time have passed (false). `each`
  // runs after every frame.
  bool RunUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {});
  void Run(double seconds);

 private:
  std::unique_ptr<Game> game_;
};
