#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/characters/CharacterBase.h"
#include "game/creator/RosterKeys.h"

namespace engine {
class Engine;
class Node;
class PagedScrollView;
class SkeletonGraphic;
}  // namespace engine

class MultiCharacterSelection;
class SkinCustom_View;

// One roster panel: its character waving, or the create or gift button of an empty slot.
class CharacterButton : public engine::Component {
 public:
  void CustomThisCharacter();
  void UnlockCharacter();
  void CallAnimWaveHand();
  // Grows the panel when it is the chosen one, shrinks it a little when not.
  void SetHighlight(bool chosen, float wait);

  engine::Handle<CharacterBase> character;
  engine::Handle<engine::SkeletonGraphic> skeletonAnimation;
  engine::Handle<engine::Node> figureHolder;
  engine::Handle<engine::Node> emptyOverlay;
  engine::Handle<engine::Node> createButton;
  engine::Handle<engine::Node> unlockButton;
  engine::Handle<engine::Node> firstMarker;
  engine::Handle<MultiCharacterSelection> roster;
  std::int32_t panelIndex = 0;
  std::int32_t id = 0;

 private:
  static engine::Routine Wave(engine::Handle<CharacterButton> self);
  static engine::Routine Grow(engine::Handle<CharacterButton> self, float target, float wait);
  engine::RoutineHandle waving_;
  engine::RoutineHandle growing_;
};

// The roster screen: one panel per slot in a paged row; the chosen panel opens the creator.
class MultiCharacterSelection : public engine::Component {
 public:
  static MultiCharacterSelection* OpenIn(const engine::Engine& engine);

  static constexpr const char* kFigureTemplate = "characters/CharacterFigureUI";

  // --- made by the scene ---
  engine::Handle<engine::PagedScrollView> scrollSnap;
  engine::Handle<engine::Node> deleteButton;
  engine::Handle<engine::Node> deleteConfirm;  // the "really?" panel
  engine::Handle<SkinCustom_View> creator;
  std::int32_t numberOfCharacterFree = 5;
  std::function<void()> clickSound;
  std::function<void(std::string_view)> track;  // analytics, "[ver]" filled in by the receiver
  std::function<void()> passGateShopBack;       // the transition gate on opening the creator

  // --- run-time state ---
  RosterLayout layout;
  std::int32_t currentSelect = 0;
  std::int32_t currentIDSelect = 0;
  bool isJustDelete = false;
  std::vector<engine::Handle<CharacterButton>> panels;

  // Runs whenever the roster is shown, and after a gift or a delete.
  void Refresh();
  void SetUpCharacterToSelect();
  void ScrollToCharacter(std::int32_t index);
  void CheckDeleteButton(float timewait = 0.0f);
  std::int32_t SelectedPanel() const;
  std::int32_t GetIndexFromID(std::int32_t id) const { return layout.GetIndexFromID(id); }

  // The delete button asks first; only the confirm panel's own button deletes.
  void AskDelete();
  void CancelDelete();
  void DeleleCharacter();  // given: DeleleCharacter
  // The creator on a slot: it is created from now on, and its default look saved.
  void ChangeToCustomSceneWithThisCharacter(std::int32_t id);
  // Back from the creator: the roster again, on that character.
  void ReturnFromCreator(std::int32_t id);
  void PlayClick() const;
  void Track(std::string_view event) const;

  // Fires after every refresh; tests and the benchmark wait on it.
  engine::Signal<> refreshed;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  CharacterButton* MakePanel(std::int32_t index);
  engine::ScopedConnection pageConnection_;
  static engine::Routine ArmConfirm(engine::Handle<MultiCharacterSelection> self);
};
