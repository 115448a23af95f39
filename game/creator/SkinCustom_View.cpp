/*
 * Runs the dressing screen: tabs choose a kind of item, a grid shows one button per entry, and a
 * tap changes the preview character. Each tab switch stops the running Rebuild and starts a new
 * one, which pops the old buttons out, then lays out and fills the grid. A tap follows one path:
 * change the look through SkinCustom, refresh the highlight from that look, save it, then let the
 * preview react. currentType and showingSizes are shared by the grid, the swatches and the
 * highlight checks, so they are set before a rebuild starts.
 */
#include "game/creator/SkinCustom_View.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "game/creator/CreatorWidgets.h"
#include "game/creator/MultiCharacterSelection.h"
#include "game/creator/SkinCustom.h"

namespace {

// The grid's pop-out before it is rebuilt, and the snap to the worn item after it.
constexpr float kPopOutSeconds = 0.25f;
constexpr float kSnapDelay = 0.35f;
// Tab positions of the sub-bars.
constexpr std::size_t kTabSize = 0;
// These are child positions under typeBtnContent, so reordering the tabs there means changing
// these numbers too.
constexpr std::size_t kTabHair = 6;
constexpr std::size_t kTabShirt = 9;
// Grid padding at the top: room for a sub-bar over the grid, or not.
constexpr float kPadWithBar = 180.0f;
constexpr float kPadPlain = 30.0f;

engine::Engine* EngineOf(const engine::Component& c) {
  if (c.GetNode() == nullptr || c.node().GetScene() == nullptr) return nullptr;
  return &c.node().GetScene()->GetEngine();
}

// Null when any link on the way is absent or preferences are not open. IsUnlocked takes that as
// locked.
engine::PlainStore* PlainOf(const engine::Component& c) {
  engine::Engine* e = EngineOf(c);
  auto* prefs = e == nullptr ? nullptr : e->FindModule<engine::Preferences>();
  return prefs != nullptr && prefs->IsOpen() ? &prefs->Plain() : nullptr;
}

void SetShown(const engine::Handle<engine::Node>& node, bool shown) {
  if (engine::Node* n = node.Get()) n->SetActive(shown);
}

}  // namespace

// --- item buttons ---

std::int32_t ButtonSkinEquip::Index() const {
  // Reads the leading number of the name: "3" gives 3, while a name that starts with a letter, or
  // an empty one, gives -1. Tones and sizes use such numbers as their names.
  std::int32_t value = -1;
  const auto [ptr, ec] = std::from_chars(thisSkin.data(), thisSkin.data() + thisSkin.size(), value);
  return ec == std::errc() ? value : -1;
}

bool ButtonSkinEquip::IsUnlocked() const {
  // No condition means free for everyone, and the store is not even asked. With a condition but no
  // open store the item counts as locked.
  if (thisCondtion.empty()) return true;
  const engine::PlainStore* plain = PlainOf(*this);
  Skin item;
  item.skeletonSkin = thisSkin;
  item.condition = thisCondtion;
  return plain != nullptr && item.IsUnlocked(*plain);
}

void ButtonSkinEquip::UpdateButtonStatus() { SetShown(adsIcon, !IsUnlocked()); }

void ButtonSkinEquip::SetUpButton(const std::string& skinName, const std::string& icon, bool isColorable,
                                  const std::string& condition) {
  // Name and condition must be in place before UpdateButtonStatus, which reads both to decide on
  // the gift icon. The take-off button starts hidden and is shown by the highlight check.
  thisSkin = skinName;
  thisCondtion = condition;
  if (engine::UiImage* image = thisIcon.Get()) image->SetSprite(engine::AssetRef{icon});
  SetShown(painterIcon, isColorable);
  SetShown(unEquipButton, false);
  UpdateButtonStatus();
}

