/*
 * Turns the selected character's posture and held items into pages of emotes, shows one page as a
 * ring of buttons at its head, and plays or unlocks what is tapped. A refresh starts in
 * CheckCharacterEmoButton, which has the pages built, moves them into the circle and draws the
 * first or hides it. A tapped button goes back through the view's PlayEmo, which plays the emote
 * and closes the circle, or asks for the unlock video. The view and the circle share the selection
 * and the page list, so a character has to be selected before the pages are rebuilt or the ring is
 * placed.
 */
#include "game/characters/EmoGroupControlView.h"

#include <algorithm>

#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/HandObject.h"
#include "game/services/AnalyticsChannel.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectData.h"

namespace {

// The component has to be in a scene when this is called: the scene pointer is used unchecked.
engine::Engine& EngineOf(const engine::Component& c) { return c.node().GetScene()->GetEngine(); }

// The animation name is appended as it is: for "dance" the event is "emoji_[ver]_tap_dance".
constexpr std::string_view kEventTap = "emoji_[ver]_tap_";
constexpr std::string_view kEventRewarded = "emoji_[ver]_play_rw_";

// The animation handle and the character object sit on the same node; null when the node has no
// character object, which callers test for.
CharacterObject* CharacterOf(const CharacterAnimationHandle& control) {
  return control.node().GetComponent<CharacterObject>();
}

// False as well when there is no game manager, so taps are then tracked and heard as usual.
bool TestOption(const engine::Engine& engine) {
  const GameManager* store = GameManager::OpenIn(engine);
  return store != nullptr && store->isOptionTestData;
}

}  // namespace

// --- playing ---

void PlayEmoteOn(CharacterAnimationHandle& character, const Emo& emo, ObjectBase* item) {
  character.CallEmo(emo.animationName, emo.timer, item);
  CharacterObject* object = CharacterOf(character);
  CharacterEventHandle* events = object != nullptr ? CharacterEventHandle::Of(*object) : nullptr;
  // The animation has started by now, so a character without an event component still plays the
  // emote, only without the event or the hand reset.
  if (events == nullptr) return;
  if (emo.eventName.empty()) {
    events->SetHandDefault();
  } else {
    events->RunEvent(emo.eventName);
  }
}

// --- the view ---

EmoGroupControl_View* EmoGroupControl_View::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<EmoGroupControl_View>::OpenIn(engine);
}

void EmoGroupControl_View::Awake() {
  if (!engine::SceneSingleton<EmoGroupControl_View>::Claim(*this)) {
    // A second view gives up its whole node, not just this component.
    engine::Destroy(&node());
    return;
  }
}

void EmoGroupControl_View::Start() { CheckCharacterEmoButton(); }

void EmoGroupControl_View::OnDestroy() { engine::SceneSingleton<EmoGroupControl_View>::Release(*this); }

CharacterAnimationHandle* EmoGroupControl_View::Selected() const {
  return currentSelectedCharacter.IsValid() ? currentSelectedCharacter.Get() : nullptr;
}

void EmoGroupControl_View::SetSelected(CharacterAnimationHandle* character) {
  currentSelectedCharacter = engine::Handle<CharacterAnimationHandle>(character);
}

// The handles are tested one by one, since the character tapped last need not be the selected one.
// Nothing is redrawn here; the circle changes at the next refresh.
void EmoGroupControl_View::Forget(const CharacterAnimationHandle& character) {
  if (currentSelectedCharacter.Get() == &character) currentSelectedCharacter.Reset();
  if (lastSelectedCharacter.Get() == &character) lastSelectedCharacter.Reset();
}

void EmoGroupControl_View::Track(std::string_view event) const {
  if (links.track) {
    links.track(event);
    return;
  }
  AnalyticsChannel::Of(EngineOf(*this)).Send(std::string(event));
}

// Refreshes the interface after a change of selection or posture. The loading overlay only hides
// the group: the pages are still rebuilt under it, so they are current when it goes.
void EmoGroupControl_View::CheckCharacterEmoButton() {
  CharacterAnimationHandle* selected = Selected();
  if (!currentSelectedCharacter.IsValid()) currentSelectedCharacter.Reset();
  const bool loading = links.isLoadingShown && links.isLoadingShown();
  if (emoGroupUI != nullptr) emoGroupUI->SetActive(!loading && selected != nullptr);
  if (selected == nullptr) return;
  // A hanging character is offered no emotes. The return comes before the rebuild, so the page
  // list keeps its former content.
  if (selected->current_Idle_Type == IdleType::Hang) {
    if (emoStandardGroupUI != nullptr) emoStandardGroupUI->SetActive(false);
    return;
  }
  if (emoStandardGroupUI != nullptr) emoStandardGroupUI->SetActive(true);
  InitAllEmoButton();
}

