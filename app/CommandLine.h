#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

// The options of the plumvale executable.
struct CommandLine {
  bool help = false;
  bool headless = false;
  bool demo = false;  // the scripted demo, told in plain lines, its pictures in a folder it names
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetDir;
  std::optional<std::filesystem::path> scenario;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::string> scene;
  std::optional<long> frames;
  std::optional<float> fixedDt;
};

engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
