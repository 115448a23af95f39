#include "game/world/ObjectData.h"

#include <cmath>
#include <limits>
#include <utility>

ObjectData::ObjectData(ObjectID::ID objectID_, bool isStaticObject_, std::string guidObject_, std::string guidParent_,
                       float localPosX_, float localPosY_, bool isOn_, bool fixedWithInteractOther_,
                       std::int32_t indexPosFixed_, std::int32_t indexSprite_, std::int32_t indexProgress_,
                       std::int32_t characterID_, std::int32_t indexHandCharacter_, std::string skinName_,
                       std::string currentAnim_)
    : objectID(objectID_),
      isStaticObject(isStaticObject_),
      guidObject(std::move(guidObject_)),
      guidParent(std::move(guidParent_)),
      localPosX(localPosX_),
      localPosY(localPosY_),
      isOn(isOn_),
      fixedWithInteractOther(fixedWithInteractOther_),
      indexPosFixed(indexPosFixed_),
      indexSprite(indexSprite_),
      indexProgress(indexProgress_),
      characterID(characterID_),
      indexHandCharacter(indexHandCharacter_),
      skinName(std::move(skinName_)),
      currentAnim(std::move(currentAnim_)) {}

void ObjectData::Write(engine::JsonWriter& w) const {
  w.StartObject();
  w.Key("objectID");
  w.Int(static_cast<std::int32_t>(objectID));
  w.Key("isStaticObject");
  w.Bool(isStaticObject);
  w.Key("guidObject");
  w.String(guidObject);
  w.Key("guidParent");
  w.String(guidParent);
  w.Key("localPosX");
  w.Float(localPosX);
  w.Key("localPosY");
  w.Float(localPosY);
  w.Key("isOn");
  w.Bool(isOn);
  w.Key("fixedWithInteractOther");
  w.Bool(fixedWithInteractOther);
  w.Key("indexPosFixed");
  w.Int(indexPosFixed);
  w.Key("indexSprite");
  w.Int(indexSprite);
  w.Key("indexProgress");
  w.Int(indexProgress);
  w.Key("characterID");
  w.Int(characterID);
  w.Key("indexHandCharacter");
  w.Int(indexHandCharacter);
  w.Key("skinName");
  w.String(skinName);
  w.Key("currentAnim");
  w.String(currentAnim);
  w.EndObject();
}

std::string ObjectData::ToJson() const {
  engine::JsonWriter w;
  Write(w);
  return w.Take();
}

namespace {

void ReadInt(const engine::JsonValue& object, const char* name, std::int32_t& out) {
  const engine::JsonValue* v = engine::JsonMember(object, name);
  if (v != nullptr && v->IsInt()) out = v->GetInt();
}

void ReadBool(const engine::JsonValue& object, const char* name, bool& out) {
  const engine::JsonValue* v = engine::JsonMember(object, name);
  if (v != nullptr && v->IsBool()) out = v->GetBool();
}

void ReadFloat(const engine::JsonValue& object, const char* name, float& out) {
  const engine::JsonValue* v = engine::JsonMember(object, name);
  if (v == nullptr || !v->IsNumber()) return;
  const double d = v->GetDouble();
  // A number no float can hold is as unreadable as a missing one. The largest float is written
  // in its shortest form, which reads a little above it and still rounds back to it.
  constexpr double kBeyondFloat = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
  if (std::fabs(d) < kBeyondFloat) out = static_cast<float>(d);
}

void ReadString(const engine::JsonValue& object, const char* name, std::string& out) {
  const engine::JsonValue* v = engine::JsonMember(object, name);
  if (v == nullptr) return;
  if (v->IsString()) {
    out.assign(v->GetString(), v->GetStringLength());
  } else if (v->IsNull()) {
    out.clear();
  }
}

}  // namespace

ObjectData ObjectData::Read(const engine::JsonValue& value) {
  ObjectData d;
  std::int32_t kind = static_cast<std::int32_t>(d.objectID);
  ReadInt(value, "objectID", kind);
  d.objectID = static_cast<ObjectID::ID>(kind);
  ReadBool(value, "isStaticObject", d.isStaticObject);
  ReadString(value, "guidObject", d.guidObject);
  ReadString(value, "guidParent", d.guidParent);
  ReadFloat(value, "localPosX", d.localPosX);
  ReadFloat(value, "localPosY", d.localPosY);
  ReadBool(value, "isOn", d.isOn);
  ReadBool(value, "fixedWithInteractOther", d.fixedWithInteractOther);
  ReadInt(value, "indexPosFixed", d.indexPosFixed);
  ReadInt(value, "indexSprite", d.indexSprite);
  ReadInt(value, "indexProgress", d.indexProgress);
  ReadInt(value, "characterID", d.characterID);
  ReadInt(value, "indexHandCharacter", d.indexHandCharacter);
  ReadString(value, "skinName", d.skinName);
  ReadString(value, "currentAnim", d.currentAnim);
  return d;
}

engine::Result<ObjectData> ObjectData::FromJson(std::string_view text) {
  auto doc = engine::ParseJson(text, "record");
  if (!doc) return engine::Error{doc.error()};
  if (!(*doc)->IsObject()) return engine::Error{"record: not a JSON object"};
  return Read(**doc);
}
