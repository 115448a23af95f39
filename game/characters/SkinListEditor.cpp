/*
 * Makes catalogue entries from skeleton skin names, then decorates them from the authored lists
 * and sprite keys. Build collects the names into listString, and ChangeSkinToTypeList filters
 * them, creates the entries and runs the four Set steps, which find their entry through
 * FirstNamed.
 */
#include "game/characters/SkinListEditor.h"

#include <algorithm>
#include <string_view>

namespace {

// The skeleton's own skin and the bare body are worn by every figure, never offered.
constexpr std::string_view kNotItems[] = {"default", "Body/Body"};
constexpr std::string_view kOutsideWord = "Outside";

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. An empty `from` is turned away above because it would match at every position
  // without end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

Skin* FirstNamed(SkinList& skinList, std::string_view name) {
  for (auto& skin : skinList.skinList) {
    if (skin->skeletonSkin == name) return skin.get();
  }
  return nullptr;
}

bool Contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// Without a skeleton the name list stays empty, so the result is an empty catalogue rather than
// the previous one.
void SkinListEditor::Build(SkinList& skinList) {
  listString.clear();
  if (skinList.skeletonDataAsset) AddSkinListStringAutomatic(*skinList.skeletonDataAsset);
  ChangeSkinToTypeList(skinList);
}

void SkinListEditor::AddSkinListStringAutomatic(const engine::SkeletonData& data) {
  listString.clear();
  for (const auto& skin : data.Skins()) listString.push_back(skin->Name());
}

void SkinListEditor::ChangeSkinToTypeList(SkinList& skinList) {
  skinList.skinList.clear();
  // Whole names are compared, so "Body/Body" goes but a name such as "Body/Body2" would stay.
  std::erase_if(listString, [](const std::string& name) {
    return std::find(std::begin(kNotItems), std::end(kNotItems), name) != std::end(kNotItems);
  });
  for (const std::string& name : listString) {
    skinList.skinList.push_back(
        std::make_shared<Skin>(SkinList::GetSkinType(name), Contains(listColorable, name), name, "", ""));
  }
  // These four steps look entries up by name, so they must follow the loop above. Each writes a
  // different field, so their order among themselves does not matter.
  SetIconForSkinList(skinList);
  SetIconOutSideForSkinList(skinList);
  SetAdsCondition(skinList);
  SetHideCondition(skinList);
}

void SkinListEditor::SetIconForSkinList(SkinList& skinList) const {
  // When two sprite keys lead to the same skin, the later one in the list wins.
  for (const std::string& sprite : listIcon) {
    if (Skin* skin = FirstNamed(skinList, ReplaceAll(sprite, "-", "/"))) skin->icon = sprite;
  }
}

void SkinListEditor::SetIconOutSideForSkinList(SkinList& skinList) const {
  for (const std::string& sprite : listIconOutSide) {
    if (Skin* skin = FirstNamed(skinList, ReplaceAll(ReplaceAll(sprite, "-", "/"), kOutsideWord, ""))) {
      skin->outsideIcon = sprite;
    }
  }
}

void SkinListEditor::SetAdsCondition(SkinList& skinList) const {
  for (const std::string& name : listAdsUnlock) {
    if (Skin* skin = FirstNamed(skinList, name)) skin->condition = std::string(Skin::kConditionAds);
  }
}

void SkinListEditor::SetHideCondition(SkinList& skinList) const {
  for (const std::string& name : listHide) {
    if (Skin* skin = FirstNamed(skinList, name)) skin->isHide = true;
  }
}
