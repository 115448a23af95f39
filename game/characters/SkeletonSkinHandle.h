#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/core/Signal.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/characters/SkinList.h"
#include "game/characters/SkinType.h"

namespace engine {
class PlainStore;
}

// A look as records and neighbours carry it: the skin worn per slot kind, a colour index per slot
// and a body-size index.
struct CharacterLook {
  std::array<std::string, kSkinTypeCount> skinSlots{};
  std::array<std::int32_t, kSkinTypeCount> skinColor{};
  std::int32_t currentSize = 1;
};

// Owns one character figure's look and puts it on the figure's skeleton.
//
// The look is three values: the skin name worn in each of the 15 slots (SkinType), a colour index
// per slot and a body-size index. Every change re-assembles the figure from them
// (UpdateCharacterSkin): the worn skins are added in slot order into "character-base", copied into
// "character-combined" which the skeleton wears, then tinted, then a jacket hides the shirt parts it
// covers, and the figure grows or shrinks smoothly to its size.
//
// Colour index of slot 0 (the body): an entry of the catalogue's tones. Of slots 1..14:
//   0..99  a tint from the catalogue's colours, applied only when the item is colourable
//   100    neither tint nor variant
//   101..  the pre-coloured variant index - 100: "Fill" in the skin name becomes that number
// Indices that name no table entry (they come from preferences and records) count as tone 0,
// no tint and size 1.
//
// The look is saved in the plain preferences under the character's identity; face swaps asked for
// by animations are laid over the assembly without being stored.
class SkeletonSkinHandle : public engine::Component {
 public:
  using FaceOverrides = std::map<SkinType, std::string>;  // given: replaceSkin

