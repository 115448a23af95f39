#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

// The whole pipeline on one small scene against a reviewed image. When a change to the renderer is
// meant to change pixels, look at the new image and refresh the golden file with
// PLUMVALE_UPDATE_GOLDEN=1.
TEST(GoldenImage, TheSmallSceneMatchesItsReviewedImage) {
  rendertest::RenderFixture fx(rendertest::kGoldenWidth, rendertest::kGoldenHeight);
  rendertest::BuildGoldenScene(fx);
  const engine::Image actual = fx.Render();
  const std::filesystem::path golden = std::filesystem::path(PLUMVALE_RENDER_GOLDEN_DIR) / "SmallScene.png";

  const char* update = std::getenv("PLUMVALE_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(engine::WritePng(actual, golden).ok());
    GTEST_SKIP() << "wrote " << golden << ": review it before committing";
  }

  auto expected = engine::ReadPng(golden);
  ASSERT_TRUE(expected.ok()) << expected.error() << " (make it with PLUMVALE_UPDATE_GOLDEN=1)";
  // A channel may move by 2 (float rounding of other builds); a few edge pixels may flip.
  const std::string difference = rendertest::CompareImages(actual, *expected, 2, 12);
  if (!difference.empty()) {
    const auto written = std::filesystem::path(::testing::TempDir()) / "SmallScene.actual.png";
    (void)engine::WritePng(actual, written);
    FAIL() << difference << "; this run's image is " << written;
  }
}

}  // namespace
