/*
 * Runs the roster screen, where each panel stands for a character slot to customise, create,
 * unlock or delete. Refresh reads the layout from the plain store, and SetUpCharacterToSelect
 * rebuilds the panels from it and scrolls to the wanted one; page changes then update highlight
 * and delete button through CheckDeleteButton. Creating, deleting and unlocking write to the store
 * before anything is rebuilt or handed to the creator, so panels can be thrown away at any time.
 * Routines and listeners therefore hold handles and test them again after each wait.
 */
#include "game/creator/MultiCharacterSelection.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "game/creator/CreatorRewards.h"
#include "game/creator/CreatorWidgets.h"
#include "game/creator/RoomCast.h"
#include "game/creator/SkinCustom_View.h"

namespace {

// Seconds the chosen panel waits before it grows. CheckDeleteButton gives the other panels no
// wait, so they shrink at once.
constexpr float kHighlightDelay = 0.25f;
constexpr float kChosenScale = 1.0f;
constexpr float kOtherScale = 0.8f;
// The confirm button wakes only after this long, so a second tap on the spot of the delete
// button, or a quick double tap, does not delete.
constexpr float kConfirmArmSeconds = 0.6f;

// Null when the component has no node or scene, or when the preferences are missing or not open.
// Callers have to test the result before they read or write.
engine::PlainStore* PlainOf(const engine::Component& c) {
  if (c.GetNode() == nullptr || c.node().GetScene() == nullptr) return nullptr;
  auto* prefs = c.node().GetScene()->GetEngine().FindModule<engine::Preferences>();
  return prefs != nullptr && prefs->IsOpen() ? &prefs->Plain() : nullptr;
}

void SetShown(const engine::Handle<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}

}  // namespace

// --- one panel ---

void CharacterButton::CustomThisCharacter() {
  MultiCharacterSelection* r = roster.Get();
  if (r == nullptr) return;
  r->PlayClick();
  // A tap on a panel at the side only brings it to the middle; it takes another tap, once it is
  // selected, to open the creator.
  if (r->SelectedPanel() != panelIndex) {
    r->ScrollToCharacter(panelIndex);
    return;
  }
  r->ChangeToCustomSceneWithThisCharacter(id);
  if (r->passGateShopBack) r->passGateShopBack();
  r->Track("dress_[ver]_add_new_" + std::to_string(id));
}

void CharacterButton::UnlockCharacter() {
  MultiCharacterSelection* r = roster.Get();
  if (r == nullptr) return;
  r->PlayClick();
  r->Track("dress_[ver]_add_new_rw_" + std::to_string(id));
  // Copied out because the callback below may run after this panel has been destroyed.
  const std::int32_t askedBy = id;
  engine::Engine* eng = &node().GetScene()->GetEngine();
  engine::PlainStore* plain = PlainOf(*this);
  if (plain == nullptr) return;
  // The slot a gift opens is the next one, whatever panel was tapped, fixed now. Nothing of this
  // panel is kept: the roster may have been rebuilt (or left) before the gift is earned.
  const std::int32_t slot = NextSlotToOpen(*plain);
  // With no reward flow set, Ask runs the callback before it returns, and its Refresh hides and
  // destroys the very panel this method runs on. Code that uses the panel must therefore not
  // follow this call.
  CreatorRewards::Of(*eng).Ask(CreatorRewards::Kind::UnlockSlot, roster_keys::UnlockSlotKey(slot),
                               [eng, askedBy, slot] {
                                 // Looked up afresh, since the preferences may have been closed
                                 // between asking for the gift and earning it.
                                 auto* prefs = eng->FindModule<engine::Preferences>();
                                 if (prefs == nullptr || !prefs->IsOpen()) return;
                                 UnlockSlot(prefs->Plain(), slot);
                                 // The slot is already unlocked in the store at this point, so a
                                 // player who has left the roster keeps the gift; only the redraw
                                 // needs an open roster.
                                 if (MultiCharacterSelection* live = MultiCharacterSelection::OpenIn(*eng)) {
                                   // The index is asked for before Refresh replaces the layout,
                                   // and it takes effect only together with isJustDelete, which
                                   // makes the rebuild use a position instead of an id.
                                   live->currentSelect = live->GetIndexFromID(askedBy);
                                   live->isJustDelete = true;  // back to the same panel position
                                   live->Refresh();
                                   live->Track("dress_[ver]_add_new_rw_complete" + std::to_string(askedBy));
                                 }
                               });
}

