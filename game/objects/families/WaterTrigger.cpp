/*
 * Passes a stream's colour to the objects that enter its trigger. WaterCollision filters by tag
 * and calls the virtual ChangeWaterColor; Glass answers by tinting its liquid node, growing it and
 * turning itself on, and OffState undoes this by hiding the liquid and turning the glass off. The
 * liquid is looked up by name at each use, so a glass without such a node still changes state and
 * only lacks the picture.
 */
#include "game/objects/families/WaterTrigger.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/objects/families/Pose.h"
#include "game/world/Motion.h"

std::string_view TagName(TagEnum tag) {
  switch (tag) {
    case TagEnum::Untagged:
      return "Untagged";
    case TagEnum::WaterSource:
      return "WaterSource";
    case TagEnum::WaterContainer:
      return "WaterContainer";
    case TagEnum::FlowerSlot:
      return "FlowerSlot";
    case TagEnum::FlowerLand:
      return "FlowerLand";
    case TagEnum::WaterSprinkler:
      return "WaterSprinkler";
    case TagEnum::Head:
      return "Head";
  }
  return "";
}

void WaterCollision::OnTriggerEnter2D(engine::Collider2D& other) {
  const std::string_view tag = TagName(tagEnum);
  if (tag.empty() || !other.CompareTag(tag)) return;
  if (auto* object = other.node().GetComponent<ObjectBase>()) object->ChangeWaterColor(waterColor);
}

engine::Node* Glass::Liquid() const { return slotWater.empty() ? nullptr : node().FindInDescendants(slotWater); }

void Glass::OnStart() {
  ObjectBase::OnStart();
  // Through the property: a glass saved full reads back empty.
  SetIsOn(false);
  pose::Show(Liquid(), false);
}

void Glass::ChangeWaterColor(engine::Color waterColor) {
  pose::Sound(*this, audioOn, false);
  currentColor = waterColor;
  if (engine::Node* liquid = Liquid()) {
    if (auto* sprite = liquid->GetComponent<engine::SpriteRenderer>()) sprite->SetColor(waterColor);
    liquid->SetActive(true);
    // It fills from the bottom up.
    if (engine::Tweens* tweens = Motion::TweensOf(node())) {
      // A refill during the 0.3 s fill starts over: the old tween is dropped so that two of them
      // do not drive the same scale.
      tweens->Kill(liquid);
      // Only y starts at a tenth; x and z are already at their final 1, so the tween changes the
      // height alone.
      liquid->SetLocalScale(glm::vec3(1.0f, 0.1f, 1.0f));
      tweens->Scale(liquid, glm::vec3(1.0f), kFillSeconds);
    }
  }
  SetIsOn(true);
}

void Glass::OffState(bool /*initState*/) {
  if (engine::Node* liquid = Liquid()) {
    if (engine::Tweens* tweens = Motion::TweensOf(node())) tweens->Kill(liquid);
    liquid->SetActive(false);
  }
  SetIsOn(false);
}
