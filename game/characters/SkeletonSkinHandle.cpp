/*
 * Turns a stored look (skin names, colour indices, a size index) into what a figure's skeleton
 * shows. The methods that change the look edit those arrays and then run one assembly, which
 * merges the skins, tints the slots and hides what a jacket covers, while a routine eases the
 * scale over several frames. Looks read from preferences or taken from a neighbour have their
 * indices clamped before assembly. Skeleton, catalogue and preferences may each be absent, and the
 * steps that need them then do nothing or fall back to defaults.
 */
#include "game/characters/SkeletonSkinHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprites.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkinRepacker.h"
#include "game/characters/SkinCatalogue.h"

namespace {

constexpr std::size_t kShirt = SlotOf(SkinType::Shirt);
constexpr std::size_t kJacket = SlotOf(SkinType::Jacket);
constexpr std::size_t kSkirt = SlotOf(SkinType::Skirt);
constexpr std::size_t kJumpsuit = SlotOf(SkinType::Jumpsuit);
constexpr std::size_t kBody = SlotOf(SkinType::Skin);

// Shirt slots whose names say they are the body stay visible under a jacket.
constexpr std::string_view kBodySlotWord = "Body";
constexpr engine::Color kTransparent{0.0f, 0.0f, 0.0f, 0.0f};
// The eye skins' third and fourth attachments are the irises, the only parts an eye colour tints.
constexpr std::size_t kFirstTintedEyeEntry = 2;
constexpr std::size_t kTintedEyeEntries = 2;

// A random float in [0, 100] above 50: the coin of the random look.
bool CoinAboveHalf() { return engine::Random::Range(0.0f, 100.0f) > 50.0f; }

// The search resumes after the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty, since an empty one matches at every
// position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A component outside a scene falls back to the current engine. The result can still be null, so
// callers check it.
engine::Engine* EngineOf(const engine::Component& c) {
  const engine::Node* node = c.GetNode();
  if (node != nullptr && node->GetScene() != nullptr) return &node->GetScene()->GetEngine();
  return engine::Engine::Current();
}

}  // namespace

// Character 3 and slot 0 give "SavedSkin_Character_3_Slot_0". Loading and saving both build their
// keys here; changing the text makes looks saved under the old keys unreachable.
std::string SkeletonSkinHandle::SavedSkinKey(std::int32_t characterIndex, std::size_t slot) {
  return engine::Concat("SavedSkin_Character_", characterIndex, "_Slot_", slot);
}
std::string SkeletonSkinHandle::SavedColorKey(std::int32_t characterIndex, std::size_t slot) {
  return engine::Concat("SavedColor_Character_", characterIndex, "_Slot_", slot);
}
std::string SkeletonSkinHandle::SavedSizeKey(std::int32_t characterIndex) {
  return engine::Concat("SavedSize_Character_", characterIndex);
}

void SkeletonSkinHandle::Awake() { BindFigure(); }

// A node without the component binds nulls, which Skeleton() then reports as no figure, so the
// assembly steps skip instead of failing.
void SkeletonSkinHandle::BindFigure() {
  engine::SkeletonAnimation* figure = node().GetComponent<engine::SkeletonAnimation>();
  skeletonAnimation = figure;
  BindTo(figure, figure == nullptr ? nullptr : &figure->Skeleton(), figure == nullptr ? nullptr : &figure->State());
}

void SkeletonSkinHandleUI::BindFigure() {
  engine::SkeletonGraphic* figure = node().GetComponent<engine::SkeletonGraphic>();
  skeletonAnimationUI = figure;
  BindTo(figure, figure == nullptr ? nullptr : &figure->Skeleton(), figure == nullptr ? nullptr : &figure->State());
}

// The skeleton and the state are raw pointers into the figure component, so the three are replaced
// together and stay valid only as long as the figure does.
void SkeletonSkinHandle::BindTo(engine::Component* figure, engine::Skeleton* skeleton, engine::AnimationState* state) {
  figure_ = figure;
  skeleton_ = skeleton;
  state_ = state;
}

