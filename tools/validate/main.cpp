// plumvale-validate: loads and builds every template and scene of the game's content with the
// game's own component types, checks every asset key they name and that every kind the shipped
// data spawns has a template, then prints a coverage table. Exits 1 when anything is broken.
//
//   plumvale-validate [--assets DIR] [--atlases DIR]...

#include <iostream>
#include <string>

#ifdef PLUMVALE_HAS_ENGINE_COMPONENTS
#include "engine/EngineComponents.h"
#endif
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "tools/validate/ContentValidator.h"
#include "tools/validate/GameCatalogue.h"

#ifndef PLUMVALE_DEFAULT_ASSETS
#define PLUMVALE_DEFAULT_ASSETS "assets"
#endif

int main(int argc, char** argv) {
  validate::ValidateOptions options;
  options.assetRoot = PLUMVALE_DEFAULT_ASSETS;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--assets" || a == "--atlases" || a == "--skeletons") && i + 1 < argc) {
      if (a == "--assets") {
        options.assetRoot = argv[++i];
      } else if (a == "--skeletons") {
        options.skeletonFolders.emplace_back(argv[++i]);
      } else {
        options.atlasFolders.emplace_back(argv[++i]);
      }
    } else {
      std::cerr << "usage: plumvale-validate [--assets DIR] [--atlases DIR]... [--skeletons DIR]...\n";
      return 2;
    }
  }
  options.catalogue = validate::GameCatalogue();
  options.gameChecks = validate::GameContentChecks();

  // The registry the game builds its scenes with: the engine's own types and the game's list.
  engine::Engine engine;
  engine::ComponentRegistry& registry = engine.Scenes().Registry();
#ifdef PLUMVALE_HAS_ENGINE_COMPONENTS
  engine::RegisterEngineComponents(registry);
#endif
  RegisterGameComponents(registry);

  const validate::ValidateReport report = validate::ValidateContent(registry, options);
  std::cout << validate::FormatReport(report);
  return report.Ok() ? 0 : 1;
}
