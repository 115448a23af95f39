#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Engine.h"

// Where the game's analytics events go. This build keeps them on the device: the channel only
// remembers the events of the run, for tests and the scenario dumps, and sends nothing anywhere.
class AnalyticsChannel final : public engine::EngineModule {
 public:
  explicit AnalyticsChannel(engine::Engine& /*engine*/) {}
  static AnalyticsChannel& Of(engine::Engine& engine) { return engine.Module<AnalyticsChannel>(); }

  void Send(std::string event) { events_.push_back(std::move(event)); }
  const std::vector<std::string>& Events() const { return events_; }

 private:
  std::vector<std::string> events_;
};