// The handle is tested before the raw pointer is given out, because skeleton_ keeps its old value
// after the figure is destroyed. Read the skeleton through this method, not through the field.
engine::Skeleton* SkeletonSkinHandle::Skeleton() const { return figure_.IsValid() ? skeleton_ : nullptr; }

void SkeletonSkinHandle::CheckSkeleton() {
  if (Skeleton() == nullptr) BindFigure();
}

// The list is fetched on first use and then kept; one given through SetSkinList is found here
// first. If the fetch yields nothing, the next call tries again.
const SkinList* SkeletonSkinHandle::Catalogue() {
  if (!skinList_) {
    if (engine::Engine* e = EngineOf(*this)) skinList_ = e->Module<SkinCatalogue>().Get();
  }
  return skinList_.get();
}

// Null when there is no engine, no preferences module or the preferences are not open. Saving is
// then skipped, and loading falls back to the default look.
engine::PlainStore* SkeletonSkinHandle::Plain() const {
  engine::Engine* e = EngineOf(*this);
  engine::Preferences* prefs = e == nullptr ? nullptr : e->FindModule<engine::Preferences>();
  return prefs != nullptr && prefs->IsOpen() ? &prefs->Plain() : nullptr;
}

// --- wearing and colouring ---

void SkeletonSkinHandle::Equip(std::string itemSkin, SkinType itemType) {
  const std::size_t slot = SlotOf(itemType);
  if (slot >= kSkinTypeCount) return;
  // The refill runs before the requested name is stored, so the request has the last word. With a
  // jumpsuit worn, Equip("", Shirt) clears the jumpsuit, brings back the default jacket and skirt,
  // and still ends with an empty shirt slot.
  if (slot == kShirt || slot == kJacket || slot == kSkirt) {
    skinSlots[kJumpsuit].clear();
    for (std::size_t k : {kShirt, kJacket, kSkirt}) {
      if (skinSlots[k].empty()) skinSlots[k] = skinDefault[k];
    }
  } else if (slot == kJumpsuit) {
    for (std::size_t k : {kShirt, kJacket, kSkirt}) skinSlots[k].clear();
    // Only skirt and shirt come back here; the jacket stays empty.
    if (itemSkin.empty()) {
      skinSlots[kSkirt] = skinDefault[kSkirt];
      skinSlots[kShirt] = skinDefault[kShirt];
    }
  }
  skinSlots[slot] = std::move(itemSkin);
  UpdateCharacterSkin();
}

void SkeletonSkinHandle::ChangeColor(std::int32_t colorIndex, SkinType itemType) {
  const std::size_t slot = SlotOf(itemType);
  if (slot >= kSkinTypeCount) return;
  skinColor[slot] = colorIndex;
  UpdateCharacterSkin();
}

// --- assembly ---

void SkeletonSkinHandle::UpdateCharacterSkin(const FaceOverrides& replaceSkin) {
  // As each assembly passes through here, sizeChanged can fire after a mere change of colour or
  // skin, so its listeners must tolerate an unchanged size.
  SetCharacterSize(currentSize);
  CheckSkeleton();
  // Swaps go into a copy, so skinSlots, which is what gets saved, never holds them. Tinting and
  // the jacket's cover read skinSlots, so they work on the slots of the stored skins, not of the
  // swapped ones.
  std::array<std::string, kSkinTypeCount> worn = skinSlots;
  for (const auto& [type, name] : replaceSkin) {
    if (SlotOf(type) < kSkinTypeCount) worn[SlotOf(type)] = name;
  }
  FillCharacterSkinOnCharacter(worn);
  // The order matters: combining returns the slots to their setup pose, which wipes colours, so
  // tints follow it. The cover comes last, since a later tint would make hidden shirt slots
  // visible again.
  UpdateCombinedSkin();
  UpdateColorSkin();
  CheckOverrideLayer();
}

// Index 103 turns "Fill" into "3", and 101 turns it into "1". Index 100 or lower returns the name
// untouched, as does a name without the word.
std::string SkeletonSkinHandle::CheckSpecialSkin(const std::string& skinId, std::size_t type) const {
  const std::int32_t index = skinColor[type];
  if (index < kFirstVariant) return skinId;
  return ReplaceAll(skinId, kFillWord, engine::Concat(index - kColorNone));
}

