/*
 * Gives the tests shared scaffolding: dummy SDL drivers set up during static initialisation,
 * throwaway folders, generated sound files, an engine with a scene, and a parser for line-by-line
 * JSON. TempDir owns its folder, so paths taken from it stop being usable once the object is gone.
 * EngineFixture owns the engine by value, while its scene pointer refers to a scene that engine
 * created.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Paths.h"

namespace testsupport {
namespace {
// Every test program runs without a display or a sound card unless told otherwise.
const bool kSilentDrivers = [] {
  // With overwrite at 0 a value already in the environment wins, so a real driver can still be
  // chosen from outside.
  setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  return true;
}();
}  // namespace

TempDir::TempDir() : path_(engine::MakeTempDir("plumvale-test")) {}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports failures instead of throwing; an exception leaving a destructor
  // would end the test program.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

void WriteSilentWav(const std::filesystem::path& path, double seconds) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t rate = 8000;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus one byte per sample,
  // so 0.5 s gives 4000 samples and a size of 4036.
  u32(36 + samples);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // The byte rate equals the sample rate, because one mono 8-bit frame is one byte.
  u32(rate);
  u16(1);
  u16(8);
  out.write("data", 4);
  u32(samples);
  // 8-bit PCM is unsigned, so silence is the midpoint 128, not 0.
  for (std::uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(128));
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
    if (doc) lines.push_back(*doc);
  }
  return lines;
}

}  // namespace testsupport