void EmoGroupControl_View::InitAllEmoButton() {
  isHide = false;
  CharacterAnimationHandle* selected = Selected();
  if (emoTabs == nullptr) return;
  // Cleared before the selection is tested, so the pages of a former character do not outlive its
  // selection.
  emoTabs->emoTabs.clear();
  if (selected == nullptr) return;
  CharacterObject* character = CharacterOf(*selected);
  emo::Held held;
  if (character != nullptr) {
    held.first = character->HeldIn(ObjectData::kRoleFirstHand);
    held.second = character->HeldIn(ObjectData::kRoleSecondHand);
  }
  GroupTabContent* circle = emoTabs;
  // The field test holds the character by handle and answers false once it is gone.
  engine::Handle<CharacterAnimationHandle> who(selected);
  // The view is itself the emo::Lists that the pages are built from, hence *this.
  emo::Pages pages = emo::BuildPages(
      *this, selected->current_Idle_Type, held, circle->emoNumberPerTab,
      [circle, who](ObjectID::ID ball) { return who.IsValid() && circle->OnFieldOf(*who.Get(), ball); });
  emoTabs->emoTabs = std::move(pages.tabs);
  isHide = pages.isHide;
  if (isHide) {
    emoTabs->HideEmoTab();
  } else {
    emoTabs->ShowFirstEmoTab();
  }
}

// An emote with a condition counts as locked when the preferences are missing or not open, and
// when its key was never written (the default is 0). Condition "ads" and animation "dance" are
// looked up under "EmoUnlock_adsdance".
bool EmoGroupControl_View::IsUnlocked(const Emo& e) const {
  if (e.condition.empty()) return true;
  const auto* prefs = EngineOf(*this).FindModule<engine::Preferences>();
  if (prefs == nullptr || !prefs->IsOpen()) return false;
  // The cast is only needed to reach Plain() from a const method; the value is read, not changed.
  return const_cast<engine::Preferences*>(prefs)->Plain().GetInt(emo::UnlockKey(e), 0) != 0;
}

// True only when the emote was played. False means there was nothing to play or the emote is
// locked, and then the unlock has been asked for. Earning the reward does not play the emote: the
// buttons are refreshed and it has to be tapped again.
bool EmoGroupControl_View::PlayEmo(const EmoRef& e, ObjectBase* item) {
  CharacterAnimationHandle* selected = Selected();
  if (selected == nullptr || e == nullptr) return false;
  if (IsUnlocked(*e)) {
    PlayEmoteOn(*selected, *e, item);
    if (emoTabs != nullptr) emoTabs->HideEmoTab();
    return true;
  }
  currentCheckingItem = engine::Handle<ObjectBase>(item);
  CallCheckCondtionToUnlockEmo(e);
  return false;
}

// Only the "ads" condition has a way to be unlocked here. An emote with another non-empty
// condition stays locked until its key is set elsewhere.
void EmoGroupControl_View::CallCheckCondtionToUnlockEmo(const EmoRef& e) {
  if (e == nullptr || e->condition != emo::kConditionAds) return;
  currentUnlockEmo = e;
  if (!links.showUnlockVideo) return;
  // The reward may come after the view is gone (another room): the emote is remembered now, its
  // key is written whatever is left, and only a live view refreshes.
  engine::Handle<EmoGroupControl_View> self(this);
  // The callback keeps this as a plain pointer, so the engine has to outlive a pending reward.
  engine::Engine* eng = &EngineOf(*this);
  EmoRef wanted = e;
  links.showUnlockVideo(emo::UnlockKey(*e), [self, eng, wanted] {
    if (EmoGroupControl_View* view = self.Get(); view != nullptr && !view->IsMarkedForDestroy()) {
      // Set again because another locked emote may have been tapped in the meantime: if A's video
      // is running and B is tapped, currentUnlockEmo is B, yet A's reward must unlock A.
      view->currentUnlockEmo = wanted;
      view->UnlockEmo();
      return;
    }
    CommitUnlock(*eng, *wanted);
  });
}