void ButtonSkinEquip::EquipSkin() {
  SkinCustom_View* v = view.Get();
  if (v == nullptr || v->Preview() == nullptr) return;
  // A locked item is not put on. The tap asks for the gift, plays the click and stops here, so the
  // look is neither changed nor saved.
  if (!IsUnlocked()) {
    engine::Engine* eng = EngineOf(*this);
    SkinCustom* service = eng == nullptr ? nullptr : SkinCustom::OpenIn(*eng);
    if (service == nullptr) return;
    engine::Handle<ButtonSkinEquip> self(this);
    // The button may be gone by the time the gift is earned (the grid is rebuilt on every tab):
    // the key is written regardless, and a button still shown equips its item.
    service->UnlockSkin(thisSkin, thisCondtion, [self] {
      // The unlock key is written before this runs, so the second EquipSkin passes the lock check
      // and goes on to put the item on.
      if (ButtonSkinEquip* b = self.Get()) {
        b->UpdateButtonStatus();
        b->EquipSkin();
      }
    });
    v->PlayClick();
    return;
  }
  SkinCustom::SetSkin(*v->Preview(), thisSkin);
  // The highlight is read from the look, so it has to follow SetSkin. No snap is asked for: the
  // item was just tapped and is in view.
  v->CheckCurrentEquipButtonHighlight(false);
  v->CommitLook();
  v->PreviewReact(false);
  v->PlayClick();
}

void ButtonSkinEquip::UnEquip() {
  SkinCustom_View* v = view.Get();
  if (v == nullptr || v->Preview() == nullptr) return;
  // After this the slot is empty, so the highlight check matches no button and the take-off button
  // disappears with it.
  SkinCustom::UnsetSkin(*v->Preview(), thisSkin);
  v->CheckCurrentEquipButtonHighlight(false);
  v->CommitLook();
  v->PlayClick();
}

void ButtonBodyColor::SetUpButton(const std::string& skinName, const std::string& /*icon*/, bool /*isColorable*/,
                                  const std::string& /*condition*/) {
  thisSkin = skinName;
  // An empty condition keeps IsUnlocked true, so tones never show a gift or ask for one.
  thisCondtion.clear();
  SkinCustom* service = EngineOf(*this) == nullptr ? nullptr : SkinCustom::OpenIn(*EngineOf(*this));
  const SkinList* list = service == nullptr ? nullptr : service->Catalogue();
  // The name is the tone's index as text, so "2" asks for tone 2. If no tone comes back, the
  // swatch keeps the colour it was made with.
  const engine::Color* tone = list == nullptr ? nullptr : list->Tone(Index());
  if (engine::UiImage* image = thisIcon.Get(); image != nullptr && tone != nullptr) image->SetColor(*tone);
  SetShown(painterIcon, false);
  SetShown(unEquipButton, false);
  SetShown(adsIcon, false);
}

void ButtonBodyColor::EquipSkin() {
  SkinCustom_View* v = view.Get();
  if (v == nullptr || v->Preview() == nullptr) return;
  // The body tone is stored as the colour of the Skin slot, which is where the highlight check
  // reads it back.
  SkinCustom::SetSkinColor(*v->Preview(), Index(), SkinType::Skin);
  v->CheckCurrentEquipButtonHighlight(false);
  v->CommitLook();
  v->PreviewReact(false);
  v->PlayClick();
}

void ButtonChangeBodySize::SetUpButton(const std::string& skinName, const std::string& icon, bool /*isColorable*/,
                                       const std::string& /*condition*/) {
  thisSkin = skinName;
  thisCondtion.clear();
  // Size 0 is drawn at 0.7, size 1 at 0.85 and size 2 at 1.0. A name that is no number gives -1,
  // which is raised to 0 and so drawn at 0.7.
  if (engine::UiImage* image = thisIcon.Get()) {
    image->SetSprite(engine::AssetRef{icon});
    // One figure picture, drawn smaller or bigger per size.
    image->node().SetLocalScale(glm::vec3(0.7f + 0.15f * static_cast<float>(std::max(0, Index()))));
  }
  SetShown(painterIcon, false);
  SetShown(unEquipButton, false);
  SetShown(adsIcon, false);
}

void ButtonChangeBodySize::EquipSkin() {
  SkinCustom_View* v = view.Get();
  if (v == nullptr || v->Preview() == nullptr) return;
  SkinCustom::SetSize(*v->Preview(), Index());
  // Size is kept apart from the item slots, so it has its own highlight check. The general one
  // would compare these buttons with the worn eyes, since currentType is Eye here.
  v->BodySizeHighLightCheck();
  v->CommitLook();
  v->PreviewReact(false);
  v->PlayClick();
}