void CharacterButton::CallAnimWaveHand() {
  engine::SkeletonGraphic* figure = skeletonAnimation.Get();
  if (figure == nullptr || !figure->node().ActiveInHierarchy() || !IsActiveAndEnabled()) return;
  // A wave still under way has to be stopped, or its return to "idle" would cut the new wave
  // short.
  waving_.Stop();
  waving_ = Routines().Start(Wave(engine::Handle<CharacterButton>(this)));
}

engine::Routine CharacterButton::Wave(engine::Handle<CharacterButton> self) {
  co_await engine::WaitSeconds(0.3);
  // Fetched again after each wait instead of being kept, because the panel or its figure may be
  // gone by then.
  engine::SkeletonGraphic* figure = self.IsValid() ? self->skeletonAnimation.Get() : nullptr;
  if (figure == nullptr || !figure->HasData()) co_return;
  if (figure->Skeleton().Data().FindAnimation("wave_hand") != nullptr)
    figure->State().SetAnimation(0, "wave_hand", false);
  // The wave gets a fixed 0.95 seconds whatever the length of its animation, so "idle" comes back
  // about 1.25 seconds after the call. A skeleton without "wave_hand" takes the same path and just
  // restarts "idle".
  co_await engine::WaitSeconds(0.95);
  figure = self.IsValid() ? self->skeletonAnimation.Get() : nullptr;
  if (figure != nullptr && figure->HasData()) figure->State().SetAnimation(0, "idle", true);
}

void CharacterButton::SetHighlight(bool chosen, float wait) {
  // Stopped first so that two routines never pull the scale towards different targets.
  growing_.Stop();
  if (!IsActiveAndEnabled() || !node().ActiveInHierarchy()) {
    // Not on screen yet (the roster is being built): the panel simply starts at its size.
    node().SetLocalScale(glm::vec3(chosen ? kChosenScale : kOtherScale));
    return;
  }
  growing_ = Routines().Start(Grow(engine::Handle<CharacterButton>(this), chosen ? kChosenScale : kOtherScale, wait));
}

engine::Routine CharacterButton::Grow(engine::Handle<CharacterButton> self, float target, float wait) {
  if (wait > 0.0f) co_await engine::WaitSeconds(wait);
  while (self.IsValid()) {
    // Starting from the present scale lets an interrupted change carry on without a jump. At 1.5
    // per second, going from 0.8 to 1.0 takes about 0.13 seconds.
    const float size = self->node().LocalScale().x;
    const float step = engine::CurrentTime().deltaTime * 1.5f;
    // The last step is cut to land exactly on the target. Without that the equality test below
    // might not succeed, and the size would swing around the target.
    const float next = size < target ? std::min(target, size + step) : std::max(target, size - step);
    self->node().SetLocalScale(glm::vec3(next));
    if (next == target) break;
    co_await engine::NextFrame();
  }
}

// --- the roster ---

MultiCharacterSelection* MultiCharacterSelection::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<MultiCharacterSelection>::OpenIn(engine);
}

void MultiCharacterSelection::Awake() {
  // A second roster that cannot claim the singleton removes itself and leaves the first one in
  // place.
  if (!engine::SceneSingleton<MultiCharacterSelection>::Claim(*this)) engine::Destroy(this);
}

void MultiCharacterSelection::OnDestroy() {
  // A rejected duplicate passes through here too, and without this test its end would release the
  // claim of the roster that is still running.
  if (engine::SceneSingleton<MultiCharacterSelection>::IsHeldBy(*this)) {
    engine::SceneSingleton<MultiCharacterSelection>::Release(*this);
  }
}

// Each time the roster is shown it is rebuilt from the store; ReturnFromCreator relies on this.
void MultiCharacterSelection::OnEnable() { Refresh(); }

void MultiCharacterSelection::PlayClick() const {
  if (clickSound) clickSound();
}

void MultiCharacterSelection::Track(std::string_view event) const {
  if (track) track(event);
}

std::int32_t MultiCharacterSelection::SelectedPanel() const {
  const engine::PagedScrollView* view = scrollSnap.Get();
  return view == nullptr ? 0 : view->CurrentPage();
}

// The layout comes first because the panel setup reads it, and the signal comes last so that
// listeners find the new panels. Without an open store the old panels stay and no signal is sent.
void MultiCharacterSelection::Refresh() {
  engine::PlainStore* plain = PlainOf(*this);
  if (plain == nullptr) return;
  layout = RefreshRoster(*plain, numberOfCharacterFree);
  SetUpCharacterToSelect();
  refreshed.Emit();
}