// Static, so that a reward can be stored without a view. Saved at once instead of waiting for a
// later save; the result of the save is ignored.
void EmoGroupControl_View::CommitUnlock(engine::Engine& eng, const Emo& e) {
  auto* prefs = eng.FindModule<engine::Preferences>();
  if (prefs == nullptr || !prefs->IsOpen()) return;
  prefs->Plain().SetInt(emo::UnlockKey(e), 1);
  (void)prefs->Plain().Save();
}

void EmoGroupControl_View::UnlockEmo() {
  // A reference of its own keeps the emote alive and unchanged through the rebuild, up to the
  // tracking at the end.
  const EmoRef e = currentUnlockEmo;
  if (e == nullptr) return;
  // The key is written and committed first: the rest may find the room changed under it.
  CommitUnlock(EngineOf(*this), *e);
  if (Selected() != nullptr) {
    InitAllEmoButton();
    // For pages that start hidden, the rebuild has just closed the circle and this opens it again.
    // Otherwise the rebuild went back to the first page, and that is the one drawn.
    if (emoTabs != nullptr) emoTabs->ShowCurrentTab();
  }
  currentCheckingItem.Reset();
  Track(std::string(kEventRewarded) + e->animationName);
}

EmoRef EmoGroupControl_View::GetEmo(ObjectID::ID id, const std::string& animation) const {
  return emo::Find(*this, id, animation);
}

// Looks only in typeOfEmoList, not in the sitting or penalty groups, whatever the posture of the
// character.
bool EmoGroupControl_View::CheckEmoFromHand(const ObjectBase& item) const {
  return emo::GroupFor(typeOfEmoList, item.objectID) != nullptr;
}

void EmoGroupControl_View::EveryonePlayAnim(const std::string& animName, float time) {
  engine::Scene* scene = node().GetScene();
  if (scene == nullptr) return;
  for (CharacterAnimationHandle* control : scene->FindComponents<CharacterAnimationHandle>()) {
    // Only standing characters join in; those in another posture keep what they are doing.
    if (control == nullptr || control->IsMarkedForDestroy() || control->current_Idle_Type != IdleType::Stand) continue;
    CharacterObject* character = CharacterOf(*control);
    if (character == nullptr) continue;
    // Both hands and the face are reset before the animation starts. The cast gives null for a
    // holder that is missing or is not a hand, and that role is skipped.
    for (std::int32_t role : {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand}) {
      auto* hand = dynamic_cast<HandObject*>(character->Holder(role));
      if (hand != nullptr && hand->myBodyPart != nullptr) hand->myBodyPart->ResetItemInside();
    }
    character->ResetFace();
    control->CallAnimWithTransaction(animName, "idle", time, true);
  }
}

// Rescales the direct children only; currentEmo is cleared even when there is no content node.
void EmoGroupControl_View::ResetAll_EmoButton_Highlight() {
  if (standardEmoContent != nullptr) {
    for (const auto& child : standardEmoContent->Children()) child->SetLocalScale(glm::vec3(1.0f));
  }
  currentEmo.clear();
}

// The selection comes first because the refresh builds the pages from it. The refresh may leave
// the circle closed for a posture whose pages start hidden; the last line opens it all the same
// when the item has emotes.
void EmoGroupControl_View::EmoAutoInit(CharacterAnimationHandle& character, const ObjectBase& item) {
  SetSelected(&character);
  CheckCharacterEmoButton();
  if (CheckEmoFromHand(item) && emoTabs != nullptr) emoTabs->ShowFirstEmoTab();
}

// A circle open for another character counts as closed, so tapping a second character moves the
// circle instead of closing it.
void EmoGroupControl_View::NotePress(const CharacterAnimationHandle& character) {
  openAtPress_ = emoTabs != nullptr && emoTabs->IsShown() && lastSelectedCharacter.Get() == &character;
}

