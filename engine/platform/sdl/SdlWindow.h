#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/platform/sdl/SdlRenderer.h"

struct SDL_Window;

namespace engine {

// The game's window: landscape, resizable, 1280x720 by default, titled "Plumvale", with SDL's
// accelerated renderer presenting at the display's rate (software when no accelerated one works).
// With no display to show it on, Create fails with one clear line so the app can run headless;
// SDL's "dummy" and "offscreen" drivers count as no display unless asked for.
class SdlWindow {
 public:
  struct Options {
    std::string title = "Plumvale";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    bool allowInvisibleDrivers = false;  // accept "dummy" and "offscreen" (GL on llvmpipe)
  };

  // What one PumpEvents call saw.
  struct Events {
    bool quit = false;     // the close button or the system asked the game to end
    bool resized = false;  // Size() changed
    bool paused = false;   // the app is going to the background
    bool resumed = false;  // back in the foreground
    bool back = false;     // Esc, or the platform's back key
  };

  static Result<std::unique_ptr<SdlWindow>> Create(const Options& options);
  static Result<std::unique_ptr<SdlWindow>> Create() { return Create(Options{}); }
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Takes every pending SDL event: quit, size and background changes are noted here, and each
  /// event is also offered to `forward` (a const SDL_Event*, for the input source's HandleEvent).
  Events PumpEvents(const std::function<void(const void* sdlEvent)>& forward = {});
  bool QuitRequested() const { return quitRequested_; }

  /// In SDL's window units, the units of touches and the mouse.
  glm::ivec2 Size() const { return size_; }
  /// In pixels of the renderer's output (what frames are drawn at).
  glm::ivec2 PixelSize() const { return backend_->OutputSize(); }

  SdlRenderer& Backend() { return *backend_; }
  SDL_Window* Native() const { return window_; }

 private:
  SdlWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> backend_;
  glm::ivec2 size_{0, 0};
  bool quitRequested_ = false;
  bool videoStarted_ = false;
};

}  // namespace engine
