/*
 * Turns one saved record into a JSON object and back. Writing emits the members in a fixed order
 * into a writer the caller may already have begun, so the same code serves a lone record and one
 * nested in a room. Reading starts from a default record and lets a small helper overwrite one
 * field at a time, so a bad member costs only itself. The member names are spelled out on both
 * sides and must stay the same, or the field falls back to its default on the next load.
 */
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

// Writes a complete object and nothing around it: a caller nesting the record, as
// RecordDictionary::Write does, must have written the key first.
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

// Reads one member of a record. A member that is there but not of its type (or beyond its range)
// keeps the default and is named in `unreadable`.
class MemberReader {
 public:
  MemberReader(const engine::JsonValue& object, std::vector<const char*>* unreadable)
      : object_(object), unreadable_(unreadable) {}

  // `out` must already hold the default, since a missing or unreadable member leaves it untouched.
  // The other readers rely on this too.
  void Int(const char* name, std::int32_t& out) {
    if (const engine::JsonValue* v = Find(name)) {
      if (v->IsInt()) {
        out = v->GetInt();
      } else {
        Unreadable(name);
      }
    }
  }

  void Bool(const char* name, bool& out) {
    if (const engine::JsonValue* v = Find(name)) {
      if (v->IsBool()) {
        out = v->GetBool();
      } else {
        Unreadable(name);
      }
    }
  }

  void Float(const char* name, float& out) {
    const engine::JsonValue* v = Find(name);
    if (v == nullptr) return;
    // A number no float can hold is as unreadable as a missing one. The largest float is written
    // in its shortest form, which reads a little above it and still rounds back to it.
    constexpr double kBeyondFloat = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    // The limit is 2^128 - 2^103, halfway between the largest float, 2^128 - 2^104, and 2^128, so
    // whatever lies below it rounds to a finite float: 3.4028235e38 passes, 1e39 does not. Taking
    // fabs applies the same limit to negative numbers.
    if (v->IsNumber() && std::fabs(v->GetDouble()) < kBeyondFloat) {
      out = static_cast<float>(v->GetDouble());
    } else {
      Unreadable(name);
    }
  }

  void String(const char* name, std::string& out) {
    const engine::JsonValue* v = Find(name);
    if (v == nullptr) return;
    if (v->IsString()) {
      // Passing the length keeps a zero byte inside the string from cutting it short.
      out.assign(v->GetString(), v->GetStringLength());
    } else if (v->IsNull()) {
      out.clear();
    } else {
      Unreadable(name);
    }
  }

 private:
  const engine::JsonValue* Find(const char* name) const { return engine::JsonMember(object_, name); }
  void Unreadable(const char* name) {
    // Only the pointer is stored, so names must outlive the list; the string literals passed by
    // ObjectData::Read do.
    if (unreadable_ != nullptr) unreadable_->push_back(name);
  }

  // Held by reference: the parsed value has to outlive the reader.
  const engine::JsonValue& object_;
  std::vector<const char*>* unreadable_;
};

}  // namespace

ObjectData ObjectData::Read(const engine::JsonValue& value, std::vector<const char*>* unreadable) {
  ObjectData d;
  MemberReader read(value, unreadable);
  // The helper fills a plain int32_t, so the enum takes a detour through `kind`. Starting it from
  // the default keeps ObjectID::None when the member is missing or unreadable.
  std::int32_t kind = static_cast<std::int32_t>(d.objectID);
  read.Int("objectID", kind);
  d.objectID = static_cast<ObjectID::ID>(kind);
  read.Bool("isStaticObject", d.isStaticObject);
  read.String("guidObject", d.guidObject);
  read.String("guidParent", d.guidParent);
  read.Float("localPosX", d.localPosX);
  read.Float("localPosY", d.localPosY);
  read.Bool("isOn", d.isOn);
  read.Bool("fixedWithInteractOther", d.fixedWithInteractOther);
  read.Int("indexPosFixed", d.indexPosFixed);
  read.Int("indexSprite", d.indexSprite);
  read.Int("indexProgress", d.indexProgress);
  read.Int("characterID", d.characterID);
  read.Int("indexHandCharacter", d.indexHandCharacter);
  read.String("skinName", d.skinName);
  read.String("currentAnim", d.currentAnim);
  return d;
}

engine::Result<ObjectData> ObjectData::FromJson(std::string_view text) {
  auto doc = engine::ParseJson(text, "record");
  if (!doc) return engine::Error{doc.error()};
  if (!(*doc)->IsObject()) return engine::Error{"record: not a JSON object"};
  // No list is passed, so unreadable members take their defaults silently here. The record is a
  // copy of its own and does not depend on `doc`, which ends with this call.
  return Read(**doc);
}
