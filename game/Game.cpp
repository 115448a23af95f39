#include "game/Game.h"

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/core/Random.h"
#include "engine/save/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() {
  // Closing the game: anything that keeps unsaved work writes it now, then the scenes go.
  if (engine_) engine_->NotifyApplication(engine::ApplicationEvent::Quit);
}

engine::Result<std::unique_ptr<Game>> Game::Create(const GameOptions& options) {
  std::unique_ptr<Game> game(new Game(options));
  engine::EngineConfig config;
  config.fixedDeltaMode = options.fixedDeltaMode;
  config.fixedDelta = options.fixedDelta;
  game->engine_ = std::make_unique<engine::Engine>(config);
  engine::Engine& eng = *game->engine_;
  eng.SetAssetRoot(options.assetDir);
  engine::Random::Seed(options.seed);

  auto key = options.secureKeyHex ? engine::KeySource::FromHex(*options.secureKeyHex)
                                  : engine::KeySource::FromDefaultFile();
  if (engine::Status opened = eng.Module<engine::Preferences>().Open(options.dataDir, std::move(key)); !opened) {
    return engine::Error{opened.error()};
  }
  eng.Module<engine::Cameras>().SetScreenSize(options.screenWidth, options.screenHeight);
  // Input reads its sources from the first frame on; scripted touches drive headless runs.
  engine::Input& input = eng.Module<engine::Input>();
  if (options.scriptedInput) game->script_ = &input.AddSource<engine::ScriptedInput>(eng);
  engine::RegisterEngineComponents(eng.Scenes().Registry());
  RegisterGameComponents(eng.Scenes().Registry());
  return game;
}

engine::PlainStore& Game::Plain() { return engine_->Module<engine::Preferences>().Plain(); }
engine::SecureStore& Game::Secure() { return engine_->Module<engine::Preferences>().Secure(); }

engine::Status Game::Start() {
  started_ = true;
  return Load(options_.firstScene);
}

engine::Status Game::Load(const std::string& sceneName) {
  started_ = true;
  auto op = engine_->Scenes().LoadScene(sceneName);
  if (engine_->InFrame()) return {};
  if (!op.Ok()) return engine::Error{op.Error()};
  return {};
}

std::string Game::ActiveSceneName() const { return engine_->Scenes().ActiveSceneName(); }