// Needs NotePress at the press and the character already selected, since the ring is placed at the
// selected one. Tap A: the circle opens and A is remembered. Tap A again: it was open at the
// press, so it closes. Tap A a third time: it was closed at the press, so it opens.
void EmoGroupControl_View::CheckLastSelected(CharacterAnimationHandle& character) {
  CharacterAnimationHandle* last = lastSelectedCharacter.IsValid() ? lastSelectedCharacter.Get() : nullptr;
  if (emoTabs != nullptr) {
    // The same character again closes the circle only when it was open at the press (the press
    // hides it, and a seated character's refresh opens it again): else a closed circle could not
    // be opened again by tapping its character.
    if (last == &character && openAtPress_) {
      emoTabs->HideEmoTab();
    } else {
      emoTabs->ShowFirstEmoTab();
    }
  }
  // Used up by this release, so a later call without a press of its own opens the circle.
  openAtPress_ = false;
  lastSelectedCharacter = engine::Handle<CharacterAnimationHandle>(&character);
}

// --- the circle ---

engine::Node* GroupTabContent::Circle() const {
  // Showing, hiding and IsShown all go through this choice, so they act on the same node: the
  // parent of the emote content, else the node of the ring's own transform, else none.
  EmoGroupControl_View* view = emoView;
  if (view != nullptr && view->standardEmoContent != nullptr && view->standardEmoContent->Parent() != nullptr) {
    return view->standardEmoContent->Parent();
  }
  return myRectTrans != nullptr ? &myRectTrans->node() : nullptr;
}

bool GroupTabContent::IsShown() const {
  const engine::Node* circle = Circle();
  return circle != nullptr && circle->ActiveSelf();
}

void GroupTabContent::AddGroupOfEmo(const std::vector<EmoRef>& emoList, const engine::AssetRef& icon, ObjectBase* item,
                                    float showCard) {
  // Works on a copy, because the ball emotes are removed from it and the authored list must stay
  // whole. The pages are appended to those already there: 8 emotes at 6 per tab add a page of 6
  // and one of 2, both with the same icon and item.
  std::vector<EmoRef> list = emoList;
  CharacterAnimationHandle* selected = emoView != nullptr ? emoView->Selected() : nullptr;
  // OnFieldOf is also false for items that are not one of the two balls, so the removal is called
  // for them too and must leave their lists alone.
  if (item != nullptr && selected != nullptr && !OnFieldOf(*selected, item->objectID)) {
    emo::RemoveOffFieldEmotes(item->objectID, list);
  }
  for (std::vector<EmoRef>& piece : emo::DivideList(list, emoNumberPerTab)) {
    emoTabs.push_back(EmoTab{icon, std::move(piece), engine::Handle<ObjectBase>(item), showCard});
  }
}

bool GroupTabContent::OnFieldOf(const CharacterAnimationHandle& character, ObjectID::ID ball) const {
  std::uint32_t mask = 0;
  if (ball == ObjectID::ID::StadiumSoccerBall) mask = footballFieldLayer;
  if (ball == ObjectID::ID::StadiumBasketBall) mask = basketballFieldLayer;
  // No mask means the item is not a ball or its layer was not set; the answer is no without a
  // raycast.
  if (mask == 0) return false;
  auto& physics = EngineOf(*this).Module<engine::Physics2D>();
  // A ray straight down from the character's position, against the layer of this game's field
  // alone; a hit means it stands there.
  return physics
      .Raycast(glm::vec2(character.node().Position()), glm::vec2(0.0f, -1.0f), CharacterObject::kProbeLength, mask)
      .has_value();
}

glm::vec2 GroupTabContent::ClampToScreen(glm::vec2 screen, glm::vec2 screenSize) const {
  // The margin is given for a screen 1080 high and scales with the height: 300 becomes 200 on a
  // screen 720 high.
  const float m = marginSize * screenSize.y / 1080.0f;
  // A screen narrower than two margins keeps the ring in its middle.
  const auto clamp = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
  // On 1280 x 720 with a margin of 200, x is kept in 200 to 1080 and y in 200 to 520. On a width
  // of 300 the bounds cross (200 and 100) and x becomes 150; std::clamp itself must not be given
  // crossed bounds.
  return {clamp(screen.x, m, screenSize.x - m), clamp(screen.y, m, screenSize.y - m)};
}

