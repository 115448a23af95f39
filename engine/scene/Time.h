#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Frame timing, sampled once at the start of each frame.
struct Time {
  float deltaTime = 0.0f;           // scaled by timeScale
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;                // scaled seconds since the engine started
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;  // from the clock, unaffected by timeScale or pauses of the loop
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;     // physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall advances the game by at most this much
  std::int64_t frameCount = 0;
};

// Where real time comes from. Headless runs use a manual clock so that they are reproducible.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;  // seconds, monotonic
};

class SteadyClock final : public Clock {
 public:
  double Now() override;
};

class ManualClock final : public Clock {
 public:
  double Now() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace engine
