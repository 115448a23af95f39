#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderDemo.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using rendertest::At;
using rendertest::Near;
using rendertest::Px;

// The demo room, rendered headless: its box clips what sticks out of it and its post stands in
// front of the whole character group.
TEST(RenderDemo, BuildsARoomThatRendersHeadless) {
  testsupport::EngineFixture f;
  engine::BuildRenderDemoScene(*f.scene);
  f.engine.RunFrames(30);  // the fountain has been playing for half a second
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const engine::Image image = f.engine.Module<engine::Renderer>().RenderCameraToImage(*camera, 640, 360);
  // 36 pixels per world unit, the world's origin at pixel (320, 180).
  auto world = [&](float x, float y) {
    return At(image, static_cast<int>(320 + 36 * x), static_cast<int>(180 - 36 * y));
  };
  const Px wall{237, 211, 166, 255};
  const Px boxBack{89, 133, 180, 255};
  const Px ball{230, 61, 67, 255};
  const Px book{77, 170, 79, 255};
  const Px post{128, 48, 135, 255};
  EXPECT_TRUE(Near(world(-6.0f, 2.35f), ball, 2)) << world(-6.0f, 2.35f);
  EXPECT_TRUE(Near(world(-6.4f, 2.35f), boxBack, 2)) << "clipped at the side: " << world(-6.4f, 2.35f);
  EXPECT_TRUE(Near(world(-4.4f, 3.0f), book, 2)) << world(-4.4f, 3.0f);
  EXPECT_TRUE(Near(world(-4.4f, 3.3f), wall, 2)) << "clipped above the opening: " << world(-4.4f, 3.3f);
  EXPECT_TRUE(Near(world(0.3f, 0.2f), post, 2)) << world(0.3f, 0.2f);
  EXPECT_FALSE(Near(world(-0.3f, 0.2f), post, 2)) << "the head beside the post";
  EXPECT_GT(f.engine.Module<engine::Renderer>().LastStats().items, 40) << "the fountain's particles";

  if (const char* out = std::getenv("PLUMVALE_RENDER_DEMO_PNG")) {
    f.engine.Module<engine::Cameras>().SetScreenSize(1280, 720);
    ASSERT_TRUE(engine::WriteScreenshot(f.engine, out).ok());
  }
}

}  // namespace