void ButtonTypeSelect::Start() {
  engine::Button* button = myBtn.Get();
  if (button == nullptr) return;
  // The listener holds a handle, so a press after the tab or the screen is gone does nothing.
  engine::Handle<ButtonTypeSelect> self(this);
  button
      ->AddClickListener([self] {
        ButtonTypeSelect* tab = self.Get();
        SkinCustom_View* v = tab == nullptr ? nullptr : tab->view.Get();
        if (v == nullptr) return;
        v->ShowAllItemOfType(tab->skinTypeChoose);
        v->SetPointer(tab->node());
      })
      .Release();
}

// --- layout and scrolling ---

void ContentSizeControl::SetSizeContent(SkinType skinType) {
  // The first set that lists the type is used. If none does, the grid keeps the layout of the tab
  // before.
  for (std::size_t i = 0; i < contentSizeSets.size(); ++i) {
    const auto& types = contentSizeSets[i].types;
    if (std::find(types.begin(), types.end(), skinType) != types.end()) {
      SetSize(i);
      return;
    }
  }
}

void ContentSizeControl::SetSize(std::size_t index) {
  engine::GridLayout* layout = grid.Get();
  // An index past the end is ignored, so a short list of sets cannot be read out of bounds.
  if (layout == nullptr || index >= contentSizeSets.size()) return;
  const ContentSizeSet& set = contentSizeSets[index];
  layout->SetCellSize(set.cellSize);
  layout->SetSpacing(set.spacing);
  layout->SetColumns(set.constraintCount);
}

void ScrollViewUIBase::SnapToVertical(engine::Handle<engine::Node> snapTarget, float time) {
  target = snapTarget;
  // A snap still waiting is dropped, so after several quick calls only the last target is scrolled
  // to.
  Routines().StopAll();
  Routines().Start(Snap(engine::Handle<ScrollViewUIBase>(this), time));
}

void ScrollViewUIBase::SnapNow() {
  engine::ScrollView* view = scrollRect.Get();
  engine::Node* content = contentPanel.Get();
  engine::Node* shown = target.Get();
  if (view == nullptr || content == nullptr || shown == nullptr) return;
  engine::RectTransform& window = engine::RectTransform::Ensure(view->node());
  // Both in the window's own units, so a scaled canvas does not matter.
  const glm::vec2 contentTop = window.ScreenToLocal({engine::RectTransform::Ensure(*content).ScreenRect().Center().x,
                                                     engine::RectTransform::Ensure(*content).ScreenRect().min.y});
  // Top of the content and centre of the target move together when the list scrolls, so their
  // distance is the same wherever the list stands now.
  const glm::vec2 targetCentre = window.ScreenToLocal(engine::RectTransform::Ensure(*shown).ScreenRect().Center());
  // With offsetScroll at 200, a target 500 below the top scrolls to 300. One only 100 below would
  // give -100 and is held at 0, so the list never goes above its start.
  const float below = std::abs(targetCentre.y - contentTop.y);
  // Stops a fling that is still running, which would carry the list on past the new position.
  view->StopMovement();
  view->SetContentPosition({0.0f, std::max(0.0f, below - offsetScroll)});
}

engine::Routine ScrollViewUIBase::Snap(engine::Handle<ScrollViewUIBase> self, float time) {
  // Positions are measured after the wait, not when the snap was asked for. The view can go away
  // in that time, hence the handle and the check below.
  co_await engine::WaitSeconds(time);
  if (self.IsValid()) self->SnapNow();
}

// --- the screen ---

SkinCustom_View* SkinCustom_View::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<SkinCustom_View>::OpenIn(engine);
}

void SkinCustom_View::Awake() {
  if (!engine::SceneSingleton<SkinCustom_View>::Claim(*this)) engine::Destroy(this);
}

void SkinCustom_View::OnDestroy() {
  if (engine::SceneSingleton<SkinCustom_View>::IsHeldBy(*this)) engine::SceneSingleton<SkinCustom_View>::Release(*this);
}

void SkinCustom_View::CommitLook() const {
  // Each change is kept at once: a look a child made is never lost to a kill in the creator.
  if (CharacterBase* preview = Preview()) preview->SaveCharacter();
}

void SkinCustom_View::PlayClick() const {
  if (clickSound) clickSound();
}

void SkinCustom_View::ShowColorFrame(bool show) const { SetShown(colorFrame, show); }

