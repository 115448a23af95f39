/*
 * Gives a figure the look that belongs to its identity number, stores that look, and converts
 * neighbour looks to and from JSON. Identities below kFirstNeighbour load from their own slot; the
 * others try a saved look, then the authored entry in npcList, then the default. Each way of
 * loading sets loaded_, which keeps Start from loading over a look that is already on. The drawing
 * and the storing of a skin are skinHandle's work.
 */
#include "game/characters/CharacterBase.h"

#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

engine::Status engine::FieldCodec<NPCCostumeData>::Read(const JsonValue& v, NPCCostumeData& out, FieldContext& ctx) {
  if (!v.IsObject()) return field_detail::TypeError(ctx, "an object (a neighbour's look)", v);
  const std::string where = ctx.where;
  // An absent member counts as success and leaves the field as it was. ctx.where is lengthened
  // just for the nested read, so an error there names its member, and it is put back on failure
  // too.
  const auto member = [&](const char* name, auto& field) -> Status {
    const auto it = v.FindMember(name);
    if (it == v.MemberEnd()) return {};
    ctx.where = where + "." + name;
    Status s = FieldCodec<std::remove_reference_t<decltype(field)>>::Read(it->value, field, ctx);
    ctx.where = where;
    return s;
  };
  if (Status s = member("skinSlots", out.skinSlots); !s) return s;
  if (Status s = member("skinColor", out.skinColor); !s) return s;
  if (Status s = member("currentSize", out.currentSize); !s) return s;
  return member("isHideFromSocial", out.isHideFromSocial);
}

void engine::FieldCodec<NPCCostumeData>::Write(JsonWriter& w, const NPCCostumeData& v) {
  w.StartObject();
  w.Key("skinSlots");
  FieldCodec<decltype(v.skinSlots)>::Write(w, v.skinSlots);
  w.Key("skinColor");
  FieldCodec<decltype(v.skinColor)>::Write(w, v.skinColor);
  w.Key("currentSize");
  w.Int(v.currentSize);
  w.Key("isHideFromSocial");
  w.Bool(v.isHideFromSocial);
  w.EndObject();
}

void CharacterBase::Start() {
  // The world core loads restored characters before their first frame; the rest load here.
  if (!loaded_) LoadCharacter();
}

void CharacterBase::LoadCharacter() {
  // Set even when there is no skinHandle, so Start does not come back here.
  loaded_ = true;
  if (skinHandle == nullptr) return;
  skinHandle->BindFigure();
  if (idCharacter < kFirstNeighbour) {
    skinHandle->LoadSlotSkin(idCharacter);
  } else {
    engine::Scene* scene = node().GetScene();
    engine::Preferences* prefs = scene == nullptr ? nullptr : scene->GetEngine().FindModule<engine::Preferences>();
    // A neighbour counts as saved when the text under its slot 0 key is not empty. Without open
    // preferences it counts as unsaved.
    const bool saved = prefs != nullptr && prefs->IsOpen() &&
                       !prefs->Plain().GetString(SkeletonSkinHandle::SavedSkinKey(idCharacter, 0)).empty();
    // Identity 103 gives index 3, which needs at least four entries in npcList.
    const auto index = static_cast<std::size_t>(idCharacter - kFirstNeighbour);
    if (saved) {
      skinHandle->LoadSlotSkin(idCharacter);
    } else if (index < npcList.size()) {
      skinHandle->LoadNeighbourLook(npcList[index].Look());
    } else {
      // A neighbour this game has no look for wears the default one, unsaved.
      skinHandle->SetDefaultSkin();
    }
  }
}

void CharacterBase::LoadCharacterFrom(std::int32_t characterIndex) {
  idCharacter = characterIndex;
  LoadCharacter();
}

void CharacterBase::LoadCharacterRandom() {
  loaded_ = true;
  if (skinHandle == nullptr) return;
  skinHandle->BindFigure();
  skinHandle->SetRandomSkin();
  skinHandle->UpdateCharacterSkin();
}

void CharacterBase::SaveCharacter() const {
  if (skinHandle == nullptr) return;
  skinHandle->SaveCurrentSkin(idCharacter);
  // Saved at once: a dressed character is still dressed after the game is closed.
  engine::Scene* scene = node().GetScene();
  engine::Preferences* prefs = scene == nullptr ? nullptr : scene->GetEngine().FindModule<engine::Preferences>();
  if (prefs != nullptr && prefs->IsOpen()) (void)prefs->Plain().Save();
}

void CharacterBase::PlayChangeEffect() {
  if (parChangeClose == nullptr) return;
  // Switched off first, so that a sparkle still active from the last change starts anew.
  parChangeClose->SetActive(false);
  parChangeClose->SetActive(true);
}
