#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Engine.h"

// Where the game's analytics events go. This build keeps them on the device: the channel
// remembers the events of the run (for tests and the scenario dumps) and hands each to the
// settings controller, which writes it into the device's own event log. Nothing is sent anywhere.
class AnalyticsChannel final : public engine::EngineModule {
 public:
  explicit AnalyticsChannel(engine::Engine& engine) : engine_(engine) {}
  static AnalyticsChannel& Of(engine::Engine& engine) { return engine.Module<AnalyticsChannel>(); }

  void Send(std::string event);
  const std::vector<std::string>& Events() const { return events_; }

 private:
  engine::Engine& engine_;
  std::vector<std::string> events_;
};
