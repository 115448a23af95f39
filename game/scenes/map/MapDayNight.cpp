/*
 * Switches the map between day and night, either at once or as a fade. Both ways call
 * RaiseAndStore before they touch the looks, so listeners, cars and the stored choice already have
 * the new state while a fade still runs. Update then moves t_ between 0 and colorNight's alpha,
 * and ApplyLooks paints from it. A running fade refuses another fade, but a quick change cuts it
 * short. Start takes in the festive sets before its quick change, or they would miss the opening
 * look.
 */
#include "game/scenes/map/MapDayNight.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/scenes/DayNight.h"

namespace {

engine::Color WithAlpha(engine::Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

// --- EventMapControl ---

void EventMapControl::DisableEvent() {
  for (const engine::Handle<engine::Node>& n : eventObject) {
    if (engine::Node* gone = n.Get()) engine::Destroy(gone);
  }
  engine::Destroy(&node());
}

void EventMapControl::PlayLanterns(bool play) {
  engine::ParticleEmitter* lanterns = particleLatern.Get();
  if (lanterns == nullptr) return;
  if (play) {
    lanterns->Play();
  } else {
    lanterns->Stop();
  }
}

// --- MapDayNight ---

bool MapDayNight::IsNight() const {
  // The road list holds the current state; without one the map reads as day.
  const MapChoosing_RoadList* roads = mapRoadList.Get();
  return roads != nullptr && roads->isNight;
}

void MapDayNight::Start() {
  CheckFestive();
  QuickChangeDayNight(day_night::IsNight(node().GetScene()->GetEngine()));
}

void MapDayNight::CheckFestive() {
  EventMapControl* festive = tetHolidayMap.Get();
  if (festive == nullptr) return;
  if (!tetHoliday) {
    festive->DisableEvent();
    tetHolidayMap.Reset();
    return;
  }
  // Appends to the map's own lists and connects listeners, so a second call would double both.
  nightRender.insert(nightRender.end(), festive->nightRender.begin(), festive->nightRender.end());
  nightLightRender.insert(nightLightRender.end(), festive->nightLightRender.begin(), festive->nightLightRender.end());
  nightGroup.insert(nightGroup.end(), festive->nightGroup.begin(), festive->nightGroup.end());
  // The listeners hold a handle, not a pointer, so they do nothing once the decorations are gone.
  engine::Handle<EventMapControl> handle(festive);
  festive_.push_back(dayEvent.Connect([handle] {
    if (EventMapControl* f = handle.Get()) f->PlayLanterns(false);
  }));
  festive_.push_back(nightEvent.Connect([handle] {
    if (EventMapControl* f = handle.Get()) f->PlayLanterns(true);
  }));
}

void MapDayNight::RaiseAndStore(bool night) {
  if (night) {
    nightEvent.Emit();
  } else {
    dayEvent.Emit();
  }
  if (MapChoosing_RoadList* roads = mapRoadList.Get()) {
    // Cars spawned later take their look from this flag; the call below reaches only those already
    // listed.
    roads->isNight = night;
    roads->ChangeCarsDayNight(night);
  }
  day_night::Store(node().GetScene()->GetEngine(), night);
}

void MapDayNight::ApplyLooks(float overlayAlpha, float lightAlpha, float dialDegrees) {
  for (const engine::Handle<engine::SpriteRenderer>& shade : nightRender) {
    // Only the alpha varies; the tint keeps colorNight's red, green and blue.
    if (engine::SpriteRenderer* s = shade.Get()) s->SetColor(WithAlpha(colorNight, overlayAlpha));
  }
  const engine::Color light{1.0f, 1.0f, 1.0f, lightAlpha};
  for (const engine::Handle<engine::SpriteRenderer>& lamp : nightLightRender) {
    if (engine::SpriteRenderer* s = lamp.Get()) s->SetColor(light);
  }
  if (engine::SpriteRenderer* water = fountain.Get()) water->SetColor(light);
  if (engine::Node* dial = dayNightCircle.Get()) dial->SetLocalEulerAngles({0.0f, 0.0f, dialDegrees});
}

void MapDayNight::SetButtonClickable(bool clickable) {
  if (engine::Button* button = buttonChange.Get()) button->SetInteractable(clickable);
}

void MapDayNight::SetNightGroup(bool active) {
  for (const engine::Handle<engine::Node>& n : nightGroup) {
    if (engine::Node* node = n.Get()) node->SetActive(active);
  }
}

void MapDayNight::QuickChangeDayNight(bool night) {
  // A fade cut short by a quick change would otherwise leave the button unclickable for good.
  if (fading_) SetButtonClickable(true);
  fading_ = false;
  RaiseAndStore(night);
  if (night) {
    ApplyLooks(colorNight.a, 1.0f, 180.0f);
    // The night-only nodes come on with the night, also when the map opens at night.
    SetNightGroup(true);
  } else {
    ApplyLooks(0.0f, 0.0f, 0.0f);
    SetButtonClickable(true);
    SetNightGroup(false);
  }
}

void MapDayNight::ChangeDayNight(bool night) {
  if (fading_) return;
  RaiseAndStore(night);
  SetButtonClickable(false);
  fading_ = true;
  toNight_ = night;
  if (night) {
    // Night-only nodes come on as the fade to night starts but go off only when the fade to day
    // ends, so they stay on through both.
    SetNightGroup(true);
    t_ = 0.0f;
  } else {
    // At the default alpha of 0.55 a full fade takes 0.55 / 0.3, about 1.8 s.
    t_ = colorNight.a;
  }
}

void MapDayNight::ToDay() {
  if (fading_) return;
  ChangeDayNight(!IsNight());
}

void MapDayNight::Update() {
  if (!fading_) return;
  const float a = colorNight.a;
  const float step = kFadeRate * node().GetScene()->GetEngine().GetTime().deltaTime;
  if (toNight_) {
    if (t_ < a) {
      t_ += step;
      // Halfway, at t_ 0.275 of 0.55, the shade has alpha 0.275, the lights 0.5 and the dial
      // stands at -90 degrees. t_ can pass the end by part of a step, hence the clamps.
      ApplyLooks(std::min(t_, a), a > 0.0f ? std::min(t_ / a, 1.0f) : 1.0f, a > 0.0f ? -180.0f * t_ / a : -180.0f);
      return;
    }
    // 180 is the same position as the -180 just reached, and the fade to day counts down from it,
    // so the dial keeps turning one way.
    ApplyLooks(a, 1.0f, 180.0f);
  } else {
    if (t_ > 0.0f) {
      t_ -= step;
      ApplyLooks(std::max(t_, 0.0f), a > 0.0f ? std::max(t_ / a, 0.0f) : 0.0f, a > 0.0f ? 180.0f * t_ / a : 0.0f);
      return;
    }
    ApplyLooks(0.0f, 0.0f, 0.0f);
    SetNightGroup(false);
  }
  fading_ = false;
  SetButtonClickable(true);
}
