#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/scenes/map/MapRoads.h"

// The festive decorations of the map: their own darkening, light and night-only sets, which the
// map takes over while the festival is on, and a lantern effect that plays only at night.
class EventMapControl : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("nightRender", &EventMapControl::nightRender)
        .Field("nightLightRender", &EventMapControl::nightLightRender)
        .Field("nightGroup", &EventMapControl::nightGroup)
        .Field("eventObject", &EventMapControl::eventObject)
        .Field("particleLatern", &EventMapControl::particleLatern);
  }

  std::vector<engine::Handle<engine::SpriteRenderer>> nightRender;
  std::vector<engine::Handle<engine::SpriteRenderer>> nightLightRender;
  std::vector<engine::Handle<engine::Node>> nightGroup;
  std::vector<engine::Handle<engine::Node>> eventObject;
  engine::Handle<engine::ParticleEmitter> particleLatern;  // given: particleLatern

  // The festival is off: the decorations and every node of eventObject go.
  void DisableEvent();
  void PlayLanterns(bool play);
};

// The map's day and night: the button turns the dial half a turn and fades the night in or out at
// kFadeRate alpha a second up to colorNight's alpha; lights, the fountain and the cars follow. The
// choice is stored for the rooms ("Weather_DayNight").
class MapDayNight : public engine::Component {
 public:
  static constexpr float kFadeRate = 0.3f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("mapRoadList", &MapDayNight::mapRoadList)
        .Field("nightRender", &MapDayNight::nightRender)
        .Field("nightLightRender", &MapDayNight::nightLightRender)
        .Field("colorNight", &MapDayNight::colorNight)
        .Field("dayNightCirlce", &MapDayNight::dayNightCircle)
        .Field("buttonChange", &MapDayNight::buttonChange)
        .Field("nightGroup", &MapDayNight::nightGroup)
        .Field("fountain", &MapDayNight::fountain)
        .Field("tetHolidayMap", &MapDayNight::tetHolidayMap)
        .Field("tetHoliday", &MapDayNight::tetHoliday);
  }

  engine::Handle<MapChoosing_RoadList> mapRoadList;
  std::vector<engine::Handle<engine::SpriteRenderer>> nightRender;
  std::vector<engine::Handle<engine::SpriteRenderer>> nightLightRender;
  engine::Color colorNight{0.1f, 0.12f, 0.32f, 0.55f};
  engine::Handle<engine::Node> dayNightCircle;  // given: dayNightCirlce
  engine::Handle<engine::Button> buttonChange;
  std::vector<engine::Handle<engine::Node>> nightGroup;
  // The fountain's lit water; a sprite here where a figure could stand, tinted like the lights.
  engine::Handle<engine::SpriteRenderer> fountain;
  engine::Signal<> nightEvent;
  engine::Signal<> dayEvent;
  engine::Handle<EventMapControl> tetHolidayMap;
  // The festival season (a remote setting, read as the authored flag until remote settings exist).
  bool tetHoliday = false;

  bool IsNight() const;
  // Straight to the state, no fade (the map's start).
  void QuickChangeDayNight(bool night);
  // The fade to the state; ignored while a fade runs.
  void ChangeDayNight(bool night);
  // The button: the other state, faded.
  void ToDay();
  bool IsFading() const { return fading_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void CheckFestive();
  void RaiseAndStore(bool night);
  // The looks at fade value t (0 day .. A night); dial given apart, as the two ways differ.
  void ApplyLooks(float overlayAlpha, float lightAlpha, float dialDegrees);
  void SetButtonClickable(bool clickable);
  void SetNightGroup(bool active);

  bool fading_ = false;
  bool toNight_ = false;
  float t_ = 0.0f;
  std::vector<engine::ScopedConnection> festive_;
};
