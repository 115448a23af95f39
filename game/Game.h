#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/scene/Engine.h"

namespace engine {
class PlainStore;
class ScriptedInput;
class SecureStore;
}  // namespace engine

struct GameOptions {
  std::filesystem::path dataDir;   // where saves live
  std::filesystem::path assetDir;  // the game's content
  // Content made at build time (texture atlases under atlases/); searched after assetDir.
  std::filesystem::path builtAssetDir;
  bool fixedDeltaMode = true;      // headless and scripted runs step by exactly fixedDelta
  float fixedDelta = 1.0f / 60.0f;
  std::uint32_t seed = 1;
  int screenWidth = 1280;
  int screenHeight = 720;
  // 64 hexadecimal digits: the key of the encrypted store, instead of the key file in the data folder.
  std::optional<std::string> secureKeyHex;
  // The title; tests about one room open it directly ("GameRoom1").
  std::string firstScene = "Home";
  // Touches come from code (the scenario runner, tests) instead of a window.
  bool scriptedInput = true;
};

// One run of the game: the engine with the game's components registered, the preference stores
// opened on the data folder, and the scenes. The window, the headless demo and the scenario runner
// all drive it the same way.
class Game {
 public:
  static engine::Result<std::unique_ptr<Game>> Create(const GameOptions& options);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  engine::Engine& GetEngine() { return *engine_; }
  engine::PlainStore& Plain();
  engine::SecureStore& Secure();
  const GameOptions& Options() const { return options_; }
  // The scripted touch source; null when touches come from a window.
  engine::ScriptedInput* Script() { return script_; }

  // Opens the first scene, as a player starting the game would.
  engine::Status Start();
  engine::Status Load(const std::string& sceneName);
  bool HasStarted() const { return started_; }
  void Frame() { engine_->Frame(); }

  std::string ActiveSceneName() const;
  // True once the open room reports that all its objects are loaded. The room store answers
  // through this query; with no room open the answer is false.
  bool IsRoomLoaded() const { return roomLoaded_ && roomLoaded_(); }
  void SetRoomLoadedQuery(std::function<bool()> query) { roomLoaded_ = std::move(query); }

 private:
  explicit Game(GameOptions options);
  void LoadAtlases();

  GameOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  bool started_ = false;
  std::function<bool()> roomLoaded_;
  engine::ScriptedInput* script_ = nullptr;
};
