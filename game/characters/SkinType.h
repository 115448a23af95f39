#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The kind of a skin, and the index of its slot in a character's look: the per-slot arrays of a
// look and the saved look's keys are indexed by it.
enum class SkinType : std::int32_t {
  Skin = 0,  // the body, and anything the name rule does not place
  Eye = 1,
  Eyebrow = 2,
  Mouth = 3,
  Cheek = 4,
  HairBack = 5,
  HairFront = 6,
  Hat = 7,
  ItemBack = 8,  // worn on the back ("Wing")
  Shirt = 9,
  Jacket = 10,
  Skirt = 11,
  Jumpsuit = 12,  // worn instead of shirt, jacket and skirt
  Shoes = 13,
  Collar = 14,
};

inline constexpr std::size_t kSkinTypeCount = 15;

constexpr std::size_t SlotOf(SkinType type) { return static_cast<std::size_t>(type); }

// The words a skin name is searched for, in the order they are tried: the first word the name
// contains decides its kind. "Eyebrow" comes before "Eye", which it contains.
struct SkinTypeWord {
  std::string_view word;
  SkinType type;
};
inline constexpr std::array<SkinTypeWord, 14> kSkinTypeWords{{
    {"Eyebrow", SkinType::Eyebrow},
    {"Eye", SkinType::Eye},
    {"Mouth", SkinType::Mouth},
    {"Cheek", SkinType::Cheek},
    {"Hair_Back", SkinType::HairBack},
    {"Hair_Front", SkinType::HairFront},
    {"Hat", SkinType::Hat},
    {"Wing", SkinType::ItemBack},
    {"Shirt", SkinType::Shirt},
    {"Jacket", SkinType::Jacket},
    {"Skirt", SkinType::Skirt},
    {"Jumpsuit", SkinType::Jumpsuit},
    {"Shoe", SkinType::Shoes},
    {"Collar", SkinType::Collar},
}};

// The kind of any skin name, catalogued or not.
constexpr SkinType SkinTypeOfName(std::string_view name) {
  for (const SkinTypeWord& w : kSkinTypeWords) {
    if (name.find(w.word) != std::string_view::npos) return w.type;
  }
  return SkinType::Skin;
}