void SkeletonSkinHandle::FillCharacterSkinOnCharacter(const std::array<std::string, kSkinTypeCount>& newSkinSlots) {
  // Made anew before the skeleton check, so nothing from the previous look lingers and
  // CharacterSkin() gives an empty skin, not null, when there is no figure.
  characterSkin = std::make_shared<engine::Skin>(std::string(kBaseSkinName));
  engine::Skeleton* skeleton = Skeleton();
  if (skeleton == nullptr) return;
  const engine::SkeletonData& data = skeleton->Data();
  for (std::size_t k = 0; k < kSkinTypeCount; ++k) {
    if (newSkinSlots[k].empty()) continue;
    std::shared_ptr<const engine::Skin> skin = data.FindSkin(CheckSpecialSkin(newSkinSlots[k], k));
    // A variant the art does not have (a saved index past the drawn ones) wears the plain item.
    if (!skin) skin = data.FindSkin(newSkinSlots[k]);
    // A name the skeleton does not have (the art changed since the look was saved) adds nothing.
    if (skin) characterSkin->AddSkin(*skin);
  }
}

void SkeletonSkinHandle::UpdateCombinedSkin() {
  engine::Skeleton* skeleton = Skeleton();
  if (skeleton == nullptr) return;
  auto combined = std::make_shared<engine::Skin>(std::string(kCombinedSkinName));
  combined->AddSkin(*characterSkin);
  // The skeleton is about to leave any repacked skin, so this handle gives up its hold on the
  // repacked page.
  runtimeAtlas.reset();
  skeleton->SetSkin(std::shared_ptr<const engine::Skin>(std::move(combined)));
  // The slots take up the attachments of the new skin here; their colours are reset too, so
  // callers have to tint again.
  skeleton->SetSlotsToSetupPose();
}

void SkeletonSkinHandle::UpdateColorSkin() {
  const SkinList* catalogue = Catalogue();
  if (catalogue == nullptr) return;
  const engine::Color* tone = catalogue->Tone(skinColor[kBody]);
  // The body always gets a tone if the catalogue has one: an index without an entry uses tone 0.
  if (tone == nullptr) tone = catalogue->Tone(0);
  if (tone != nullptr) ChangeColorOfSlots(skinSlots[kBody], *tone);
  for (std::size_t k = 1; k < kSkinTypeCount; ++k) {
    // Index 99 may still be a tint, while 100 and above are left alone: a pre-coloured variant
    // such as 101 must not be tinted on top of its own colours.
    if (skinSlots[k].empty() || skinColor[k] >= kColorNone) continue;
    const Skin* entry = catalogue->GetSkin(skinSlots[k]);
    const engine::Color* tint = catalogue->Tint(skinColor[k]);
    if (entry != nullptr && entry->isColorable && tint != nullptr) ChangeColorOfSlots(skinSlots[k], *tint);
  }
}

// Colours the skeleton's slots for which the skin has attachments, not the skin itself, so the
// shared skin data stays unchanged. A name the skeleton lacks colours nothing.
void SkeletonSkinHandle::ChangeColorOfSlots(const std::string& skin, const engine::Color& color) {
  engine::Skeleton* skeleton = Skeleton();
  if (skeleton == nullptr) return;
  std::shared_ptr<const engine::Skin> found = skeleton->Data().FindSkin(skin);
  if (!found) return;
  std::vector<std::int32_t> slots = found->SlotIndicesOfAttachments();
  CheckSpecialSlots(slots, SkinList::GetSkinType(skin));
  for (std::int32_t slot : slots) skeleton->SetSlotColor(slot, color);
}

