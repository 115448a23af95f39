#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/characters/SkeletonSkinHandle.h"

// A neighbour's authored look; entry i of a list is identity 100 + i.
struct NPCCostumeData {
  std::array<std::string, kSkinTypeCount> skinSlots{};
  std::array<std::int32_t, kSkinTypeCount> skinColor{};
  std::int32_t currentSize = SkeletonSkinHandle::kDefaultSize;
  bool isHideFromSocial = false;

  CharacterLook Look() const { return CharacterLook{skinSlots, skinColor, currentSize}; }
};

template <>
struct engine::FieldCodec<NPCCostumeData> {
  static constexpr const char* kKind = "neighbour look";
  static Status Read(const JsonValue& v, NPCCostumeData& out, FieldContext& ctx);
  static void Write(JsonWriter& w, const NPCCostumeData& v);
};

// Ties a figure to a character identity, and loads and saves its look.
class CharacterBase : public engine::Component {
 public:
  static constexpr std::int32_t kFirstNeighbour = 100;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("idCharacter", &CharacterBase::idCharacter)
        .Field("skinHandle", &CharacterBase::skinHandle)
        .Field("parChangeClose", &CharacterBase::parChangeClose)
        .Field("npcList", &CharacterBase::npcList);
  }

  std::int32_t idCharacter = -1;  // 0-99 created characters, 100 and above neighbours
  SkeletonSkinHandle* skinHandle = nullptr;
  engine::Node* parChangeClose = nullptr;  // the dressing sparkle, shown briefly on a change
  std::vector<NPCCostumeData> npcList;     // the neighbours' looks

  // The look for the identity: a created character's saved one (its default saved when it has
  // none); a neighbour's saved one, or its authored one while nothing is saved.
  void LoadCharacter();
  void LoadCharacterFrom(std::int32_t characterIndex);
  void LoadCharacterRandom();
  void SaveCharacter() const;
  // Shows the dressing sparkle for a moment.
  void PlayChangeEffect();

 protected:
  void Start() override;

 private:
  bool loaded_ = false;
};