// Goes from world point to screen pixels, clamps there, then converts to canvas units. When the
// character, transform or camera is missing, the ring stays where it was.
void GroupTabContent::PlaceAtHead(bool withLyingOffset) {
  CharacterAnimationHandle* selected = emoView != nullptr ? emoView->Selected() : nullptr;
  CharacterObject* character = selected != nullptr ? CharacterOf(*selected) : nullptr;
  engine::Camera* camera = engine::Camera::Main();
  if (character == nullptr || myRectTrans == nullptr || camera == nullptr) return;
  const ObjectBase* head = character->Holder(ObjectData::kRoleHead);
  glm::vec3 point = head != nullptr ? head->node().Position() : character->node().Position();
  // Added before the projection, so the offset is in world units and its size on screen follows
  // the camera.
  if (withLyingOffset && selected->TrackAnimation() == "idle_to_lie1") {
    point += glm::vec3(kLyingOffsetX, kLyingOffsetY, 0.0f);
  }
  const glm::vec2 screenSize = camera->ScreenSize();
  const glm::vec2 screen = ClampToScreen(glm::vec2(camera->WorldToScreenPoint(point)), screenSize);
  // The ring is anchored at the canvas's bottom left, in canvas units.
  const engine::Canvas* canvas = myRectTrans->GetCanvas();
  const float scale = canvas != nullptr ? canvas->ScaleFor(screenSize) : 1.0f;
  // At a scale of 2 the pixel (800, 400) becomes (400, 200). A scale of zero or less would break
  // the division, so the pixels are then used as they are.
  myRectTrans->SetAnchoredPosition(scale > 0.0f ? screen / scale : screen);
}

// Null for an empty key, an unknown template, a parent outside a scene or a failed instantiation;
// callers leave that button out.
engine::Node* GroupTabContent::MakeFromTemplate(const engine::AssetRef& key, engine::Node& parent) {
  if (key.key.empty()) return nullptr;
  engine::SceneManager& scenes = EngineOf(*this).Scenes();
  auto data = scenes.Templates().Get(key.key);
  if (!data) return nullptr;
  engine::Scene* scene = parent.GetScene();
  if (scene == nullptr) return nullptr;
  auto made = scenes.GetInstantiator().Instantiate(**data, *scene, &parent);
  return made ? *made : nullptr;
}

// Draws the page from nothing each time: places the ring, empties the slots, fills them with new
// buttons, then adds the close or next button. With nobody selected it closes the circle instead.
void GroupTabContent::ShowCurrentTab() {
  CharacterAnimationHandle* selected = emoView != nullptr ? emoView->Selected() : nullptr;
  engine::Node* circle = Circle();
  if (selected == nullptr) {
    if (myRectTrans != nullptr) myRectTrans->SetAnchoredPosition({0.0f, 0.0f});
    NotShowTabAnymore();
    return;
  }
  PlaceAtHead(true);
  if (circle != nullptr) circle->SetActive(true);
  if (buttonHighlight != nullptr) buttonHighlight->SetActive(true);
  if (emoTabs.empty()) return;
  if (circleEmoNextIcon != nullptr) {
    for (const auto& child : circleEmoNextIcon->Children()) engine::Destroy(child.get());
  }
  // Every slot is emptied and hidden first and only filled ones are shown again, so a page of 2
  // after a page of 6 leaves no old buttons behind.
  for (std::size_t k = 0; k < SlotCount(); ++k) {
    engine::UiImage* slot = circleEmoSet[k];
    if (slot == nullptr) continue;
    if (k < normalCorlor.size()) slot->SetSprite(normalCorlor[k]);
    if (engine::Node* holder = slot->node().GetChild(0)) {
      for (const auto& child : holder->Children()) engine::Destroy(child.get());
    }
    slot->node().SetActive(false);
  }
  // The index may date from an earlier, longer page list; anything out of range falls back to the
  // first page, which makes the access below valid.
  if (currentTab < 0 || static_cast<std::size_t>(currentTab) >= emoTabs.size()) currentTab = 0;
  const EmoTab& tab = emoTabs[static_cast<std::size_t>(currentTab)];
  const std::string playing = selected->TrackAnimation();
  // A page longer than the ring shows what fits.
  const std::size_t count = std::min(tab.listEmo.size(), SlotCount());
  for (std::size_t k = 0; k < count; ++k) {
    engine::UiImage* slot = circleEmoSet[k];
    engine::Node* holder = slot != nullptr ? slot->node().GetChild(0) : nullptr;
    // An emote that cannot be shown leaves its slot hidden and the others keep their places, since
    // slot, emote and sprites share the index k.
    if (holder == nullptr || tab.listEmo[k] == nullptr) continue;
    // emoView is not null from here on, as the selected character was reached through it.
    engine::Node* made = MakeFromTemplate(emoView->standardEmoButton, *holder);
    if (made == nullptr) continue;
    if (auto* button = made->GetComponent<EmoButton>()) {
      button->SetUpEmoButton(tab.listEmo[k], tab.item.IsValid() ? tab.item.Get() : nullptr, tab.showCard);
    }
    slot->node().SetActive(true);
    if (tab.listEmo[k]->animationName == playing && k < hightlightColor.size()) slot->SetSprite(hightlightColor[k]);
  }
  engine::UiImage* icon = emoView->emoIcon;
  if (circleEmoNextIcon != nullptr) {
    // The listeners may be called after the circle is gone, so they hold a handle and not this.
    engine::Handle<GroupTabContent> self(this);
    // A single page gets a close button; with more pages the same place holds the next button,
    // with the icon of the page it leads to.
    if (emoTabs.size() < 2) {
      if (icon != nullptr) icon->node().SetActive(false);
      if (engine::Node* made = MakeFromTemplate(close, *circleEmoNextIcon)) {
        if (auto* button = made->GetComponent<engine::Button>()) {
          // The connection is released because no member keeps it; the listener has to stay for as
          // long as the button does.
          button
              ->AddClickListener([self] {
                if (GroupTabContent* c = self.Get()) c->HideEmoTab();
              })
              .Release();
        }
      }
    } else {
      if (engine::Node* made = MakeFromTemplate(next, *circleEmoNextIcon)) {
        if (auto* button = made->GetComponent<engine::Button>()) {
          button
              ->AddClickListener([self] {
                if (GroupTabContent* c = self.Get()) c->NextTab();
              })
              .Release();
        }
      }
      if (icon != nullptr) {
        icon->node().SetActive(true);
        // Wraps like NextTab: on the last of 3 pages, (2 + 1) % 3 shows the icon of page 0.
        const std::size_t following = (static_cast<std::size_t>(currentTab) + 1) % emoTabs.size();
        const engine::AssetRef& set = emoTabs[following].iconSet;
        icon->SetSprite(set.key.empty() ? emoView->emoIconDefault : set);
      }
    }
  }
  // Reached on every full redraw, so turning a page plays the ring's animation again too.
  if (animator != nullptr) animator->OnStateEnter(MecanimUIGraphicAnim::kStateEmoCircle, 0);
}