void SkinCustom_View::Open() {
  // Comes before SetUpColor, because it sets currentType, and the special swatches are shown or
  // hidden by that type at the end of SetUpColor.
  ShowUIChooseBodySize();
  SetUpColor();
  if (engine::Engine* e = EngineOf(*this)) {
    // Gives the service the preview this screen works on, for as long as the screen is the one
    // last opened.
    if (SkinCustom* service = SkinCustom::OpenIn(*e)) service->characterDefault = characterDefault.Get();
  }
  StartPopInTypeButton();
}

void SkinCustom_View::StartPopInTypeButton() {
  engine::Node* tabs = typeBtnContent.Get();
  if (tabs == nullptr) return;
  for (std::size_t i = 0; i < tabs->ChildCount(); ++i) {
    // The tabs come in one after another: tab 0 at once, tab 3 after three times delayPerPopIn. A
    // child without a CreatorPop still uses up its turn.
    if (auto* pop = tabs->GetChild(i)->GetComponent<CreatorPop>()) pop->StartPop(delayPerPopIn * static_cast<float>(i));
  }
}

void SkinCustom_View::SetPointer(engine::Node& tab) {
  engine::Node* pointer = typePointer.Get();
  if (pointer == nullptr) return;
  // There is a single marker, which is moved into the chosen tab. Index 0 places it ahead of the
  // tab's own children in the order.
  pointer->SetParent(&tab, false);
  pointer->SetSiblingIndex(0);
  engine::RectTransform::Ensure(*pointer).StretchToParent({-8.0f, -8.0f}, {-8.0f, -8.0f});
}

std::vector<std::shared_ptr<const Skin>> SkinCustom_View::EntriesOf(SkinType type) const {
  engine::Engine* e = EngineOf(*this);
  SkinCustom* service = e == nullptr ? nullptr : SkinCustom::OpenIn(*e);
  const SkinList* list = service == nullptr ? nullptr : service->Catalogue();
  // Without a service or catalogue the list is empty, so the grid is rebuilt with no buttons.
  if (list == nullptr) return {};
  return list->GetListSkinOfType(type, false, false);
}

void SkinCustom_View::ShowUIChooseBodySize() {
  SetShown(hairBar, false);
  SetShown(shirtBar, false);
  if (engine::Node* tabs = typeBtnContent.Get(); tabs != nullptr && tabs->GetChild(kTabSize) != nullptr) {
    SetPointer(*tabs->GetChild(kTabSize));
  }
  currentType = SkinType::Eye;  // the sizes use the eyes' layout
  // Since currentType now reads Eye, this flag alone tells the size page from the real eye page.
  // SetRandomSet depends on it.
  showingSizes = true;
  // The earlier rebuild may be waiting for its pop-out. Left running, it would wake later and fill
  // the grid a second time.
  transCor.Stop();
  transCor = Routines().Start(Rebuild(engine::Handle<SkinCustom_View>(this), GridKind::Sizes, {}));
  PlayClick();
}

void SkinCustom_View::ShowAllItemOfType(SkinType type) {
  SetShown(hairBar, type == SkinType::HairBack || type == SkinType::HairFront);
  SetShown(shirtBar, type == SkinType::Shirt || type == SkinType::Collar);
  const bool bar =
      type == SkinType::HairBack || type == SkinType::HairFront || type == SkinType::Shirt || type == SkinType::Collar;
  if (engine::Node* grid = parentContent.Get()) {
    if (auto* layout = grid->GetComponent<engine::GridLayout>()) {
      // The top padding grows from 30 to 180 when a sub-bar lies over the grid, so the first row
      // is not covered.
      layout->SetPadding({20.0f, 20.0f}, {20.0f, bar ? kPadWithBar : kPadPlain});
    }
  }
  currentType = type;
  showingSizes = false;
  transCor.Stop();
  // Body tones come from the catalogue's colour list and not from its items, so for them the
  // entries stay empty.
  const GridKind kind = type == SkinType::Skin ? GridKind::Tones : GridKind::Items;
  // The entries are looked up now and passed by value. The shared pointers keep them alive while
  // the routine waits.
  transCor = Routines().Start(Rebuild(engine::Handle<SkinCustom_View>(this), kind,
                                      kind == GridKind::Items ? EntriesOf(type) : decltype(EntriesOf(type)){}));
  PlayClick();
}