void SkeletonSkinHandle::CheckSpecialSlots(std::vector<std::int32_t>& oldSlots, SkinType type) {
  if (type != SkinType::Eye) return;
  std::vector<std::int32_t> kept;
  // Slots 5, 6, 7, 8 are cut down to 7 and 8. A skin with three attachments keeps just the third,
  // and one with two or fewer keeps none, so the rest of the eye is never tinted.
  for (std::size_t i = kFirstTintedEyeEntry; i < kFirstTintedEyeEntry + kTintedEyeEntries && i < oldSlots.size(); ++i) {
    kept.push_back(oldSlots[i]);
  }
  oldSlots = std::move(kept);
}

void SkeletonSkinHandle::CheckOverrideLayer() {
  if (skinSlots[kShirt].empty() || skinSlots[kJacket].empty()) return;
  engine::Skeleton* skeleton = Skeleton();
  if (skeleton == nullptr) return;
  std::shared_ptr<const engine::Skin> shirt = skeleton->Data().FindSkin(skinSlots[kShirt]);
  if (!shirt) return;
  for (std::int32_t slot : shirt->SlotIndicesOfAttachments()) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= skeleton->Slots().size()) continue;
    if (skeleton->Slots()[static_cast<std::size_t>(slot)].Name().find(kBodySlotWord) != std::string::npos) continue;
    // The attachment stays in place and only its colour turns transparent, so the next assembly's
    // setup pose brings the shirt back once the jacket is off.
    skeleton->SetSlotColor(slot, kTransparent);
  }
}

// --- size ---

float SkeletonSkinHandle::TargetScale() {
  const SkinList* catalogue = Catalogue();
  if (catalogue == nullptr) return 1.0f;
  const float* size = catalogue->Size(currentSize);
  // An unknown size index uses the default size, and a catalogue without that one gives a scale of
  // 1.
  if (size == nullptr) size = catalogue->Size(kDefaultSize);
  return size == nullptr ? 1.0f : *size;
}

void SkeletonSkinHandle::SetCharacterSize(std::int32_t size) {
  currentSize = size;
  // The running routine is stopped first, otherwise two of them would pull the scale towards
  // different targets.
  sizeChangeCor.Stop();
  if (!IsActiveAndEnabled()) {
    // A figure that is not shown cannot run a routine: it takes its size at once.
    if (engine::Skeleton* skeleton = Skeleton()) skeleton->SetScale(TargetScale(), TargetScale());
    sizeChanged.Emit();
    return;
  }
  // A listener of the callback may change the size again from inside this start: its routine is
  // then the one to keep.
  const std::uint64_t generation = ++sizeGeneration_;
  engine::RoutineHandle started = Routines().Start(SizeRoutine(engine::Handle<SkeletonSkinHandle>(this)));
  // If this call took generation 1 and a listener called again during the start, that inner call
  // took 2 and stored its own routine. Here 1 no longer equals 2, so the inner handle is kept.
  if (generation == sizeGeneration_) sizeChangeCor = started;
}

// Static and given a handle, because the component may be destroyed between frames; the handle is
// resolved anew on each pass before use. The target is read once, as a new size starts a new
// routine.
engine::Routine SkeletonSkinHandle::SizeRoutine(engine::Handle<SkeletonSkinHandle> self) {
  if (!self) co_return;
  const float target = self->TargetScale();
  engine::Skeleton* first = self->Skeleton();
  // Starting from the present scale lets an interrupted change carry on without a jump. Without a
  // skeleton the routine starts at its target and finishes at once.
  float current = first == nullptr ? target : first->ScaleX();
  while (true) {
    SkeletonSkinHandle* handle = self.Get();
    if (handle == nullptr) co_return;
    engine::Skeleton* skeleton = handle->Skeleton();
    if (std::fabs(target - current) <= kSizeTolerance) {
      // The last small gap is closed exactly, so the scale does not stay slightly off the target.
      // The signal comes after it, so listeners see the final scale.
      if (skeleton != nullptr) skeleton->SetScale(target, target);
      handle->sizeChanged.Emit();
      co_return;
    }
    // Each frame closes a share of the remaining gap. At speed 5 and a frame of 0.1 s the share is
    // 0.5, so 1.0 heading for 2.0 becomes 1.5, then 1.75. The clamp keeps a long frame from
    // overshooting.
    current += (target - current) * std::clamp(handle->speedChangeSize * engine::CurrentTime().deltaTime, 0.0f, 1.0f);
    if (skeleton != nullptr) skeleton->SetScale(current, current);
    co_await engine::NextFrame();
  }
}

