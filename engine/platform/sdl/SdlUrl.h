#pragma once

namespace engine {
class Engine;

// Lets the game's links open through the device's own programs (a browser, a mail program).
void InstallSdlUrlOpener(Engine& engine);

}  // namespace engine
