/*
 * Puts items, colours and sizes on characters through their skin handle, and writes the unlock key
 * once a gift has been earned. One instance per scene holds the claim, but the setters are static
 * and work on the character passed in. They change the look in memory; apart from SetHairColor,
 * saving is left to the caller.
 */
#include "game/creator/SkinCustom.h"

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSingleton.h"
#include "game/characters/Skin.h"
#include "game/characters/SkinCatalogue.h"
#include "game/creator/CreatorRewards.h"

SkinCustom* SkinCustom::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<SkinCustom>::OpenIn(engine);
}

void SkinCustom::Awake() {
  // A duplicate removes itself, and OnDestroy releases the claim only for its holder.
  if (!engine::SceneSingleton<SkinCustom>::Claim(*this)) engine::Destroy(this);
}

void SkinCustom::OnDestroy() {
  if (engine::SceneSingleton<SkinCustom>::IsHeldBy(*this)) engine::SceneSingleton<SkinCustom>::Release(*this);
}

const SkinList* SkinCustom::Catalogue() const {
  // A list set by SetSkinList wins over the engine's own. Null means there is neither a list nor a
  // scene to ask.
  if (skinList_ != nullptr) return skinList_.get();
  engine::Scene* scene = GetNode() == nullptr ? nullptr : node().GetScene();
  if (scene == nullptr) return nullptr;
  return scene->GetEngine().Module<SkinCatalogue>().Get().get();
}

void SkinCustom::SetSkin(CharacterBase& character, std::string_view skinString) {
  // An empty name is ignored here, because Equip with an empty name is how UnsetSkin takes an item
  // off.
  if (skinString.empty() || character.skinHandle == nullptr) return;
  character.skinHandle->Equip(std::string(skinString), SkinList::GetSkinType(skinString));
}

void SkinCustom::UnsetSkin(CharacterBase& character, std::string_view skinString) {
  if (character.skinHandle == nullptr) return;
  // The name serves only to find the slot to empty.
  character.skinHandle->Equip("", SkinList::GetSkinType(skinString));
}

void SkinCustom::SetSkinColor(CharacterBase& character, std::int32_t colorIndex, SkinType type) {
  if (character.skinHandle == nullptr) return;
  character.skinHandle->ChangeColor(colorIndex, type);
}

void SkinCustom::SetHairColor(CharacterBase& character, std::int32_t colorIndex) {
  if (character.skinHandle == nullptr) return;
  character.skinHandle->ChangeColor(colorIndex, SkinType::HairBack);
  character.skinHandle->ChangeColor(colorIndex, SkinType::HairFront);
  character.SaveCharacter();
}

void SkinCustom::SetSize(CharacterBase& character, std::int32_t size) {
  if (character.skinHandle == nullptr) return;
  character.skinHandle->SetCharacterSize(size);
}

void SkinCustom::UnlockSkin(std::string skinName, std::string condition, std::function<void()> done) {
  // The callback keeps the engine, not this component, which may be gone when the gift is earned.
  engine::Engine* eng = &node().GetScene()->GetEngine();
  Skin item;
  item.skeletonSkin = skinName;
  item.condition = condition;
  CreatorRewards::Of(*eng).Ask(
      CreatorRewards::Kind::UnlockSkin, item.UnlockKey(),
      [eng, skinName = std::move(skinName), condition = std::move(condition), done = std::move(done)] {
        // If preferences are not open at that moment, neither the key is written nor `done`
        // called.
        auto* prefs = eng->FindModule<engine::Preferences>();
        if (prefs == nullptr || !prefs->IsOpen()) return;
        UnlockAfterRewardAds(prefs->Plain(), skinName, condition);
        if (done) done();
      });
}

void SkinCustom::UnlockAfterRewardAds(engine::PlainStore& plain, const std::string& skinName,
                                      const std::string& condition) {
  // The key must be built from the same name and condition as the one IsUnlocked reads, or the
  // item would stay locked.
  Skin item;
  item.skeletonSkin = skinName;
  item.condition = condition;
  plain.SetInt(item.UnlockKey(), 1);
  // A gift once earned is never lost, not even by a kill right after it.
  (void)plain.Save();
}