void SkinCustom_View::SetHairType(std::int32_t indexHairType) {
  if (engine::Node* tabs = typeBtnContent.Get(); tabs != nullptr && tabs->GetChild(kTabHair) != nullptr) {
    SetPointer(*tabs->GetChild(kTabHair));
  }
  // Zero is the front hair, any other number the back. With 1 the back grid is shown, the front
  // button can be pressed and the back button cannot.
  ShowAllItemOfType(indexHairType != 0 ? SkinType::HairBack : SkinType::HairFront);
  // The tab shown is the one that cannot be pressed again.
  if (engine::Button* front = buttonFrontHair.Get()) front->SetInteractable(indexHairType != 0);
  if (engine::Button* back = buttonBackHair.Get()) back->SetInteractable(indexHairType == 0);
}

void SkinCustom_View::SetShirtType(std::int32_t indexShirtType) {
  if (engine::Node* tabs = typeBtnContent.Get(); tabs != nullptr && tabs->GetChild(kTabShirt) != nullptr) {
    SetPointer(*tabs->GetChild(kTabShirt));
  }
  // Same scheme as the hair: zero shows shirts, any other number collars, and the button of the
  // page shown is locked.
  ShowAllItemOfType(indexShirtType != 0 ? SkinType::Collar : SkinType::Shirt);
  if (engine::Button* shirt = buttonShirt.Get()) shirt->SetInteractable(indexShirtType != 0);
  if (engine::Button* collar = buttonShirtCollar.Get()) collar->SetInteractable(indexShirtType == 0);
}

ButtonSkinEquip* SkinCustom_View::MakeButton(GridKind kind) {
  using namespace creator_ui;
  engine::Node* grid = parentContent.Get();
  // Without a grid there is nothing to hang the button on; Rebuild skips the entry when it gets
  // null.
  if (grid == nullptr) return nullptr;
  engine::Node* node = grid->CreateChild("Item");
  engine::RectTransform::Ensure(*node).SetPivot({0.5f, 0.5f});
  engine::UiImage* back = AddPanel(*node, kWhite, spriteButtonNormal);
  engine::Node* icon = AddFullScreen(*node, "Icon", {14.0f, 14.0f});
  engine::UiImage* iconImage =
      kind == GridKind::Tones ? AddImage(*icon, "Swatch", kWhite) : AddImage(*icon, "", kWhite);
  // Icon, paint mark and gift let taps through to the item beneath them. The take-off image does
  // not, since it has a click of its own.
  iconImage->SetRaycastTarget(false);
  engine::Node* paint = AddElement(*node, "Paint", {1.0f, 0.0f}, {-24.0f, 24.0f}, {40.0f, 40.0f});
  AddImage(*paint, "IconPaint", kWhite)->SetRaycastTarget(false);
  engine::Node* gift = AddElement(*node, "Gift", {1.0f, 1.0f}, {-26.0f, -26.0f}, {52.0f, 52.0f});
  AddImage(*gift, "IconGift", kWhite)->SetRaycastTarget(false);
  engine::Node* takeOff = AddElement(*node, "TakeOff", {0.0f, 1.0f}, {24.0f, -24.0f}, {56.0f, 56.0f});
  AddImage(*takeOff, "ButtonClose", kWhite);

  ButtonSkinEquip* button = nullptr;
  // All three kinds are handled through ButtonSkinEquip, so the fields below, the rebuild and the
  // highlight checks need no case per kind.
  switch (kind) {
    case GridKind::Items:
      button = node->AddComponent<ButtonSkinEquip>();
      break;
    case GridKind::Tones:
      button = node->AddComponent<ButtonBodyColor>();
      break;
    case GridKind::Sizes:
      button = node->AddComponent<ButtonChangeBodySize>();
      break;
  }
  button->thisBtn = engine::Handle<engine::UiImage>(back);
  button->thisIcon = engine::Handle<engine::UiImage>(iconImage);
  button->painterIcon = engine::Handle<engine::Node>(paint);
  button->adsIcon = engine::Handle<engine::Node>(gift);
  button->unEquipButton = engine::Handle<engine::Node>(takeOff);
  button->view = engine::Handle<SkinCustom_View>(this);
  // Both clicks go through a handle, because a tab switch destroys the button while a gift or a
  // tap may still be under way.
  engine::Handle<ButtonSkinEquip> handle(button);
  AddClick(*node, [handle] {
    if (ButtonSkinEquip* b = handle.Get()) b->EquipSkin();
  });
  AddClick(*takeOff, [handle] {
    if (ButtonSkinEquip* b = handle.Get()) b->UnEquip();
  });
  node->AddComponent<CreatorPop>();
  return button;
}

