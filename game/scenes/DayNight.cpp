/*
 * Keeps a day-or-night flag in the plain store and dresses a scene to match. Both components read
 * the flag in Start and hand it to their Apply, which switches objects in one and sets light and
 * ambience in the other. Store writes the flag alone, so an open scene changes only when Apply is
 * called.
 */
#include "game/scenes/DayNight.h"

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/scenes/SceneKeys.h"

namespace day_night {

// A missing key reads as 0, which is day.
bool IsNight(const engine::PlainStore& plain) { return plain.GetInt(kWeatherDayNight, 0) == 1; }

bool IsNight(engine::Engine& engine) {
  const engine::PlainStore* plain = scene_keys::PlainOf(engine);
  // Without a store it is day as well.
  return plain != nullptr && IsNight(*plain);
}

void Store(engine::Engine& engine, bool night) {
  engine::PlainStore* plain = scene_keys::PlainOf(engine);
  if (plain == nullptr) return;
  plain->SetInt(kWeatherDayNight, night ? 1 : 0);
  if (engine::Status saved = plain->Save(); !saved) engine::LogLine() << saved.error();
}

}  // namespace day_night

void ControlDayNight::Apply(bool night) {
  for (const engine::Handle<engine::Node>& day : listObjectDay) {
    // Handles whose node is gone are skipped, so the lists may hold empty entries.
    if (engine::Node* n = day.Get()) n->SetActive(!night);
  }
  for (const engine::Handle<engine::Node>& dark : listObjectNight) {
    if (engine::Node* n = dark.Get()) n->SetActive(night);
  }
}

void ControlDayNight::Start() { Apply(day_night::IsNight(node().GetScene()->GetEngine())); }

void ControlDayNightLightGlobal::Apply(bool night) {
  if (engine::GlobalLight2D* light = globalLight.Get()) {
    // The light multiplies by colour x intensity and leaves alpha out, so the dimming is carried
    // by both: the colour's alpha as authored data and the intensity the renderer uses.
    const float level = night ? day_night::kNightLight : day_night::kDayLight;
    engine::Color color = light->GetColor();
    color.a = level;
    light->SetColor(color);
    light->SetIntensity(level);
  }
  engine::AudioSource* player = audioSource.Get();
  const std::size_t clip = night ? 1 : 0;
  // The light is already set by now, so missing audio does not hold it back. Night uses clip 1 and
  // needs two entries; with fewer, the player is left as it was.
  if (player == nullptr || clip >= audioAmbience.size()) return;
  const engine::PlainStore* plain = scene_keys::PlainOf(node().GetScene()->GetEngine());
  const int sound = plain != nullptr ? plain->GetInt(scene_keys::kSound, 1) : 1;
  player->SetClip(audioAmbience[clip]);
  player->SetLoop(true);
  // With sound off the clip still plays, at volume 0.
  player->SetVolume(sound > 0 ? 1.0f : 0.0f);
  player->Play();
}

void ControlDayNightLightGlobal::Start() { Apply(day_night::IsNight(node().GetScene()->GetEngine())); }