// --- default and random looks ---

void SkeletonSkinHandle::SetDefaultSkin() {
  currentSize = kDefaultSize;
  for (std::size_t k = 0; k < kSkinTypeCount; ++k) {
    skinSlots[k] = skinDefault[k];
    // Index 0 is a real entry, the first tone or tint; no tint would be kColorNone.
    skinColor[k] = 0;
  }
  UpdateCharacterSkin();
}

void SkeletonSkinHandle::SetRandomSkin() {
  const SkinList* catalogue = Catalogue();
  const int tones = catalogue == nullptr ? 0 : static_cast<int>(catalogue->colorBodyList.size());
  const int tints = catalogue == nullptr ? 0 : static_cast<int>(catalogue->colorList.size());
  skinColor[kBody] = engine::Random::Range(0, tones);
  for (std::size_t k = 1; k < kSkinTypeCount; ++k) skinColor[k] = engine::Random::Range(0, tints);
  // The two hair slots were drawn separately, so the back takes the front's colour to match.
  skinColor[SlotOf(SkinType::HairBack)] = skinColor[SlotOf(SkinType::HairFront)];

  struct Draw {
    SkinType type;
    bool maybeNull;
  };
  // The slots marked true may end up empty. The jacket is not drawn at all: it stays as it was
  // beside a shirt and is cleared under a jumpsuit.
  static constexpr Draw kDraws[] = {
      {SkinType::Eye, false},      {SkinType::Eyebrow, false},   {SkinType::Mouth, false}, {SkinType::Cheek, false},
      {SkinType::HairBack, false}, {SkinType::HairFront, false}, {SkinType::Hat, true},    {SkinType::ItemBack, true},
      {SkinType::Shoes, false},    {SkinType::Collar, true},
  };
  for (const Draw& d : kDraws) SetRandomSlot(d.type, d.maybeNull);

  // A jumpsuit and the shirt, jacket and skirt exclude each other, as in Equip. The slots are
  // written directly so that the figure is assembled once, at the end.
  if (CoinAboveHalf()) {
    SetRandomSlot(SkinType::Shirt, false);
    SetRandomSlot(SkinType::Skirt, false);
    skinSlots[kJumpsuit].clear();
  } else {
    SetRandomSlot(SkinType::Jumpsuit, false);
    for (std::size_t k : {kShirt, kJacket, kSkirt}) skinSlots[k].clear();
  }
  SetCharacterSize(engine::Random::Range(0, 3));
  UpdateCharacterSkin();
}

void SkeletonSkinHandle::SetRandomSlot(SkinType type, bool maybeNull) {
  const std::size_t slot = SlotOf(type);
  if (slot >= kSkinTypeCount) return;
  if (maybeNull && CoinAboveHalf()) {
    skinSlots[slot].clear();
    return;
  }
  const SkinList* catalogue = Catalogue();
  if (catalogue == nullptr) return;
  // The candidates are gathered once: drawing again and again until a free or unlocked item comes
  // up would never end for a kind that has none.
  const engine::PlainStore* plain = Plain();
  std::vector<std::shared_ptr<const Skin>> candidates = catalogue->GetListSkinOfType(type, false, false);
  // Without preferences nothing can be shown to be unlocked, so only items with no condition
  // remain.
  std::erase_if(candidates, [plain](const std::shared_ptr<const Skin>& skin) {
    return plain == nullptr ? !skin->condition.empty() : !skin->IsUnlocked(*plain);
  });
  if (candidates.empty()) return;
  skinSlots[slot] =
      candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]->skeletonSkin;
}

// --- saved looks ---