  static constexpr std::string_view kBaseSkinName = "character-base";
  static constexpr std::string_view kCombinedSkinName = "character-combined";
  static constexpr std::string_view kRepackedSkinName = "Repacked skin";
  static constexpr std::string_view kFillWord = "Fill";
  static constexpr std::int32_t kColorNone = 100;
  static constexpr std::int32_t kFirstVariant = 101;
  static constexpr std::int32_t kDefaultSize = 1;
  // The size routine stops within this distance of its target scale.
  static constexpr float kSizeTolerance = 0.01f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("skinSlots", &SkeletonSkinHandle::skinSlots)
        .Field("skinDefault", &SkeletonSkinHandle::skinDefault)
        .Field("skinColor", &SkeletonSkinHandle::skinColor)
        .Field("currentSize", &SkeletonSkinHandle::currentSize)
        .Field("speedChangeSize", &SkeletonSkinHandle::speedChangeSize);
  }

  // The saved look's keys; `{0}` the character identity, `{1}` the slot.
  static std::string SavedSkinKey(std::int32_t characterIndex, std::size_t slot);
  static std::string SavedColorKey(std::int32_t characterIndex, std::size_t slot);
  static std::string SavedSizeKey(std::int32_t characterIndex);

  // Takes the figure on this node and its skeleton. Runs at Awake; characters run it again before
  // each load.
  virtual void BindFigure();

  // Wears a skin in a slot kind ("" takes it off). A shirt, jacket or skirt takes the jumpsuit
  // off and brings back the default shirt, jacket and skirt where those are empty; a jumpsuit takes
  // off all three, and taking the jumpsuit off brings back the default shirt and skirt. Not saved.
  void Equip(std::string itemSkin, SkinType itemType);
  void ChangeColor(std::int32_t colorIndex, SkinType itemType);
  std::int32_t GetIndexColorHair() const { return skinColor[SlotOf(SkinType::HairFront)]; }

  // Re-assembles the figure; `replaceSkin` lays face swaps over the worn skins for this assembly only.
  void UpdateCharacterSkin(const FaceOverrides& replaceSkin = {});

  // A random look from the free and unlocked items (the creator's random button). Not saved.
  void SetRandomSkin();
  // A random free or unlocked item for one slot, or (when maybeNull, half of the time) nothing.
  // With no such item the slot keeps what it had.
  void SetRandomSlot(SkinType type, bool maybeNull);
  void SetDefaultSkin();

  // The look saved for a character, or its default look, saved at once, when it has none.
  void LoadSlotSkin(std::int32_t characterIndex);
  void SaveCurrentSkin(std::int32_t characterIndex) const;
  // A neighbour's authored look; nothing is saved.
  void LoadNeighbourLook(const CharacterLook& look);  // given: LoadSlotSkin(newSkinHandle)
  CharacterLook CurrentLook() const;

  // Grows or shrinks the figure towards sizeList[size], a little each frame, then calls
  // sizeChanged. A size already reached calls it at once.
  void SetCharacterSize(std::int32_t size);

  // Repacks the worn skin into one texture, so that the figure draws from a single page.
  // Nothing in the game calls it: it is there for measuring whether it pays.
  void OptimizeSkin();

  // The catalogue the look is read against: the run's (SkinCatalogue) unless one is set.
  void SetSkinList(std::shared_ptr<const SkinList> skinList) { skinList_ = std::move(skinList); }
  const SkinList* Catalogue();

  // The bound figure's skeleton; null before binding or once the figure is gone.
  engine::Skeleton* Skeleton() const;
  const engine::Skin* CharacterSkin() const { return characterSkin.get(); }
  bool IsChangingSize() const { return sizeChangeCor.IsRunning(); }

  // Authored start of the look: the worn skins and the default look (used for new characters and
  // to refill shirt, jacket and skirt), colour indices and the size routine's approach rate, per second.
  std::array<std::string, kSkinTypeCount> skinSlots{};
  std::array<std::string, kSkinTypeCount> skinDefault{};
  std::array<std::int32_t, kSkinTypeCount> skinColor{};
  std::int32_t currentSize = kDefaultSize;
  float speedChangeSize = 5.0f;

  // Called each time the size routine reaches its target; the world character resizes its box.
  engine::Signal<> sizeChanged;  // given: SizeChangeCallBack

 protected:
  void Awake() override;
  // Binding steps for BindFigure: the component that owns the figure and its skeleton and tracks.
  void BindTo(engine::Component* figure, engine::Skeleton* skeleton, engine::AnimationState* state);

 private:
  static engine::Routine SizeRoutine(engine::Handle<SkeletonSkinHandle> self);

  void CheckSkeleton();  // given: CheckSekeleton
  std::string CheckSpecialSkin(const std::string& skinId, std::size_t type) const;
  void FillCharacterSkinOnCharacter(const std::array<std::string, kSkinTypeCount>& newSkinSlots);
  void UpdateCombinedSkin();
  void UpdateColorSkin();
  void ChangeColorOfSlots(const std::string& skin, const engine::Color& color);
  static void CheckSpecialSlots(std::vector<std::int32_t>& oldSlots, SkinType type);
  void CheckOverrideLayer();
  // Saved indices that name no table entry fall back to tone 0, no tint and size 1.
  void ClampIndices();
  float TargetScale();
  engine::PlainStore* Plain() const;

  engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
  engine::Handle<engine::Component> figure_;
  engine::Skeleton* skeleton_ = nullptr;
  engine::AnimationState* state_ = nullptr;
  std::shared_ptr<const SkinList> skinList_;
  std::shared_ptr<engine::Skin> characterSkin;
  std::shared_ptr<engine::Texture> runtimeAtlas;  // the repacked page, while the repacked skin is worn
  engine::RoutineHandle sizeChangeCor;
  std::uint64_t sizeGeneration_ = 0;
};

// The same look on a figure drawn in the interface (roster panels, the creator's preview).
class SkeletonSkinHandleUI : public SkeletonSkinHandle {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SkeletonSkinHandle::Describe(t);
  }
  void BindFigure() override;

 private:
  engine::Handle<engine::SkeletonGraphic> skeletonAnimationUI;
};
