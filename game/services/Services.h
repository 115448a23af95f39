#pragma once

namespace engine {
class Engine;
}  // namespace engine

// Starts the game's local services once per run, after the preference stores are open: the
// consent decision (read from the device's consent file), the settings (from the settings file)
// and the event log, and gives a reward a closed game left open.
void InstallServices(engine::Engine& engine);
