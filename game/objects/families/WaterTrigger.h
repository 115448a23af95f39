#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/ObjectBase.h"

// The tags that trigger components look for on the other collider's node.
enum class TagEnum : std::int32_t {
  Untagged = 0,
  WaterSource = 1,
  WaterContainer = 2,
  FlowerSlot = 3,
  FlowerLand = 4,
  WaterSprinkler = 5,
  Head = 6,
};
// The node tag a TagEnum stands for ("" for a value out of the list, which matches nothing).
std::string_view TagName(TagEnum tag);

// The layer of water streams: off the touch layer, so a finger on a glass under a tap takes the
// glass, and left colliding with everything, so a stream meets what is held under it.
inline constexpr int kWaterStreamLayer = 4;

// A stream of water or milk (a tap's stream, a bottle's pour): whatever enters it whose node is
// tagged `tagEnum` and is a world object is given the stream's colour (a glass fills with it).
class WaterCollision : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("tagEnum", &WaterCollision::tagEnum).Field("waterColor", &WaterCollision::waterColor);
  }

  TagEnum tagEnum = TagEnum::WaterContainer;
  engine::Color waterColor{0.55f, 0.8f, 1.0f, 1.0f};

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

// A glass: filled at a stream it shows the stream's colour in its liquid (the node named
// `slotWater`) and is full (isOn), so a character can drink it; drunk (OffState) it is empty again.
// A glass always opens empty, whatever was saved.
class Glass : public ObjectBase {
 public:
  static constexpr float kFillSeconds = 0.3f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("slotWater", &Glass::slotWater).Field("audioOn", &Glass::audioOn);
  }

  std::string slotWater = "Water";
  engine::AssetRef audioOn;
  engine::Color currentColor{0.0f, 0.0f, 0.0f, 1.0f};  // code

  void OnStart() override;
  void OffState(bool initState) override;
  void ChangeWaterColor(engine::Color waterColor) override;
  // The liquid node, or null.
  engine::Node* Liquid() const;
};
