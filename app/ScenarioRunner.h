#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// Plays a scenario file headless and prints one JSON object per line (see docs/scenario-format.md).
class Game;

struct ScenarioOptions {
  std::filesystem::path assetDir;
  std::filesystem::path builtAssetDir;  // texture atlases and other content made by the build
  std::optional<std::filesystem::path> dataDir;  // none: a fresh temporary folder, removed at the end
  std::optional<std::string> secureKeyHex;
  // Runs on every game the runner makes (first start, restart, kill): tools and tests register
  // extra components or scenes here.
  std::function<void(Game&)> onGameCreated;
  // For people instead of tools: one plain line per step instead of the JSON lines, and the
  // screenshots written into this folder (by their file names) when it is not empty.
  bool summary = false;
  std::filesystem::path screenshotDir;
};

// Returns the process exit status: 0 when every step ran, 1 when a step failed.
int RunScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options, std::ostream& out);
int RunScenarioText(const std::string& text, const ScenarioOptions& options, std::ostream& out);
