/*
 * Turns an event template into its final name by putting in the build's dotless version, then logs
 * the name and passes it to the analytics channel.
 */
#include "game/services/EventTracking.h"

#include "engine/core/Log.h"
#include "game/services/AnalyticsChannel.h"
#include "game/services/ServiceKeys.h"

#ifndef PLUMVALE_VERSION
// Used when the build sets no version; events then carry "000".
#define PLUMVALE_VERSION "0.0.0"
#endif

std::string VersionWithoutDots(std::string_view version) {
  std::string out;
  for (char c : version) {
    if (c != '.') out.push_back(c);
  }
  return out;
}

std::string_view GameVersion() { return PLUMVALE_VERSION; }

const std::string& GameVersionWithoutDots() {
  static const std::string version = VersionWithoutDots(PLUMVALE_VERSION);
  return version;
}

std::string ExpandVersion(std::string_view log, std::string_view version) {
  std::string name(log);
  constexpr std::string_view kMark = "[ver]";
  // The search resumes after the inserted text, so a version that itself held "[ver]" could not
  // loop forever. "open_[ver]" with "123" becomes "open_123".
  for (std::size_t at = name.find(kMark); at != std::string::npos; at = name.find(kMark, at + version.size())) {
    name.replace(at, kMark.size(), version);
  }
  return name;
}

void TrackEvent(engine::Engine& engine, std::string_view log) {
  std::string name = ExpandVersion(log, GameVersionWithoutDots());
  engine::LogLine() << service_keys::kLogTrackPrefix << name;
  AnalyticsChannel::Of(engine).Send(std::move(name));
}
