// The game's layers and the direction of their includes. Each folder of game/ belongs to a layer,
// and a layer includes only itself and the layers it is allowed to see: the room core sees nothing
// above it, so characters, household objects, scenes and services can grow without the core
// knowing them. Headers of game/ also never include each other in a circle.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Which layer a file of game/ is in, by its first folder (the folders under objects/ are one
// layer). Files at the top of game/ put the whole game together.
const std::map<std::string, std::string> kLayerOfFolder = {
    {"world", "core"},         {"interaction", "core"}, {"services", "services"}, {"characters", "characters"},
    {"objects", "objects"},    {"creator", "creator"},  {"scenes", "scenes"},     {"", "game"},
};

// What each layer may include, itself included.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"core", {"core"}},
    {"services", {"core", "services"}},
    {"characters", {"core", "services", "characters"}},
    {"objects", {"core", "services", "characters", "objects"}},
    {"creator", {"core", "services", "characters", "creator"}},
    {"scenes", {"core", "services", "characters", "objects", "creator", "scenes"}},
    {"game", {"core", "services", "characters", "objects", "creator", "scenes", "game"}},
};

struct Layering {
  std::vector<std::string> problems;
  int includes = 0;  // includes of game/ files seen, so an empty scan cannot pass
};

// "world/ObjectBase.h" -> "world"; "Game.cpp" -> "".
std::string FirstFolder(const std::string& relative) {
  const auto slash = relative.find('/');
  return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

Layering CheckLayering(const fs::path& gameRoot) {
  Layering out;
  const std::regex include(R"re(^\s*#\s*include\s*"game/([^"]+)")re");
  std::map<std::string, std::vector<std::string>> headerEdges;
  for (const auto& entry : fs::recursive_directory_iterator(gameRoot)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), gameRoot).generic_string();
    const auto layer = kLayerOfFolder.find(FirstFolder(file));
    if (layer == kLayerOfFolder.end()) {
      out.problems.push_back(file + " is in a folder of no layer");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      ++out.includes;
      const std::string target = m[1].str();
      const auto targetLayer = kLayerOfFolder.find(FirstFolder(target));
      if (targetLayer == kLayerOfFolder.end()) {
        out.problems.push_back(file + " includes " + target + ", which is in a folder of no layer");
      } else if (kAllowed.at(layer->second).count(targetLayer->second) == 0) {
        out.problems.push_back(file + " (" + layer->second + ") includes " + target + " (" + targetLayer->second +
                               "), a layer above it");
      }
      if (ext == ".h") headerEdges[file].push_back(target);
    }
  }
  // Circles among headers: a depth-first walk that meets a header still on its path.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& header) {
    state[header] = 1;
    path.push_back(header);
    for (const std::string& next : headerEdges[header]) {
      if (state[next] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) circle += *it + " -> ";
        out.problems.push_back("headers include each other: " + circle + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[header] = 2;
  };
  std::vector<std::string> headers;
  for (const auto& [header, targets] : headerEdges) headers.push_back(header);
  for (const std::string& header : headers) {
    if (state[header] == 0) visit(header);
  }
  return out;
}

TEST(Layering, EveryIncludeOfTheGamePointsDown) {
  const Layering layering = CheckLayering(fs::path(PLUMVALE_SOURCE_DIR) / "game");
  EXPECT_GT(layering.includes, 50) << "the scan found almost nothing to check";
  for (const std::string& problem : layering.problems) ADD_FAILURE() << problem;
}

TEST(Layering, CatchesUpwardIncludesUnknownFoldersAndCircles) {
  testsupport::TempDir game;
  game.Write("world/A.h", "#pragma once\n#include \"game/characters/C.h\"\n");
  game.Write("world/B.h", "#pragma once\n#include \"game/interaction/D.h\"\n");
  game.Write("interaction/D.h", "#pragma once\n#include \"game/world/B.h\"\n");
  game.Write("characters/C.h", "#pragma once\n#include \"game/world/A.h\"\n");
  game.Write("gadgets/E.cpp", "#include \"game/world/A.h\"\n");
  game.Write("scenes/F.cpp", "  #  include \"game/creator/G.h\"\n#include \"game/oddities/H.h\"\n");
  const Layering layering = CheckLayering(game.Path());
  const std::set<std::string> problems(layering.problems.begin(), layering.problems.end());
  const std::set<std::string> expected = {
      "world/A.h (core) includes characters/C.h (characters), a layer above it",
      "gadgets/E.cpp is in a folder of no layer",
      "scenes/F.cpp includes oddities/H.h, which is in a folder of no layer",
      "headers include each other: interaction/D.h -> world/B.h -> interaction/D.h",
      "headers include each other: characters/C.h -> world/A.h -> characters/C.h",
  };
  EXPECT_EQ(problems, expected);
}

}  // namespace
