/*
 * Starts an engine on a caller's data folder, opens its preference stores there, and drives it
 * frame by frame until a span of real time has passed.
 */
#include "tests/game/services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/save/Preferences.h"

namespace {
const std::string kKey(64, 'a');
}  // namespace

ServicesRun::ServicesRun(const std::filesystem::path& dataDir) : engine_(std::make_unique<engine::Engine>()) {
  engine_->CreateScene("Test");
  const engine::Status opened = engine_->Module<engine::Preferences>().Open(dataDir, engine::KeySource::FromHex(kKey));
  EXPECT_TRUE(opened) << (opened ? "" : opened.error());
}

ServicesRun::~ServicesRun() = default;

engine::PlainStore& ServicesRun::Plain() { return engine_->Module<engine::Preferences>().Plain(); }

void ServicesRun::RunReal(double seconds) {
  const double until = engine_->GetTime().realtimeSinceStartup + seconds;
  // At most 100000 frames, so a clock that stands still ends the loop instead of hanging the test.
  for (int guard = 0; engine_->GetTime().realtimeSinceStartup < until && guard < 100000; ++guard) engine_->Frame();
}

void ServicesRun::Kill() { engine_->Module<engine::Preferences>().Abandon(); }
