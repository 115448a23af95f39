#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/ObjectID.h"

// The saved record of one world object: all that survives from one run of the game to the next.
// A plain value, copied wherever it goes. Its JSON form has exactly these fifteen members, named
// as the fields and in this order; `objectID` is written as its number.
struct ObjectData {
  // Values of the role marker `indexHandCharacter`.
  static constexpr std::int32_t kRoleObject = -1;     // an ordinary world object
  static constexpr std::int32_t kRoleFirstHand = 0;   // a character's first hand holder
  static constexpr std::int32_t kRoleSecondHand = 1;  // its second hand holder
  static constexpr std::int32_t kRoleCharacter = 2;   // a character
  static constexpr std::int32_t kRoleHead = 3;        // its head holder

  ObjectID::ID objectID = ObjectID::ID::None;
  bool isStaticObject = false;
  std::string guidObject;
  std::string guidParent;  // "" for an object lying free in the room
  float localPosX = 0.0f;  // relative to the parent's container node when attached, else in the room
  float localPosY = 0.0f;
  bool isOn = false;
  bool fixedWithInteractOther = false;
  std::int32_t indexPosFixed = -1;
  std::int32_t indexSprite = 0;
  std::int32_t indexProgress = 0;
  std::int32_t characterID = -1;
  std::int32_t indexHandCharacter = kRoleObject;
  std::string skinName;
  std::string currentAnim;

  ObjectData() = default;
  ObjectData(ObjectID::ID objectID, bool isStaticObject, std::string guidObject, std::string guidParent,
             float localPosX, float localPosY, bool isOn, bool fixedWithInteractOther, std::int32_t indexPosFixed,
             std::int32_t indexSprite, std::int32_t indexProgress, std::int32_t characterID,
             std::int32_t indexHandCharacter, std::string skinName, std::string currentAnim);

  bool operator==(const ObjectData&) const = default;

  void Write(engine::JsonWriter& w) const;
  std::string ToJson() const;

  // Reads member by member, so that a damaged record keeps what it still has: a missing member,
  // or one of another type, keeps its default above (an ordinary object, no fixed position, no
  // character identity); a null string reads as "". The names of members that are there but
  // cannot be read (another type, beyond its range) go into `unreadable` when given.
  static ObjectData Read(const engine::JsonValue& value, std::vector<const char*>* unreadable = nullptr);
  static engine::Result<ObjectData> FromJson(std::string_view text);
};

// Records authored on static objects in scenes and templates ("objectData": {...}).
template <>
struct engine::FieldCodec<ObjectData> {
  static constexpr const char* kKind = "record";
  static Status Read(const JsonValue& v, ObjectData& out, FieldContext& ctx) {
    if (!v.IsObject()) return field_detail::TypeError(ctx, "an object (a saved record)", v);
    out = ObjectData::Read(v);
    return {};
  }
  static void Write(JsonWriter& w, const ObjectData& v) { v.Write(w); }
};