CharacterButton* MultiCharacterSelection::MakePanel(std::int32_t index) {
  using namespace creator_ui;
  engine::PagedScrollView* view = scrollSnap.Get();
  engine::Node* content = view == nullptr || view->Content() == nullptr ? nullptr : &view->Content()->node();
  if (content == nullptr) return nullptr;
  engine::Node* panel = content->CreateChild("Panel" + std::to_string(index));
  engine::RectTransform::Ensure(*panel).SetSizeDelta({360.0f, 470.0f});
  engine::RectTransform::Ensure(*panel).SetPivot({0.5f, 0.5f});
  // Transparent: the whole panel takes the touch.
  AddImage(*panel, "", engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
  engine::Node* frame = AddFullScreen(*panel, "Frame");
  // This and the other images inside the panel refuse raycasts, so a tap anywhere reaches the
  // panel's own transparent image and its click handler.
  AddPanel(*frame, kCream)->SetRaycastTarget(false);
  engine::Node* floor = AddElement(*frame, "Floor", {0.5f, 0.0f}, {0.0f, 60.0f}, {300.0f, 40.0f});
  AddPanel(*floor, kPlumLight)->SetRaycastTarget(false);
  engine::Node* marker = AddElement(*frame, "FirstMarker", {0.5f, 1.0f}, {0.0f, -4.0f}, {96.0f, 64.0f});
  AddImage(*marker, "Badge", kWhite)->SetRaycastTarget(false);
  // The frame's second child is the first-panel marker.
  marker->SetSiblingIndex(1);

  engine::Node* holder = AddFullScreen(*panel, "Figure");
  engine::Node* overlay = AddFullScreen(*panel, "Empty");
  engine::Node* create = AddElement(*overlay, "Create", {0.5f, 0.5f}, {0.0f, 10.0f}, {150.0f, 150.0f});
  AddImage(*create, "ButtonRoundGreen", kWhite)->SetRaycastTarget(false);
  AddImage(*AddElement(*create, "Icon", {0.5f, 0.5f}, {0.0f, 6.0f}, {84.0f, 84.0f}), "IconPlus", kWhite)
      ->SetRaycastTarget(false);
  // Shares its place with "Create"; the setup shows at most one of the two.
  engine::Node* unlock = AddElement(*overlay, "Unlock", {0.5f, 0.5f}, {0.0f, 10.0f}, {150.0f, 150.0f});
  AddImage(*unlock, "ButtonRound", kWhite)->SetRaycastTarget(false);
  AddImage(*AddElement(*unlock, "Icon", {0.5f, 0.5f}, {0.0f, 4.0f}, {96.0f, 96.0f}), "IconGift", kWhite)
      ->SetRaycastTarget(false);
  AddElement(*overlay, "Spare", {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f})->SetActive(false);

  auto* button = panel->AddComponent<CharacterButton>();
  button->figureHolder = engine::Handle<engine::Node>(holder);
  button->emptyOverlay = engine::Handle<engine::Node>(overlay);
  button->createButton = engine::Handle<engine::Node>(create);
  button->unlockButton = engine::Handle<engine::Node>(unlock);
  button->firstMarker = engine::Handle<engine::Node>(marker);
  button->roster = engine::Handle<MultiCharacterSelection>(this);
  button->panelIndex = index;
  // The click handler keeps a handle, not the pointer, and does nothing once the panel is gone.
  engine::Handle<CharacterButton> handle(button);
  AddClick(*panel, [handle] {
    CharacterButton* b = handle.Get();
    if (b == nullptr) return;
    const engine::Node* gift = b->unlockButton.Get();
    // Only a gift on the selected panel starts the unlock. A gift at the side goes to
    // CustomThisCharacter, which merely scrolls to it, so no reward is asked for by a tap meant
    // for scrolling.
    if (gift != nullptr && gift->ActiveInHierarchy() && b->roster.IsValid() &&
        b->roster->SelectedPanel() == b->panelIndex) {
      b->UnlockCharacter();
    } else {
      b->CustomThisCharacter();
    }
  });
  // Starts at the small size; CheckDeleteButton later enlarges the selected panel.
  panel->SetLocalScale(glm::vec3(kOtherScale));
  return button;
}

void MultiCharacterSelection::SetUpCharacterToSelect() {
  engine::PagedScrollView* view = scrollSnap.Get();
  engine::Node* content = view == nullptr || view->Content() == nullptr ? nullptr : &view->Content()->node();
  if (content == nullptr) return;
  for (const auto& child : content->Children()) {
    // Hidden as well as destroyed, so an old panel is not seen beside the new ones.
    child->SetActive(false);
    engine::Destroy(child.get());
  }
  panels.clear();
  engine::PlainStore* plain = PlainOf(*this);
  engine::Scene* scene = node().GetScene();
  // Needs at least panelCount ids in listId, since the index is not checked here. A panel's
  // position and its character id are separate things: panelIndex is for scrolling, id for the
  // store.
  for (std::int32_t i = 0; i < layout.panelCount; ++i) {
    CharacterButton* panel = MakePanel(i);
    if (panel == nullptr) break;
    panels.emplace_back(panel);
    const std::int32_t id = layout.listId[static_cast<std::size_t>(i)];
    panel->id = id;
    SetShown(panel->firstMarker, i == 0);
    const bool created = plain != nullptr && roster_keys::IsCreated(*plain, id);
    if (created && scene != nullptr) {
      // Only created characters get a figure: the empty slots would cost thirty skeletons.
      auto made = scene->GetEngine().Scenes().InstantiateNow(kFigureTemplate, *scene, panel->figureHolder.Get());
      if (made.ok()) {
        engine::Node* figure = *made;
        engine::RectTransform::Ensure(*figure).PlaceAt({0.5f, 0.0f}, {0.0f, 70.0f}, {200.0f, 330.0f});
        engine::RectTransform::Ensure(*figure).SetPivot({0.5f, 0.0f});
        // Either component may be missing from the figure, which leaves an empty handle that the
        // later steps test for.
        panel->character = engine::Handle<CharacterBase>(figure->GetComponent<CharacterBase>());
        panel->skeletonAnimation =
            engine::Handle<engine::SkeletonGraphic>(figure->GetComponent<engine::SkeletonGraphic>());
        if (CharacterBase* base = panel->character.Get()) DressFigure(*base, id);
      } else {
        engine::LogLine() << "Roster: no figure (" << made.error() << ")";
      }
    }
    SetShown(panel->emptyOverlay, !created);
    // With 4 slots unlocked, an empty panel 3 offers "Create" and an empty panel 4 the gift. A
    // created character shows neither, even at a position beyond the unlocked count.
    SetShown(panel->createButton, !created && i < layout.numberOfCharacterUnlocked);
    SetShown(panel->unlockButton, !created && i >= layout.numberOfCharacterUnlocked);
  }
  // After a delete or an unlock the view stays at the same position, cut to the panels that exist:
  // currentSelect 5 with 5 panels gives 4. Otherwise it follows the character id. The inner max
  // keeps the upper bound from falling below 0, which std::clamp does not allow.
  const std::int32_t target =
      isJustDelete ? std::clamp(currentSelect, 0, std::max(0, layout.panelCount - 1)) : GetIndexFromID(currentIDSelect);
  // Cleared after one use, so the next rebuild follows the id again.
  isJustDelete = false;
  // Panels are rebuilt many times but the scroll view stays, so the listener is added only while
  // none is connected; otherwise each rebuild would add another.
  if (view != nullptr && !pageConnection_.Connected()) {
    engine::Handle<MultiCharacterSelection> self(this);
    pageConnection_ = view->AddPageChangedListener([self](int /*page*/) {
      if (MultiCharacterSelection* r = self.Get()) r->CheckDeleteButton(kHighlightDelay);
    });
  }
  ScrollToCharacter(target);
}

void MultiCharacterSelection::ScrollToCharacter(std::int32_t index) {
  engine::PagedScrollView* view = scrollSnap.Get();
  // The empty test also protects the clamp below, whose upper bound would be -1 without panels.
  if (view == nullptr || panels.empty()) return;
  const std::int32_t page = std::clamp(index, 0, static_cast<std::int32_t>(panels.size()) - 1);
  view->GoToPage(page, true);
  if (CharacterButton* panel = panels[static_cast<std::size_t>(page)].Get()) panel->CallAnimWaveHand();
  // Called directly, so highlight and delete button are brought up to date even when the view was
  // already on this page.
  CheckDeleteButton(kHighlightDelay);
}

void MultiCharacterSelection::CheckDeleteButton(float timewait) {
  const std::int32_t selected = SelectedPanel();
  engine::PlainStore* plain = PlainOf(*this);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    CharacterButton* panel = panels[i].Get();
    if (panel == nullptr) continue;
    const bool chosen = static_cast<std::int32_t>(i) == selected;
    panel->SetHighlight(chosen, chosen ? timewait : 0.0f);
    if (!chosen) continue;
    // An empty slot has nothing to delete, so the button shows only for a created character.
    SetShown(deleteButton, plain != nullptr && roster_keys::IsCreated(*plain, panel->id));
    panel->CallAnimWaveHand();
  }
  // An open question must not survive a change of panel, because DeleleCharacter acts on whichever
  // panel is selected when it is confirmed.
  CancelDelete();
}

