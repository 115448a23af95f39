#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Engine;
class PlainStore;
}  // namespace engine

// Day or night is one stored choice, made on the map and read by every room when it opens.
namespace day_night {

// Plain preferences: 1 for night, 0 (and missing) for day.
inline constexpr std::string_view kWeatherDayNight = "Weather_DayNight";

bool IsNight(const engine::PlainStore& plain);
// False when the preferences are not open.
bool IsNight(engine::Engine& engine);
void Store(engine::Engine& engine, bool night);

// What the rooms' global light does: its colour's alpha and its intensity.
inline constexpr float kNightLight = 0.4f;
inline constexpr float kDayLight = 1.0f;

}  // namespace day_night

// A room's day and night sets: when the room opens, at night every node of listObjectDay is
// switched off and every node of listObjectNight on (lamps lit, windows dark, stars), by day the
// other way round.
class ControlDayNight : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("listObjectDay", &ControlDayNight::listObjectDay)
        .Field("listObjectNight", &ControlDayNight::listObjectNight);
  }

  std::vector<engine::Handle<engine::Node>> listObjectDay;
  std::vector<engine::Handle<engine::Node>> listObjectNight;

  void Apply(bool night);

 protected:
  void Start() override;
};

// A room's light and ambience: the global light dims to 0.4 at night (1 by day) and the ambience
// player loops clip 1 at night or clip 0 by day at the "Sound" volume.
class ControlDayNightLightGlobal : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("globalLight", &ControlDayNightLightGlobal::globalLight)
        .Field("audioSource", &ControlDayNightLightGlobal::audioSource)
        .Field("audioAmbience", &ControlDayNightLightGlobal::audioAmbience);
  }

  engine::Handle<engine::GlobalLight2D> globalLight;
  engine::Handle<engine::AudioSource> audioSource;
  std::vector<engine::AssetRef> audioAmbience;  // 0 by day, 1 at night

  void Apply(bool night);

 protected:
  void Start() override;
};