engine::Routine SkinCustom_View::Rebuild(engine::Handle<SkinCustom_View> self, GridKind kind,
                                         std::vector<std::shared_ptr<const Skin>> entries) {
  // The routine works through a handle, as the screen can be destroyed while it waits. After each
  // wait the handle is tested again before use.
  if (!self.IsValid()) co_return;
  // 1. What is shown goes out first, then is removed.
  bool hadButtons = false;
  if (engine::Node* grid = self->parentContent.Get()) {
    for (const auto& child : grid->Children()) {
      // Buttons already on their way out, or hidden, do not count, so they cause no waiting by
      // themselves.
      if (child->IsMarkedForDestroy() || !child->ActiveSelf()) continue;
      hadButtons = true;
      // The pop-out lasts 0.2 seconds, four fifths of the 0.25 waited below, so it is finished
      // before the buttons are removed.
      if (auto* pop = child->GetComponent<CreatorPop>()) pop->GoOut(kPopOutSeconds * 0.8f);
    }
  }
  // An empty grid, as on first opening, is filled without the delay.
  if (hadButtons) {
    co_await engine::WaitSeconds(kPopOutSeconds);
    if (!self.IsValid()) co_return;
  }
  // Looked up again instead of reusing the pointer from before the wait, which may have gone
  // stale.
  if (engine::Node* grid = self->parentContent.Get()) {
    for (const auto& child : grid->Children()) {
      // Hidden at once: the layout must not place them next to the new ones this frame.
      child->SetActive(false);
      engine::Destroy(child.get());
    }
  }
  // The new grid starts at its top.
  if (ScrollViewUIBase* scroll = self->scrollViewBase.Get(); scroll != nullptr && scroll->scrollRect.IsValid()) {
    scroll->scrollRect->StopMovement();
    scroll->scrollRect->SetContentPosition({0.0f, 0.0f});
  }
  // 2. The kind's layout; the list starts empty.
  if (ContentSizeControl* sizes = self->contentSizeControl.Get()) sizes->SetSizeContent(self->currentType);
  // Has to be empty before the first add: the size of this list gives each new button its name and
  // its place in the pop-in.
  self->buttonSkinEquipsList.clear();
  // 3. One button per entry.
  engine::Engine* e = EngineOf(*self);
  SkinCustom* service = e == nullptr ? nullptr : SkinCustom::OpenIn(*e);
  const SkinList* list = service == nullptr ? nullptr : service->Catalogue();
  const auto add = [&](const std::string& name, const std::string& icon, bool colorable, const std::string& condition) {
    ButtonSkinEquip* button = self->MakeButton(kind);
    if (button == nullptr) return;
    // Named by grid position: skin names hold "/", which would read as a path.
    button->node().SetName("Item" + std::to_string(self->buttonSkinEquipsList.size()));
    button->SetUpButton(name, icon, colorable, condition);
    if (auto* pop = button->node().GetComponent<CreatorPop>()) {
      // The delay grows by 0.02 and starts over after twelve buttons: button 11 waits 0.22
      // seconds, button 12 none, button 13 again 0.02. A long list therefore does not keep its
      // last rows waiting.
      pop->StartPop(0.02f * static_cast<float>(self->buttonSkinEquipsList.size() % 12));
    }
    // Added last, so that up to here the size is still this button's own index.
    self->buttonSkinEquipsList.emplace_back(button);
  };
  switch (kind) {
    case GridKind::Sizes:
      for (std::size_t i = 0; i < self->listSkinIconBodySize.size(); ++i) {
        // The position is the size itself. It is stored as text and later compared with
        // currentSize as text.
        add(std::to_string(i), self->listSkinIconBodySize[i], false, "");
      }
      self->BodySizeHighLightCheck();
      break;
    case GridKind::Tones:
      if (list != nullptr) {
        for (std::size_t i = 0; i < list->colorBodyList.size(); ++i) add(std::to_string(i), "", false, "");
      }
      // The highlight waits until all buttons exist, since it walks the whole list.
      self->CheckCurrentEquipButtonHighlight(true);
      break;
    case GridKind::Items:
      for (const auto& entry : entries) add(entry->skeletonSkin, entry->icon, entry->isColorable, entry->condition);
      self->CheckCurrentEquipButtonHighlight(true);
      break;
  }
}