void MultiCharacterSelection::AskDelete() {
  engine::Node* confirm = deleteConfirm.Get();
  if (confirm == nullptr) return;
  confirm->SetActive(true);
  PlayClick();
  Routines().Start(ArmConfirm(engine::Handle<MultiCharacterSelection>(this)));
}

engine::Routine MultiCharacterSelection::ArmConfirm(engine::Handle<MultiCharacterSelection> self) {
  // Looks everything up on each call, since the roster or the dialog may disappear during the wait
  // between switching the button off and on.
  const auto arm = [&](bool on) {
    engine::Node* confirm = self.IsValid() ? self->deleteConfirm.Get() : nullptr;
    if (confirm == nullptr) return;
    if (auto* yes = confirm->FindInDescendants("Yes")) {
      if (auto* button = yes->GetComponent<engine::Button>()) button->SetInteractable(on);
    }
  };
  arm(false);
  co_await engine::WaitSeconds(kConfirmArmSeconds);
  arm(true);
}

void MultiCharacterSelection::CancelDelete() { SetShown(deleteConfirm, false); }

void MultiCharacterSelection::DeleleCharacter() {
  CancelDelete();
  const std::int32_t selected = SelectedPanel();
  if (selected < 0 || selected >= static_cast<std::int32_t>(panels.size())) return;
  CharacterButton* panel = panels[static_cast<std::size_t>(selected)].Get();
  engine::PlainStore* plain = PlainOf(*this);
  if (panel == nullptr || plain == nullptr) return;
  const std::int32_t id = panel->id;
  // Checked against the store again, so confirming on an empty slot changes nothing.
  if (!roster_keys::IsCreated(*plain, id)) return;
  plain->SetInt(roster_keys::CreatedKey(id), 0);
  room_cast::ClearData(node().GetScene()->GetEngine(), id);
  roster_keys::AddIndexToOrderListCharacter(*plain, id, false);
  // Keeps the view at the deleted panel's position instead of following currentIDSelect.
  isJustDelete = true;
  currentSelect = selected;
  // The slot keeps the default look, so a new character made there starts fresh.
  if (CharacterBase* figure = panel->character.Get(); figure != nullptr && figure->skinHandle != nullptr) {
    figure->skinHandle->SetDefaultSkin();
    figure->SaveCharacter();
  }
  (void)plain->Save();
  PlayClick();
  Track("dress_[ver]_delete");
  // Comes last: it rebuilds from the store, which must already hold the deletion, and it destroys
  // the panel and figure used above.
  Refresh();
}