void GroupTabContent::ShowTab(std::int32_t index) {
  // Not checked here: ShowCurrentTab replaces an index outside the pages with 0.
  currentTab = index;
  ShowCurrentTab();
}

void GroupTabContent::ShowFirstEmoTab() { ShowTab(0); }

// Wraps at both ends: with 3 pages, 2 + 1 gives 0 and 0 - 1 gives 2. A longer step also lands on
// the first or last page, not on a remainder. Without pages the index ends at 0.
void GroupTabContent::ChangeTab(std::int32_t add) {
  const auto count = static_cast<std::int32_t>(emoTabs.size());
  currentTab += add;
  if (currentTab >= count) currentTab = 0;
  if (currentTab < 0) currentTab = std::max(0, count - 1);
  ShowCurrentTab();
}

void GroupTabContent::NextTab() {
  ChangeTab(1);
  if (emoView != nullptr && emoView->links.playClick) emoView->links.playClick();
}

void GroupTabContent::PreviousTab() {
  ChangeTab(-1);
  if (emoView != nullptr && emoView->links.playClick) emoView->links.playClick();
}

// Only hides: the pages, the current tab and the buttons stay until the next draw.
void GroupTabContent::HideEmoTab() {
  if (engine::Node* circle = Circle()) circle->SetActive(false);
  if (buttonHighlight != nullptr) buttonHighlight->SetActive(false);
}

void GroupTabContent::NotShowTabAnymore() {
  HideEmoTab();
  if (emoView == nullptr) return;
  emoView->currentSelectedCharacter.Reset();
  // The selection is already reset, so this check hides the group and returns before any rebuild;
  // otherwise it could lead back to ShowCurrentTab and loop.
  emoView->CheckCharacterEmoButton();
}

