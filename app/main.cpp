#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StopSignals.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlUrl.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScenePages.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/save/DataFolderLock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiImage.h"
#include "game/Game.h"

#ifndef PLUMVALE_DEFAULT_ASSETS
// A relative path, so a build that does not define it looks for the assets under the current
// working folder.
#define PLUMVALE_DEFAULT_ASSETS "assets"
#endif
#ifndef PLUMVALE_BUILT_ASSETS
#define PLUMVALE_BUILT_ASSETS ""
#endif

namespace {

std::optional<std::string> SecureKeyFromEnvironment() {
  // An empty variable counts as unset, so no empty text is handed on as a key.
  if (const char* key = std::getenv("PLUMVALE_SECURE_KEY"); key != nullptr && *key != '\0') return std::string(key);
  return std::nullopt;
}

// Looks at the environment only; a variable can be set with no display behind it, so creating the
// window may still fail.
bool DisplayAvailable() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Returns an exit status, so both run modes can end with it; no request counts as success.
int WriteScreenshotIfAsked(const CommandLine& cl, Game& game) {
  if (!cl.screenshot) return 0;
  if (engine::Status written = engine::WriteScreenshot(game.GetEngine(), *cl.screenshot); !written) {
    std::cerr << "plumvale: " << written.error() << '\n';
    return 1;
  }
  std::cout << "plumvale: wrote " << cl.screenshot->string() << '\n';
  return 0;
}

int RunHeadless(const CommandLine& cl, const std::filesystem::path& assets) {
  GameOptions options;
  options.assetDir = assets;
  options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
  options.dataDir = cl.dataDir.value_or(engine::DefaultDataDir());
  if (cl.scene) options.firstScene = *cl.scene;
  options.fixedDeltaMode = true;
  options.fixedDelta = cl.fixedDt.value_or(1.0f / 60.0f);
  options.secureKeyHex = SecureKeyFromEnvironment();
  auto game = Game::Create(options);
  if (!game) {
    std::cerr << "plumvale: " << game.error() << '\n';
    return 1;
  }
  if (engine::Status started = (*game)->Start(); !started) {
    std::cerr << "plumvale: " << started.error() << '\n';
    return 1;
  }
  const long frames = cl.frames.value_or(600);
  long ran = 0;
  for (; ran < frames && engine::StopSignal() == 0; ++ran) (*game)->Frame();
  if (const int signal = engine::StopSignal(); signal != 0) {
    std::cout << "plumvale: closing on " << engine::StopSignalName(signal) << " after " << ran << " frames\n";
    return 128 + signal;  // the game closes in order as it goes out of scope
  }
  std::cout << "plumvale: ran " << frames << " frames of '" << (*game)->ActiveSceneName() << "' headless\n";
  return WriteScreenshotIfAsked(cl, **game);
}

// The shipped demo for a person watching: what each step did in words, and where the pictures are.
int RunDemo(const CommandLine& cl, const std::filesystem::path& assets) {
  ScenarioOptions options;
  options.assetDir = assets;
  options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
  options.dataDir = cl.dataDir;
  options.secureKeyHex = SecureKeyFromEnvironment();
  options.summary = true;
  options.screenshotDir = engine::MakeTempDir("plumvale-demo");
  if (options.screenshotDir.empty()) {
    std::cerr << "plumvale: cannot make a folder for the demo's pictures\n";
    return 1;
  }
  std::cout << "Playing the demo headless:\n";
  const int status = RunScenarioFile(cl.scenario.value_or(assets / "scenarios" / "Demo.json"), options, std::cout);
  std::cout << (status == 0 ? "The demo ran to its end." : "The demo stopped early.") << " Its pictures are in "
            << options.screenshotDir.string() << "\n";
  return status;
}

// The first scene's atlas pages decode on the asset workers while the scene is built, side by
// side, instead of one after another on the main thread as its first frame draws them. The merged
// scene file is kept, so building the scene does not parse and merge it again.
void DecodeScenePagesAhead(engine::Engine& eng, const std::string& scene) {
  auto data = eng.Scenes().Templates().GetScene(scene);
  if (!data) return;  // starting the scene says why
  eng.Module<engine::Sprites>().DecodePagesAhead(engine::SpriteKeysDrawnBy(**data));
}

// The same for a scene built in code, once it is built: the sprites its active renderers and
// images name. Pages already decoded (or handed over above) are passed over.
void DecodeBuiltPagesAhead(engine::Engine& eng) {
  std::vector<std::string> keys;
  for (const auto& scene : eng.LoadedScenes()) {
    for (const auto& root : scene->Roots()) {
      for (const engine::SpriteRenderer* r : root->GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (r->IsActiveAndEnabled()) keys.push_back(r->Sprite().key);
      }
      for (const engine::UiImage* image : root->GetComponentsInChildren<engine::UiImage>()) {
        if (image->IsActiveAndEnabled()) keys.push_back(image->SpriteKey().key);
      }
    }
  }
  eng.Module<engine::Sprites>().DecodePagesAhead(keys);
}

// The game in a window: real time, touches and the mouse from SDL, sound on the device.
int RunWindow(const CommandLine& cl, const std::filesystem::path& assets, engine::SdlWindow& window) {
  GameOptions options;
  options.assetDir = assets;
  options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
  options.dataDir = cl.dataDir.value_or(engine::DefaultDataDir());
  if (cl.scene) options.firstScene = *cl.scene;
  options.fixedDeltaMode = cl.fixedDt.has_value();
  options.fixedDelta = cl.fixedDt.value_or(1.0f / 60.0f);
  options.scriptedInput = false;
  options.screenWidth = window.PixelSize().x;
  options.screenHeight = window.PixelSize().y;
  options.secureKeyHex = SecureKeyFromEnvironment();
  auto made = Game::Create(options);
  if (!made) {
    std::cerr << "plumvale: " << made.error() << '\n';
    return 1;
  }
  Game& game = **made;
  engine::Engine& eng = game.GetEngine();
  DecodeScenePagesAhead(eng, options.firstScene);
  auto& touches = eng.Module<engine::Input>().AddSource<engine::SdlInputSource>();
  touches.SetWindowSize(window.Size().x, window.Size().y);
  eng.Module<engine::Renderer>().SetBackend(&window.Backend());
  engine::InstallSdlUrlOpener(eng);
  if (auto device = engine::SdlAudioBackend::Open()) {
    eng.Module<engine::Audio>().SetBackend(std::move(*device));
  } else {
    std::cerr << "plumvale: " << device.error() << "; playing without sound\n";
  }
  if (engine::Status started = game.Start(); !started) {
    std::cerr << "plumvale: " << started.error() << '\n';
    return 1;
  }
  DecodeBuiltPagesAhead(eng);
  const long frames = cl.frames.value_or(-1);
  for (long i = 0; frames < 0 || i < frames; ++i) {
    const auto events = window.PumpEvents([&touches](const void* e) { touches.HandleEvent(e); });
    // Until the rooms have a back button of their own, the back key closes the game (the loop's
    // end closes it in order, so nothing unsaved is lost).
    if (events.quit || events.back || window.QuitRequested() || engine::StopSignal() != 0) break;
    if (events.resized) {
      eng.Module<engine::Cameras>().SetScreenSize(window.PixelSize().x, window.PixelSize().y);
      touches.SetWindowSize(window.Size().x, window.Size().y);
    }
    if (events.paused) eng.NotifyApplication(engine::ApplicationEvent::Pause);
    if (events.resumed) eng.NotifyApplication(engine::ApplicationEvent::Resume);
    game.Frame();
  }
  eng.Module<engine::Renderer>().SetBackend(nullptr);
  if (const int signal = engine::StopSignal(); signal != 0) {
    std::cerr << "plumvale: closing on " << engine::StopSignalName(signal) << '\n';
    return 128 + signal;  // the game closes in order as it goes out of scope, as on closing the window
  }
  return WriteScreenshotIfAsked(cl, game);
}

// Held until the process ends: one copy of the game per data folder.
std::unique_ptr<engine::DataFolderLock> LockDataFolder(const std::filesystem::path& dataDir) {
  auto lock = engine::DataFolderLock::Acquire(dataDir);
  if (!lock) {
    std::cerr << "plumvale: " << lock.error() << '\n';
    return nullptr;
  }
  return std::move(*lock);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = ParseCommandLine(args);
  if (!parsed) {
    std::cerr << "plumvale: " << parsed.error() << '\n';
    return 2;
  }
  const CommandLine& cl = *parsed;
  if (cl.help) {
    std::cout << UsageText();
    return 0;
  }
  const std::filesystem::path assets = cl.assetDir.value_or(PLUMVALE_DEFAULT_ASSETS);
  // Before any window: SDL leaves handlers it finds in place.
  engine::InstallStopSignalHandlers();

  // A scenario without a data folder plays on a fresh one of its own.
  const std::optional<std::filesystem::path> dataDir =
      cl.scenario ? cl.dataDir : std::optional(cl.dataDir.value_or(engine::DefaultDataDir()));
  std::unique_ptr<engine::DataFolderLock> lock;
  if (dataDir) {
    lock = LockDataFolder(*dataDir);
    if (!lock) return 1;
  }

  if (cl.demo) return RunDemo(cl, assets);
  if (cl.scenario) {
    ScenarioOptions options;
    options.assetDir = assets;
    options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
    options.dataDir = cl.dataDir;
    options.secureKeyHex = SecureKeyFromEnvironment();
    return RunScenarioFile(*cl.scenario, options, std::cout);
  }
  if (!cl.headless) {
    if (!DisplayAvailable()) {
      std::cerr << "plumvale: no display found; running headless\n";
    } else if (auto window = engine::SdlWindow::Create()) {
      return RunWindow(cl, assets, **window);
    } else {
      std::cerr << "plumvale: " << window.error() << "; running headless\n";
    }
  }
  return RunHeadless(cl, assets);
}
