#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/SdlWindow.h"

namespace {

// SDL's dummy video driver, whatever the environment says: these tests must never open a real
// window, and on the dummy driver nothing could be seen.
void UseDummyVideo() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }

// Nothing could be seen, so there is no window and the reason says why, for the app to fall back to
// headless.
TEST(SdlWindow, WithoutADisplayCreateFailsWithTheReason) {
  UseDummyVideo();
  auto window = engine::SdlWindow::Create();
  ASSERT_FALSE(window.ok());
  EXPECT_NE(window.error().find("WINDOW: SDL's video driver 'dummy' shows nothing on a screen"), std::string::npos)
      << window.error();

  engine::SdlWindow::Options bad;
  bad.width = 0;
  auto zero = engine::SdlWindow::Create(bad);
  ASSERT_FALSE(zero.ok());
  EXPECT_NE(zero.error().find("is not positive"), std::string::npos);
}

TEST(SdlWindow, ReportsQuitAndSizeChangesAndForwardsEveryEvent) {
  UseDummyVideo();
  engine::SdlWindow::Options options;
  options.width = 320;
  options.height = 200;
  options.allowInvisibleDrivers = true;
  auto made = engine::SdlWindow::Create(options);
  ASSERT_TRUE(made.ok()) << made.error();
  engine::SdlWindow& window = **made;
  EXPECT_EQ(window.Size(), glm::ivec2(320, 200));
  EXPECT_EQ(window.PixelSize(), glm::ivec2(320, 200));
  window.PumpEvents();  // whatever creating the window queued

  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.windowID = SDL_GetWindowID(window.Native());
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 400;
  resize.window.data2 = 240;
  ASSERT_EQ(SDL_PushEvent(&resize), 1);
  std::vector<Uint32> forwarded;
  auto events = window.PumpEvents([&](const void* e) { forwarded.push_back(static_cast<const SDL_Event*>(e)->type); });
  EXPECT_TRUE(events.resized);
  EXPECT_FALSE(events.quit);
  EXPECT_EQ(window.Size(), glm::ivec2(400, 240));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  events = window.PumpEvents([&](const void* e) { forwarded.push_back(static_cast<const SDL_Event*>(e)->type); });
  EXPECT_TRUE(events.quit);
  EXPECT_TRUE(window.QuitRequested());
  EXPECT_EQ(forwarded, (std::vector<Uint32>{SDL_WINDOWEVENT, SDL_QUIT}));
}

}  // namespace