void GroupTabContent::Recheck_Hightlight() {
  // Moves the highlight to the animation now playing while keeping the existing buttons, which is
  // cheaper than a redraw and does not restart the ring's animation.
  for (std::size_t k = 0; k < SlotCount(); ++k) {
    if (circleEmoSet[k] != nullptr && k < normalCorlor.size()) circleEmoSet[k]->SetSprite(normalCorlor[k]);
  }
  CharacterAnimationHandle* selected = emoView != nullptr ? emoView->Selected() : nullptr;
  if (selected == nullptr || emoTabs.empty()) return;
  const std::string playing = selected->TrackAnimation();
  // A negative index is raised to 0 before the unsigned conversion, and the remainder keeps it
  // within the pages: index 4 of 3 pages reads page 1.
  const std::size_t page = static_cast<std::size_t>(std::max(0, currentTab)) % emoTabs.size();
  const std::size_t count = std::min(emoTabs[page].listEmo.size(), SlotCount());
  for (std::size_t k = 0; k < count; ++k) {
    engine::UiImage* slot = circleEmoSet[k];
    engine::Node* holder = slot != nullptr ? slot->node().GetChild(0) : nullptr;
    engine::Node* made = holder != nullptr && !holder->Children().empty() ? holder->Children().front().get() : nullptr;
    EmoButton* button = made != nullptr ? made->GetComponent<EmoButton>() : nullptr;
    // A slot without its button means the ring does not match the page. The full redraw also sets
    // the highlight and the position, so nothing is left to do.
    if (button == nullptr) {
      ShowCurrentTab();
      return;
    }
    if (button->RecheckHighlight(playing)) {
      if (k < hightlightColor.size()) slot->SetSprite(hightlightColor[k]);
      break;
    }
  }
  // Follows the head without the lying offset, unlike a full draw.
  if (emoView->Selected() != nullptr) PlaceAtHead(false);
}

// --- buttons ---

void EmoButton::Awake() {
  if (auto* button = node().GetComponent<engine::Button>()) {
    // Kept in a member, so the connection ends with this button.
    click_ = button->AddClickListener([self = engine::Handle<EmoButton>(this)] {
      if (EmoButton* b = self.Get()) b->PlayStandardEmo();
    });
  }
}

void EmoButton::SetUpEmoButton(const EmoRef& e, ObjectBase* item, float /*showCard*/) {
  emo = e;
  if (icon != nullptr && e != nullptr) icon->SetSprite(e->icon);
  const EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(EngineOf(*this));
  // Without a view an emote with a condition counts as locked, because its key cannot be looked
  // up.
  const bool free = e == nullptr || e->condition.empty() || (view != nullptr && view->IsUnlocked(*e));
  if (free) {
    if (ads != nullptr) engine::Destroy(ads);
    // Cleared along with the destruction, so that PlayStandardEmo does not destroy the mark a
    // second time.
    ads = nullptr;
  } else if (ads != nullptr && defaultPos != nullptr) {
    ads->SetPosition(defaultPos->Position());
  }
  // The item may leave the hand or the room before the tap; the handle then yields no item and the
  // emote is played without one.
  itemForEmo = engine::Handle<ObjectBase>(item);
}

void EmoButton::PlayStandardEmo() {
  EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(EngineOf(*this));
  if (view == nullptr) return;
  const bool played = view->PlayEmo(emo, itemForEmo.IsValid() ? itemForEmo.Get() : nullptr);
  const bool test = TestOption(EngineOf(*this));
  // A tap on a locked emote is not tracked here, as nothing was played; the click sound below is
  // heard for it as well.
  if (played && emo != nullptr) {
    if (!test) view->Track(std::string(kEventTap) + emo->animationName);
    if (ads != nullptr) engine::Destroy(ads);
    ads = nullptr;
  }
  if (!test && view->links.playClick) view->links.playClick();
}

bool EmoButton::RecheckHighlight(const std::string& nameAnim) const {
  return emo != nullptr && emo->animationName == nameAnim;
}

// --- small interface pieces ---

void ToggleObject::ToggleNode() { node().SetActive(!node().ActiveSelf()); }

void MecanimUIGraphicAnim::OnStateEnter(std::string_view state, std::int32_t layer) {
  // Noted even when there is nothing to animate.
  lastState = std::string(state);
  if (!initialized) {
    skeletonGraphic = node().GetComponent<engine::SkeletonGraphic>();
    // Set whether or not a figure was found, so one added to the node later is not picked up.
    initialized = true;
  }
  if (skeletonGraphic == nullptr || anim.empty() || !skeletonGraphic->HasData()) return;
  // A negative layer uses track 0; the false means the animation does not loop.
  skeletonGraphic->State().SetAnimation(static_cast<std::size_t>(std::max(0, layer)), anim, false);
}
