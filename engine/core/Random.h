#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The run's seeded random numbers for gameplay (never for secrets: see Guid.h). A scenario's seed
// makes a run repeatable.
class Random {
 public:
  static void Seed(std::uint32_t seed) { Engine() = std::mt19937(seed); }
  // Uniform in [min, max).
  static float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(Engine()); }
  // Uniform in [min, max).
  static int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
  }
  static float Value() { return Range(0.0f, 1.0f); }

 private:
  static std::mt19937& Engine() {
    static std::mt19937 engine(1);
    return engine;
  }
};

}  // namespace engine
