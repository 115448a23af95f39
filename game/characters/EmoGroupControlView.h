#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/Emo.h"

class GroupTabContent;
class MecanimUIGraphicAnim;

// The room's emote view: which character the emotes apply to, which emotes it is offered (by its
// posture and what it holds), playing them and unlocking the ones behind a rewarded video, and
// "everyone plays". One per room, reached through OpenIn.
class EmoGroupControl_View : public engine::Component, public emo::Lists {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("standardEmoList", &EmoGroupControl_View::standardEmoList)
        .Field("lieEmoList", &EmoGroupControl_View::lieEmoList)
        .Field("sitEmoList", &EmoGroupControl_View::sitEmoList)
        .Field("bathtubEmoList", &EmoGroupControl_View::bathtubEmoList)
        .Field("sitToiletEmoList", &EmoGroupControl_View::sitToiletEmoList)
        .Field("carpetAuditionEmoList", &EmoGroupControl_View::carpetAuditionEmoList)
        .Field("footballFieldIcon", &EmoGroupControl_View::footballFieldIcon)
        .Field("footballFieldEmoList", &EmoGroupControl_View::footballFieldEmoList)
        .Field("yogaIcon", &EmoGroupControl_View::yogaIcon)
        .Field("carpetYogaEmoList", &EmoGroupControl_View::carpetYogaEmoList)
        .Field("casherIcon", &EmoGroupControl_View::casherIcon)
        .Field("casherEmoList", &EmoGroupControl_View::casherEmoList)
        .Field("sitStadiumEmoList", &EmoGroupControl_View::sitStadiumEmoList)
        .Field("LNYPoseIcon", &EmoGroupControl_View::LNYPoseIcon)
        .Field("LNYPoseSlotEmoList", &EmoGroupControl_View::LNYPoseSlotEmoList)
        .Field("goalkeeperEmoList", &EmoGroupControl_View::goalkeeperEmoList)
        .Field("teacherSitEmoList", &EmoGroupControl_View::teacherSitEmoList)
        .Field("teacherPlaceEmoList", &EmoGroupControl_View::teacherPlaceEmoList)
        .Field("studentSitEmoList", &EmoGroupControl_View::studentSitEmoList)
        .Field("typeOfEmoList", &EmoGroupControl_View::typeOfEmoList)
        .Field("typeOfEmoListSit", &EmoGroupControl_View::typeOfEmoListSit)
        .Field("typeOfEmoListPenalty", &EmoGroupControl_View::typeOfEmoListPenalty)
        .Field("emoGroupUI", &EmoGroupControl_View::emoGroupUI)
        .Field("emoStandardGroupUI", &EmoGroupControl_View::emoStandardGroupUI)
        .Field("emoIcon", &EmoGroupControl_View::emoIcon)
        .Field("emoIconDefault", &EmoGroupControl_View::emoIconDefault)
        .Field("emoTabs", &EmoGroupControl_View::emoTabs)
        .Field("foodId", &EmoGroupControl_View::foodId)
        .Field("drinkId", &EmoGroupControl_View::drinkId)
        .Field("standardEmoContent", &EmoGroupControl_View::standardEmoContent)
        .Field("standardEmoButton", &EmoGroupControl_View::standardEmoButton);
  }

  // What the view asks of the layers above it; the room's interface connects them. Unconnected:
  // the loading overlay counts as hidden, events go to the analytics channel as they are, no click
  // sound, and no video can be shown (locked emotes stay locked).
  struct Links {
    std::function<bool()> isLoadingShown;
    std::function<void(std::string_view event)> track;  // "[ver]" still in the name
    std::function<void()> playClick;
    // Shows the reward for an emote kept under `unlockKey`; calls onReward once if, and only if,
    // it was earned.
    std::function<void(std::string unlockKey, std::function<void()> onReward)> showUnlockVideo;
  };
  Links links;

  engine::AssetRef footballFieldIcon;  // not read
  engine::Handle<CharacterAnimationHandle> currentSelectedCharacter;
  engine::Handle<CharacterAnimationHandle> lastSelectedCharacter;
  engine::Node* emoGroupUI = nullptr;
  engine::Node* emoStandardGroupUI = nullptr;
  engine::UiImage* emoIcon = nullptr;
  engine::AssetRef emoIconDefault;
  GroupTabContent* emoTabs = nullptr;
  std::vector<ObjectID::ID> foodId;  // not read
  std::vector<ObjectID::ID> drinkId;
  engine::Handle<ObjectBase> currentCheckingItem;
  EmoRef currentUnlockEmo;
  engine::Node* standardEmoContent = nullptr;
  engine::AssetRef standardEmoButton;  // the button template
  std::string currentEmo;
  bool isHide = false;

  static EmoGroupControl_View* OpenIn(const engine::Engine& engine);

  // The selected character while it is still in the room, or null.
  CharacterAnimationHandle* Selected() const;
  void SetSelected(CharacterAnimationHandle* character);
  // A character leaving the room (sent away, deleted): it is no longer selected or remembered.
  void Forget(const CharacterAnimationHandle& character);

  void CheckCharacterEmoButton();
  void InitAllEmoButton();
  bool PlayEmo(const EmoRef& emo, ObjectBase* item);
  void CallCheckCondtionToUnlockEmo(const EmoRef& emo);  // given: CallCheckCondtionToUnlockEmo
  void UnlockEmo();
  // Writes and commits an emote's unlock key.
  static void CommitUnlock(engine::Engine& eng, const Emo& e);
  EmoRef GetEmo(ObjectID::ID id, const std::string& animation) const;
  bool CheckEmoFromHand(const ObjectBase& item) const;
  void EveryonePlayAnim(const std::string& animName, float time);
  void ResetAll_EmoButton_Highlight();
  // A character takes an item in hand: it becomes the selected one, and the circle opens when
  // there are emotes for the item.
  void EmoAutoInit(CharacterAnimationHandle& character, const ObjectBase& item);
  // A press on a character: remembers whether its circle was open, for the toggle on release.
  void NotePress(const CharacterAnimationHandle& character);
  // Tapping a character opens its circle, tapping it again closes it, another moves it.
  void CheckLastSelected(CharacterAnimationHandle& character);
  bool IsUnlocked(const Emo& e) const;
  void Track(std::string_view event) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool openAtPress_ = false;
};