void SkeletonSkinHandle::ClampIndices() {
  const SkinList* catalogue = Catalogue();
  if (catalogue == nullptr) return;
  if (catalogue->Tone(skinColor[kBody]) == nullptr) skinColor[kBody] = 0;
  for (std::size_t k = 1; k < kSkinTypeCount; ++k) {
    const std::int32_t index = skinColor[k];
    // With 12 tints in the catalogue, 40 and -3 both become 100. An index of 105 is kept: it names
    // a variant, and the assembly falls back to the plain item if the art lacks it.
    const bool tint = index >= 0 && index < kColorNone && catalogue->Tint(index) != nullptr;
    if (!tint && index < kColorNone) skinColor[k] = kColorNone;
  }
  if (catalogue->Size(currentSize) == nullptr) currentSize = kDefaultSize;
}

void SkeletonSkinHandle::LoadSlotSkin(std::int32_t characterIndex) {
  engine::PlainStore* plain = Plain();
  // The body's skin name doubles as the mark that a look was saved. Other slots may rightly be
  // empty, so they cannot serve for this.
  if (plain == nullptr || plain->GetString(SavedSkinKey(characterIndex, kBody), "").empty()) {
    SetDefaultSkin();
    SaveCurrentSkin(characterIndex);
    return;
  }
  for (std::size_t k = 0; k < kSkinTypeCount; ++k) {
    skinSlots[k] = plain->GetString(SavedSkinKey(characterIndex, k), "");
    skinColor[k] = plain->GetInt(SavedColorKey(characterIndex, k), 0);
  }
  currentSize = plain->GetInt(SavedSizeKey(characterIndex), kDefaultSize);
  // Clamping precedes the assembly, and the corrected indices reach the preferences only with the
  // next save.
  ClampIndices();
  UpdateCharacterSkin();
}

void SkeletonSkinHandle::SaveCurrentSkin(std::int32_t characterIndex) const {
  engine::PlainStore* plain = Plain();
  if (plain == nullptr) return;
  // Empty slots are written too, otherwise an item taken off would return from an older save.
  for (std::size_t k = 0; k < kSkinTypeCount; ++k) {
    plain->SetString(SavedSkinKey(characterIndex, k), skinSlots[k]);
    plain->SetInt(SavedColorKey(characterIndex, k), skinColor[k]);
  }
  plain->SetInt(SavedSizeKey(characterIndex), currentSize);
}

void SkeletonSkinHandle::LoadNeighbourLook(const CharacterLook& look) {
  // skinDefault is left alone, so a later Equip still refills from this figure's own defaults.
  skinSlots = look.skinSlots;
  skinColor = look.skinColor;
  currentSize = look.currentSize;
  ClampIndices();
  UpdateCharacterSkin();
}

// The values are given by position and must follow the order of the fields in CharacterLook.
CharacterLook SkeletonSkinHandle::CurrentLook() const { return CharacterLook{skinSlots, skinColor, currentSize}; }

// --- repacking ---

void SkeletonSkinHandle::OptimizeSkin() {
  engine::Skeleton* skeleton = Skeleton();
  engine::Engine* e = EngineOf(*this);
  if (skeleton == nullptr || e == nullptr || skeleton->GetSkin() == nullptr) return;
  engine::Sprites& sprites = e->Module<engine::Sprites>();
  engine::RepackOptions options;
  options.skinName = std::string(kRepackedSkinName);
  // The instance id keeps the sprite names of two repacked figures apart.
  options.spritePrefix = engine::Concat("repacked/", GetInstanceID(), "/");
  auto repacked = engine::RepackSkin(*skeleton->GetSkin(), engine::SpritesPixelSource(sprites), options);
  // On failure the figure goes on wearing its present skin, as nothing has been changed yet.
  if (!repacked) {
    engine::LogLine() << "SKINS: " << repacked.error();
    return;
  }
  runtimeAtlas = engine::AddRepackedSprites(sprites, *repacked);
  skeleton->SetSkin(std::shared_ptr<const engine::Skin>(repacked->skin));
  skeleton->SetSlotsToSetupPose();
  // The setup pose also undid what the animation had set on the slots, so the tracks are applied
  // again at once, before the colours go on.
  if (state_ != nullptr) state_->Apply(*skeleton);
  // The setup pose cleared the tints and the jacket's cover: the same look, from one page.
  UpdateColorSkin();
  CheckOverrideLayer();
}
