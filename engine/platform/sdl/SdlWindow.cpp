/*
 * Opens the game's window with a renderer and turns SDL's event queue into a few flags. Create
 * builds up in steps, video, window, renderer, then backend, and the destructor undoes in reverse
 * those that were reached. PumpEvents empties the queue once per call, keeping the size and the
 * quit request up to date.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

Result<std::unique_ptr<SdlWindow>> SdlWindow::Create(const Options& options) {
  if (options.width <= 0 || options.height <= 0) {
    return Error{Concat("WINDOW: size ", options.width, "x", options.height, " is not positive")};
  }
  // Phones and tablets turn the game sideways only.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return Error{Concat("WINDOW: no display to open a window on (", SDL_GetError(), ")")};
  }
  // From here an error return destroys the half-built window, which cleans up after itself. Plain
  // new is used because make_unique cannot reach the private constructor.
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->videoStarted_ = true;

  // These drivers start without a display, so a successful SDL_InitSubSystem alone does not prove
  // there is a screen.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!options.allowInvisibleDrivers && driver != nullptr &&
      (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    return Error{Concat("WINDOW: SDL's video driver '", driver, "' shows nothing on a screen; no window")};
  }

  Uint32 flags = SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (window->window_ == nullptr) return Error{Concat("WINDOW: cannot open a window: ", SDL_GetError())};

  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (window->renderer_ == nullptr) {
    LogLine() << "WINDOW: no accelerated renderer (" << SDL_GetError() << "); drawing in software";
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window->renderer_ == nullptr) return Error{Concat("WINDOW: cannot draw in the window: ", SDL_GetError())};

  window->backend_ = std::make_unique<SdlRenderer>(window->renderer_, /*present=*/true);
  // Window units, which can differ from output pixels on high-density displays.
  SDL_GetWindowSize(window->window_, &window->size_.x, &window->size_.y);
  return window;
}

SdlWindow::~SdlWindow() {
  backend_.reset();  // its textures belong to the renderer
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The returned flags cover this call only, while quitRequested_ stays set once raised.
SdlWindow::Events SdlWindow::PumpEvents(const std::function<void(const void* sdlEvent)>& forward) {
  Events events;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        events.quit = true;
        quitRequested_ = true;
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored, so holding the key down counts as one press.
        if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
          events.back = true;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        events.paused = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        events.resumed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == SDL_GetWindowID(window_)) {
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            size_ = {e.window.data1, e.window.data2};
            events.resized = true;
          } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            // SDL_QUIT follows a close only when the last window goes, so this window's own close
            // button is handled too.
            events.quit = true;
            quitRequested_ = true;
          }
        }
        break;
      default:
        break;
    }
    // Events noted above are forwarded as well, since the input source also needs size and
    // background changes.
    if (forward) forward(&e);
  }
  return events;
}

}  // namespace engine
