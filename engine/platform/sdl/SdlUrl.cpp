/*
 * Hands links to SDL_OpenURL; the handler reports true when SDL accepts the request.
 */
#include "engine/platform/sdl/SdlUrl.h"

#include <SDL.h>

#include "engine/scene/UrlOpener.h"

namespace engine {

void InstallSdlUrlOpener(Engine& engine) {
  UrlOpener::Of(engine).SetHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
}

}  // namespace engine
