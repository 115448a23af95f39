#include "game/Game.h"

#include <algorithm>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/sdl/SdlFont.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderDemo.h"
#include "engine/ui/UiDemo.h"
#include "engine/render/Sprites.h"
#include "engine/core/Random.h"
#include "engine/save/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/scenes/SceneFlow.h"
#include "game/world/PhysicsLayers.h"
#include "game/world/WorldDump.h"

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
  if (!options.builtAssetDir.empty()) eng.Assets().AddSearchRoot(options.builtAssetDir);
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
  PhysicsLayers::Configure(eng.Module<engine::Physics2D>());
  game->SetRoomLoadedQuery([&eng] { return IsOpenRoomLoaded(eng); });
  // Texts draw through SDL_ttf, which needs no display.
  if (engine::Status fonts = engine::InstallSdlFonts(eng); !fonts) engine::LogLine() << fonts.error();
  // The engine's own demo rooms: sprites, a masked box, sorting groups and particles; with the
  // interface over them (a panel, a text, a paged view and a round button that pops).
  eng.Scenes().RegisterBuilder("RenderDemo", [](engine::Scene& scene) {
    engine::BuildRenderDemoScene(scene);
    return engine::Status{};
  });
  eng.Scenes().RegisterBuilder("Demo", [](engine::Scene& scene) {
    engine::BuildRenderDemoScene(scene);
    engine::Node* canvas = engine::BuildInterfaceDemo(scene);
    if (engine::Node* button = canvas != nullptr ? canvas->FindInDescendants("RoundButton") : nullptr) {
      button->AddComponent<engine::AudioSource>()->SetClip({"audio/pop"});
    }
    return engine::Status{};
  });
  game->LoadAtlases();
  InstallSceneFlow(eng);
  return game;
}

void Game::LoadAtlases() {
  // Every 1x atlas the build made; sprites resolve by name from all of them.
  if (options_.builtAssetDir.empty()) return;  // tools and tests that bring their own sprites
  const std::filesystem::path dir = options_.builtAssetDir / "atlases";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    engine::LogLine() << "GAME: no texture atlases in '" << dir.generic_string() << "'";
    return;
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() == ".json" && p.stem().string().find('@') == std::string::npos) names.push_back(p.stem().string());
  }
  std::sort(names.begin(), names.end());
  for (auto& name : names) name = "atlases/" + name;
  // Decoded side by side on the asset workers: most of the start-up is inflating atlas pages.
  auto& sprites = engine_->Module<engine::Sprites>();
  for (const engine::Status& loaded : sprites.LoadAtlasesNow(names)) {
    if (!loaded) engine::LogLine() << loaded.error();
  }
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
