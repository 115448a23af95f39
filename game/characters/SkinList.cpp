/*
 * Answers lookups on the finished catalogue by kind, by name and by index. Name searches are
 * linear and stop at the first match, so with duplicate names the later entries are reached only
 * by index or through the list of a kind. Index lookups share At, which turns a bad index into
 * null.
 */
#include "game/characters/SkinList.h"

namespace {

template <class T>
const T* At(const std::vector<T>& list, std::int32_t index) {
  // The negative test has to come first: cast to std::size_t, -1 would become a huge number
  // instead of an evident error.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

}  // namespace

std::vector<std::shared_ptr<const Skin>> SkinList::GetListSkinOfType(SkinType type, bool isGetNullIcon,
                                                                     bool isGetHidedSkin) const {
  std::vector<std::shared_ptr<const Skin>> out;
  for (const auto& skin : skinList) {
    if (skin->type != type) continue;
    if (!isGetHidedSkin && skin->isHide) continue;
    if (!isGetNullIcon && skin->icon.empty()) continue;
    out.push_back(skin);
  }
  return out;
}

// The pointer belongs to the list's entry and is good only while something still holds that entry.
const Skin* SkinList::GetSkin(std::string_view skinString) const {
  for (const auto& skin : skinList) {
    if (skin->skeletonSkin == skinString) return skin.get();
  }
  return nullptr;
}

Skin SkinList::GetSkinAt(std::int32_t skinIndex) const {
  if (const auto* skin = At(skinList, skinIndex)) return **skin;
  return Skin{};
}

std::int32_t SkinList::GetSkinIndex(std::string_view skinString) const {
  for (std::size_t i = 0; i < skinList.size(); ++i) {
    if (skinList[i]->skeletonSkin == skinString) return static_cast<std::int32_t>(i);
  }
  return -1;
}

const engine::Color* SkinList::Tone(std::int32_t index) const { return At(colorBodyList, index); }
const engine::Color* SkinList::Tint(std::int32_t index) const { return At(colorList, index); }
const float* SkinList::Size(std::int32_t index) const { return At(sizeList, index); }
