#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/physics/Collider2D.h"
#include "game/world/ObjectBase.h"

// A seed in the garden: kept under falling water (a collider tagged tagWaterSprinkler) for
// timeTriggerRange seconds without a break, it grows one stage, up to the flower at the last one.
// The stage is the record's indexProgress; the watering time gathered toward the next stage is not
// saved, and leaving the water loses it.
class Seed : public ObjectBase {
 public:
  static constexpr std::int32_t kLastStage = 4;
  static constexpr int kGrownLayer = 9;  // a grown flower stands on its own layer

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("tagWaterSprinkler", &Seed::tagWaterSprinkler)
        .Field("timeTriggerRange", &Seed::timeTriggerRange)
        .Field("sprFlowers", &Seed::sprFlowers)
        .Field("audioGrow", &Seed::audioGrow);
  }

  std::string tagWaterSprinkler = "WaterSprinkler";
  float timeTriggerRange = 2.0f;             // seconds of watering per stage
  std::vector<engine::AssetRef> sprFlowers;  // one look per stage
  engine::AssetRef audioGrow;
  float timeTrigger = 0.0f;  // watering gathered toward the next stage

  std::int32_t Stage() const { return indexProgress; }

  void OnStart() override;
  void TriggerStay(engine::Collider2D& collision) override;
  void TriggerExit(engine::Collider2D& collision) override;

 private:
  bool IsWater(const engine::Collider2D& collision) const;
  void Grow();
  void ShowStage();
};
