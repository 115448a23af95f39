#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

// The game's version without its dots ("1.2.3" -> "123"); a version without dots is used as it is.
std::string VersionWithoutDots(std::string_view version);
// This build's version, dots removed.
const std::string& GameVersionWithoutDots();
// The game's own version text ("0.1.0").
std::string_view GameVersion();

// Replaces every "[ver]" of `log` by `version`.
std::string ExpandVersion(std::string_view log, std::string_view version);

// The event channel as the services reach it: "[ver]" expanded, "Track: " + name logged, and the
// name handed to the analytics channel (which keeps it on the device).
void TrackEvent(engine::Engine& engine, std::string_view log);
