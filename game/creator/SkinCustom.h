#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/SkinList.h"

namespace engine {
class Engine;
class PlainStore;
}  // namespace engine

// The look service of a scene: catalogue lookups, and items, colours and sizes put on any
// character. Also runs the gift unlock of locked items.
class SkinCustom : public engine::Component {
 public:
  static SkinCustom* OpenIn(const engine::Engine& engine);  // given: instance

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("npcList", &SkinCustom::npcList);
  }

  std::vector<NPCCostumeData> npcList;        // neighbour 100 + k wears entry k
  CharacterBase* characterDefault = nullptr;  // the creator's preview, set when the screen opens

  const SkinList* Catalogue() const;
  // The run's catalogue unless a test or tool sets one.
  void SetSkinList(std::shared_ptr<const SkinList> skinList) { skinList_ = std::move(skinList); }

  static void SetSkin(CharacterBase& character, std::string_view skinString);
  static void UnsetSkin(CharacterBase& character, std::string_view skinString);
  static void SetSkinColor(CharacterBase& character, std::int32_t colorIndex, SkinType type);
  // Both hair slots, and the look is saved.
  static void SetHairColor(CharacterBase& character, std::int32_t colorIndex);
  static void SetSize(CharacterBase& character, std::int32_t size);

  // Asks the reward flow for a locked item. Only the item's name and condition are kept while it
  // runs: when it is earned, the unlock key is written and committed, then `done` runs (the screen
  // that asked may be gone by then, so `done` must cope with that).
  void UnlockSkin(std::string skinName, std::string condition, std::function<void()> done);
  // The earned half; also what a test calls.
  static void UnlockAfterRewardAds(engine::PlainStore& plain, const std::string& skinName,
                                   const std::string& condition);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const SkinList> skinList_;
};