void SkinCustom_View::CheckCurrentEquipButtonHighlight(bool isSnap) {
  CharacterBase* preview = Preview();
  if (preview == nullptr || preview->skinHandle == nullptr) return;
  const SkeletonSkinHandle& look = *preview->skinHandle;
  // Tones are matched by colour index, not by item name: a skin colour of 4 marks the button named
  // "4". The mark is a tint on the back panel, and this branch ends without a snap or a take-off
  // button.
  if (currentType == SkinType::Skin) {
    ShowColorFrame(false);
    for (const auto& handle : buttonSkinEquipsList) {
      ButtonSkinEquip* b = handle.Get();
      if (b == nullptr) continue;
      engine::UiImage* back = b->thisBtn.Get();
      if (back == nullptr) continue;
      const bool current = std::to_string(look.skinColor[SlotOf(SkinType::Skin)]) == b->thisSkin;
      back->SetColor(current ? currentColor : creator_ui::kWhite);
    }
    return;
  }
  const std::string& worn = look.skinSlots[SlotOf(currentType)];
  const bool canUnequip = IsCanUnequip();
  for (const auto& handle : buttonSkinEquipsList) {
    ButtonSkinEquip* b = handle.Get();
    if (b == nullptr) continue;
    // The empty test keeps an empty slot from matching a button without a name.
    const bool current = !worn.empty() && b->thisSkin == worn;
    if (engine::UiImage* back = b->thisBtn.Get()) {
      back->SetSprite(engine::AssetRef{current ? spriteButtonCurrent : spriteButtonNormal});
    }
    // Set for each button, not just the worn one, so the take-off button also vanishes from the
    // item worn before.
    SetShown(b->unEquipButton, current && canUnequip);
    if (!current) continue;
    if (isSnap) {
      if (ScrollViewUIBase* scroll = scrollViewBase.Get()) {
        // Delayed so that freshly made buttons can get their places first; the snap measures the
        // button's position only when it fires.
        scroll->SnapToVertical(engine::Handle<engine::Node>(&b->node()), kSnapDelay);
      }
    }
    // SetUpButton shows the paint icon for colourable items only, so its state tells whether the
    // colour frame belongs on screen.
    const engine::Node* paint = b->painterIcon.Get();
    ShowColorFrame(paint != nullptr && paint->ActiveSelf());
    CheckSpecialColor();
  }
}

void SkinCustom_View::BodySizeHighLightCheck() {
  CharacterBase* preview = Preview();
  if (preview == nullptr || preview->skinHandle == nullptr) return;
  for (const auto& handle : buttonSkinEquipsList) {
    ButtonSkinEquip* b = handle.Get();
    if (b == nullptr) continue;
    const bool current = b->thisSkin == std::to_string(preview->skinHandle->currentSize);
    if (engine::UiImage* back = b->thisBtn.Get()) {
      back->SetSprite(engine::AssetRef{current ? spriteButtonCurrent : spriteButtonNormal});
    }
    // Sizes have no colour, so the frame is closed.
    if (current) ShowColorFrame(false);
  }
}

bool SkinCustom_View::IsCanUnequip() const {
  return std::find(skinTypeCanUnEquip.begin(), skinTypeCanUnEquip.end(), currentType) != skinTypeCanUnEquip.end();
}

