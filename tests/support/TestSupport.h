#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/Engine.h"

namespace testsupport {

// A temporary folder removed with the object.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }
  // Writes a file under the folder, making parent folders.
  void Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// One JSON document per line of text, as the scenario runner prints them; a line that is not
// JSON fails the test and is left out.
std::vector<std::shared_ptr<engine::JsonDocument>> JsonLines(const std::string& text);

// A silent 8-bit mono WAV file of this length, so that a clip exists, plays and has a known length.
void WriteSilentWav(const std::filesystem::path& path, double seconds);

// The repository's assets folder.
std::filesystem::path SourceAssets();

// An engine in fixed-delta mode (1/60 s per frame) with one empty active scene.
struct EngineFixture {
  explicit EngineFixture(const std::filesystem::path& assetRoot = {});
  engine::Engine engine;
  engine::Scene* scene;
};

}  // namespace testsupport