void MultiCharacterSelection::ChangeToCustomSceneWithThisCharacter(std::int32_t id) {
  engine::PlainStore* plain = PlainOf(*this);
  SkinCustom_View* view = creator.Get();
  // Both are tested before the first write, so without a creator to open, the slot is not marked
  // as created.
  if (plain == nullptr || view == nullptr) return;
  // The slot counts as created from here on, before a look has been chosen. For an existing
  // character this writes the same value again.
  plain->SetInt(roster_keys::CreatedKey(id), 1);
  roster_keys::AddIndexToOrderListCharacter(*plain, id, true);
  (void)plain->Save();
  // Remembered so that the next rebuild scrolls back to this character.
  currentIDSelect = id;
  CancelDelete();
  node().SetActive(false);
  if (engine::CanvasGroup* group = view->canvasGroup.Get()) {
    group->SetAlpha(1.0f);
    group->SetBlocksRaycasts(true);
    group->SetInteractable(true);
  }
  SetShown(view->previewParent, true);
  if (CharacterBase* preview = view->Preview()) DressFigure(*preview, id);  // saves a new slot's default look
  view->Open();
}

void MultiCharacterSelection::ReturnFromCreator(std::int32_t id) {
  // Set before the node is activated, because activation runs OnEnable and its Refresh reads this
  // id to choose the panel.
  currentIDSelect = id;
  node().SetActive(true);  // refreshes
}