void SkinCustom_View::SetUpColor() {
  using namespace creator_ui;
  engine::Node* holder = panelColor.Get();
  if (holder == nullptr) return;
  for (const auto& child : holder->Children()) {
    child->SetActive(false);
    engine::Destroy(child.get());
  }
  // The old special swatches were just destroyed, so their handles are dropped before new ones are
  // added.
  specialColorButton.clear();
  engine::Engine* e = EngineOf(*this);
  SkinCustom* service = e == nullptr ? nullptr : SkinCustom::OpenIn(*e);
  const SkinList* list = service == nullptr ? nullptr : service->Catalogue();
  engine::Handle<SkinCustom_View> self(this);
  const auto swatch = [&](const std::string& name, const std::string& sprite, const engine::Color& color,
                          std::int32_t index, bool sound) {
    engine::Node* node = holder->CreateChild(name);
    engine::RectTransform::Ensure(*node).SetPivot({0.5f, 0.5f});
    AddImage(*node, sprite, color);
    AddClick(*node, [self, index, sound] {
      SkinCustom_View* v = self.Get();
      if (v == nullptr || v->Preview() == nullptr) return;
      // The type is read when the swatch is tapped, so one set of swatches serves each tab and
      // need not be rebuilt on a switch.
      SkinCustom::SetSkinColor(*v->Preview(), index, v->currentType);
      v->CommitLook();
      if (sound) v->PlayClick();
    });
    return node;
  };
  if (list != nullptr) {
    for (std::size_t i = 0; i < list->colorList.size(); ++i) {
      swatch("Color" + std::to_string(i), "Swatch", list->colorList[i], static_cast<std::int32_t>(i), true);
    }
  }
  for (std::size_t k = 0; k < specialColor.size(); ++k) {
    // Special swatches use the same call as plain colours, with numbers counted from
    // kFirstVariant: the second one sends kFirstVariant + 1. The plain list must stay shorter than
    // kFirstVariant, or two swatches would send the same number. These swatches make no click
    // sound.
    engine::Node* node = swatch("Special" + std::to_string(k), specialColor[k], kWhite,
                                SkeletonSkinHandle::kFirstVariant + static_cast<std::int32_t>(k), false);
    specialColorButton.emplace_back(node);
  }
  CheckSpecialColor();
}

void SkinCustom_View::CheckSpecialColor() {
  // Special swatches are offered for the two hair slots only and hidden for other types.
  const bool hair = currentType == SkinType::HairBack || currentType == SkinType::HairFront;
  for (const auto& node : specialColorButton) SetShown(node, hair);
}

void SkinCustom_View::PreviewReact(bool big) {
  CharacterBase* preview = Preview();
  if (preview == nullptr) return;
  if (big) preview->PlayChangeEffect();
  auto* graphic = preview->node().GetComponentInChildren<engine::SkeletonGraphic>(true);
  if (graphic == nullptr || !graphic->HasData()) return;
  const char* react = big ? "celebrate" : "wave_hand";
  // A skeleton without this animation is left doing what it does, so no missing name reaches the
  // animation state.
  if (graphic->Skeleton().Data().FindAnimation(react) == nullptr) return;
  graphic->State().SetAnimation(0, react, false);
  // Queued behind the one-shot reaction on the same track, so the figure returns to its idle loop
  // by itself.
  graphic->State().AddAnimation(0, "idle", true, 0.0f);
}

void SkinCustom_View::SetRandomSet() {
  CharacterBase* preview = Preview();
  if (preview == nullptr || preview->skinHandle == nullptr) return;
  preview->skinHandle->SetRandomSkin();
  preview->skinHandle->UpdateCharacterSkin();
  preview->SaveCharacter();
  if (track) track("dress_[ver]_random");
  // The new look may wear other items or another size, so the page shown decides which highlight
  // is refreshed. The item page also scrolls to what is now worn.
  if (showingSizes) {
    BodySizeHighLightCheck();
  } else {
    CheckCurrentEquipButtonHighlight(true);
  }
  PreviewReact(true);
  PlayClick();
}

void SkinCustom_View::Back() {
  // When leave is set, closing is handed over to it entirely and BackAfterAds is not called from
  // here.
  if (leave) {
    leave();
  } else {
    BackAfterAds();
  }
}

void SkinCustom_View::BackAfterAds() {
  CharacterBase* preview = Preview();
  // Saved before the roster takes over below, so the last look is stored by the time it is told
  // which character returns.
  if (preview != nullptr) preview->SaveCharacter();
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    // The screen is made invisible and deaf to taps through its group; its own node is not
    // switched off here.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
  }
  // A rebuild still waiting would otherwise go on filling the grid of a closed screen.
  transCor.Stop();
  if (MultiCharacterSelection* roster = multiCharacterSelection.Get()) {
    if (preview != nullptr) roster->ReturnFromCreator(preview->idCharacter);
  }
  SetShown(previewParent, false);
  PlayClick();
}
