/*
 * Grows a seed by timing its contact with water. TriggerStay adds up the time, TriggerExit clears
 * it, and a full count calls Grow, which raises the stage, records it and redraws. OnStart draws
 * through the same ShowStage, so a seed loaded fully grown gets its layer too.
 */
#include "game/objects/household/garden/Seed.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/world/GameManager.h"

void Seed::OnStart() {
  ObjectBase::OnStart();
  // A damaged save may name any stage; the seed shows one it has.
  indexProgress = std::clamp(indexProgress, 0, kLastStage);
  ShowStage();
}

bool Seed::IsWater(const engine::Collider2D& collision) const {
  const engine::Node* other = collision.GetNode();
  return other != nullptr && other->CompareTag(tagWaterSprinkler);
}

void Seed::TriggerStay(engine::Collider2D& collision) {
  if (!IsWater(collision) || indexProgress >= kLastStage) return;
  // Overlaps are reported once per physics step.
  timeTrigger += engine::CurrentTime().fixedDeltaTime;
  // With the default 2 s and a step of 0.02 s, for example, a stage takes about 100 steps.
  if (timeTrigger >= timeTriggerRange) Grow();
}

void Seed::TriggerExit(engine::Collider2D& collision) {
  // Watering toward a stage must be continuous.
  if (IsWater(collision)) timeTrigger = 0.0f;
}

void Seed::Grow() {
  PlaySound(audioGrow, /*isLoop=*/false);
  timeTrigger = 0.0f;
  ++indexProgress;
  objectData.indexProgress = indexProgress;
  if (GameManager* store = RoomStore()) {
    // The store is flagged as changed only if it holds a record for this seed.
    if (ObjectData* stored = store->dictObjectData.Find(GuidObject())) {
      stored->indexProgress = indexProgress;
      store->SetIsChangeData(true);
    }
  }
  ShowStage();
}

void Seed::ShowStage() {
  const auto stage = static_cast<std::size_t>(indexProgress);
  // With too few looks the old sprite stays, yet the layer still changes at the last stage.
  if (spriteRender != nullptr && stage < sprFlowers.size()) spriteRender->SetSprite(sprFlowers[stage]);
  if (indexProgress >= kLastStage) node().SetLayer(kGrownLayer);
}
