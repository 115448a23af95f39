/*
 * Gives test programs self-removing temporary folders, an engine with one scene and a reader for
 * line-by-line JSON output, and chooses SDL's dummy drivers during static initialisation.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Paths.h"

namespace testsupport {
namespace {
// Every test program runs without a display or a sound card unless told otherwise.
const bool kSilentDrivers = [] {
  // An overwrite of 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  return true;
}();
}  // namespace

TempDir::TempDir() : path_(engine::MakeTempDir("plumvale-test")) {}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload does not throw when removal fails; an exception leaving a destructor
  // would end the program.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::filesystem::path SourceAssets() { return std::filesystem::path(PLUMVALE_SOURCE_DIR) / "assets"; }

EngineFixture::EngineFixture(const std::filesystem::path& assetRoot) : engine(engine::EngineConfig{}) {
  engine.SetAssetRoot(assetRoot.empty() ? SourceAssets() : assetRoot);
  scene = &engine.CreateScene("Test");
}

std::vector<std::shared_ptr<engine::JsonDocument>> JsonLines(const std::string& text) {
  std::vector<std::shared_ptr<engine::JsonDocument>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto doc = engine::ParseJson(line, "output");
    EXPECT_TRUE(doc.ok()) << line;
    // A skipped line shifts later indices, so check the count before indexing.
    if (doc) lines.push_back(*doc);
  }
  return lines;
}

}  // namespace testsupport