// Plays an emote on a character: the animation (CallEmo), then its event, or the hands at rest
// when it has none.
void PlayEmoteOn(CharacterAnimationHandle& character, const Emo& emo, ObjectBase* item);

// The emote circle: the ring of buttons around the selected character's head, paged in tabs.
class GroupTabContent : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("emoNumberPerTab", &GroupTabContent::emoNumberPerTab)
        .Field("emoView", &GroupTabContent::emoView)
        .Field("previous", &GroupTabContent::previous)
        .Field("next", &GroupTabContent::next)
        .Field("close", &GroupTabContent::close)
        .Field("buttonHighlight", &GroupTabContent::buttonHighlight)
        .Field("normalCorlor", &GroupTabContent::normalCorlor)
        .Field("hightlightColor", &GroupTabContent::hightlightColor)
        .Field("circleEmoSet", &GroupTabContent::circleEmoSet)
        .Field("circleEmoNextIcon", &GroupTabContent::circleEmoNextIcon)
        .Field("myRectTrans", &GroupTabContent::myRectTrans)
        .Field("offsetY", &GroupTabContent::offsetY)
        .Field("marginSize", &GroupTabContent::marginSize)
        .Field("animator", &GroupTabContent::animator)
        .Field("basketballFieldLayer", &GroupTabContent::basketballFieldLayer)
        .Field("footballFieldLayer", &GroupTabContent::footballFieldLayer);
  }

  std::int32_t currentTab = 0;
  std::vector<EmoTab> emoTabs;
  std::int32_t emoNumberPerTab = 6;
  EmoGroupControl_View* emoView = nullptr;
  engine::AssetRef previous;  // not placed
  engine::AssetRef next;
  engine::AssetRef close;
  engine::Node* buttonHighlight = nullptr;
  std::vector<engine::AssetRef> normalCorlor;     // given: normalCorlor
  std::vector<engine::AssetRef> hightlightColor;  // given: hightlightColor
  std::vector<engine::UiImage*> circleEmoSet;
  engine::Node* circleEmoNextIcon = nullptr;
  engine::RectTransform* myRectTrans = nullptr;
  float offsetY = 0.0f;  // not read
  float marginSize = 300.0f;
  MecanimUIGraphicAnim* animator = nullptr;
  std::uint32_t basketballFieldLayer = 0;
  std::uint32_t footballFieldLayer = 0;

  // The ring's offset from the head of a character lying down into bed.
  static constexpr float kLyingOffsetX = 2.1f;
  static constexpr float kLyingOffsetY = -1.7f;

  void AddGroupOfEmo(const std::vector<EmoRef>& emoList, const engine::AssetRef& icon, ObjectBase* item,
                     float showCard);
  void ShowCurrentTab();
  void ShowTab(std::int32_t index);
  void ShowFirstEmoTab();
  void ChangeTab(std::int32_t add);
  void NextTab();
  void PreviousTab();
  void HideEmoTab();
  void NotShowTabAnymore();
  void Recheck_Hightlight();  // given: Recheck_Hightlight
  bool IsShown() const;
  // Whether the character stands on the field or court of this ball's game.
  bool OnFieldOf(const CharacterAnimationHandle& character, ObjectID::ID ball) const;
  // Where the ring goes on the screen for a head at this screen point (pixels, origin bottom left).
  glm::vec2 ClampToScreen(glm::vec2 screen, glm::vec2 screenSize) const;

 private:
  engine::Node* Circle() const;
  void PlaceAtHead(bool withLyingOffset);
  engine::Node* MakeFromTemplate(const engine::AssetRef& key, engine::Node& parent);
  std::size_t SlotCount() const { return circleEmoSet.size(); }
};

// One button of the ring.
class EmoButton : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("icon", &EmoButton::icon).Field("ads", &EmoButton::ads).Field("defaultPos", &EmoButton::defaultPos);
  }

  EmoRef emo;
  engine::UiImage* icon = nullptr;
  engine::Node* ads = nullptr;  // the video mark
  engine::Node* defaultPos = nullptr;
  engine::Handle<ObjectBase> itemForEmo;

  void SetUpEmoButton(const EmoRef& e, ObjectBase* item, float showCard);
  void PlayStandardEmo();
  bool RecheckHighlight(const std::string& nameAnim) const;

 protected:
  void Awake() override;

 private:
  engine::ScopedConnection click_;
};

// A button action: shows its node when hidden and hides it when shown.
class ToggleObject : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>&) {}
  void ToggleNode();
};

// Plays an animation once on the interface figure of its node whenever its state is entered (the
// ring's "EmoCircle"), on the track of its layer; finds the figure on its first entry.
class MecanimUIGraphicAnim : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("anim", &MecanimUIGraphicAnim::anim);
  }
  static constexpr std::string_view kStateEmoCircle = "EmoCircle";

  engine::SkeletonGraphic* skeletonGraphic = nullptr;
  std::string anim;
  bool initialized = false;
  std::string lastState;  // the state entered last, for the pictures and tests

  void OnStateEnter(std::string_view state, std::int32_t layer);
};
