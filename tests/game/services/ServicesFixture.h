#pragma once

#include <filesystem>
#include <memory>

#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "tests/support/TestSupport.h"

// An engine at a fixed step with the preference stores open on a data folder that outlives it,
// so that a test can end a run as a kill would and start the next one on the same folder.
class ServicesRun {
 public:
  explicit ServicesRun(const std::filesystem::path& dataDir);
  ~ServicesRun();
  engine::Engine& Eng() { return *engine_; }
  engine::PlainStore& Plain();
  // Frames until `seconds` of real time have passed.
  void RunReal(double seconds);
  // Ends the run as a kill would: nothing saved from now on reaches the files.
  void Kill();

 private:
  std::unique_ptr<engine::Engine> engine_;
};
