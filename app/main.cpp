#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/Game.h"

#ifndef PLUMVALE_DEFAULT_ASSETS
#define PLUMVALE_DEFAULT_ASSETS "assets"
#endif

namespace {

std::optional<std::string> SecureKeyFromEnvironment() {
  if (const char* key = std::getenv("PLUMVALE_SECURE_KEY"); key != nullptr && *key != '\0') return std::string(key);
  return std::nullopt;
}

bool DisplayAvailable() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

int RunHeadless(const CommandLine& cl, const std::filesystem::path& assets) {
  GameOptions options;
  options.assetDir = assets;
  options.dataDir = cl.dataDir.value_or(engine::DefaultDataDir());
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
  for (long i = 0; i < frames; ++i) (*game)->Frame();
  std::cout << "plumvale: ran " << frames << " frames of '" << (*game)->ActiveSceneName() << "' headless\n";
  if (cl.screenshot) {
    std::cerr << "plumvale: screenshots need the renderer, which this build does not have yet\n";
    return 1;
  }
  return 0;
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

  if (cl.scenario) {
    ScenarioOptions options;
    options.assetDir = assets;
    options.dataDir = cl.dataDir;
    options.secureKeyHex = SecureKeyFromEnvironment();
    return RunScenarioFile(*cl.scenario, options, std::cout);
  }
  if (!cl.headless && DisplayAvailable()) {
    std::cerr << "plumvale: this build has no window yet; running headless\n";
  } else if (!cl.headless) {
    std::cerr << "plumvale: no display found; running headless\n";
  }
  return RunHeadless(cl, assets);
}
