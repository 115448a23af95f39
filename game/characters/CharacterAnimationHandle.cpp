/*
 * Chooses and plays a character's skeleton animation from the place it is in, and runs emotes,
 * eating, drinking and letting go of balls. CallIdle gathers the recorded animation, the playing
 * track and the held items, lets ChoosePosture decide without touching the scene, and passes the
 * result to CallAnimWithTransaction. The record and track 0 change together, and the record is an
 * input to the next choice. One routine slot, pending_, holds the delayed follow-up, so a new
 * animation cancels the previous one's. Eating and drinking take two steps joined by isEating and
 * currentFood, and a posture change in between calls them off.
 */
#include "game/characters/CharacterAnimationHandle.h"

#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/characters/HandObject.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectData.h"

namespace {

using ID = ObjectID::ID;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The rule most open places use: keep an animation that fits the place, else play the default.
void KeepOrDefault(const PostureInputs& in, std::string_view marker, std::string_view fallback, PostureChoice& out) {
  // Nothing recorded yet: only the idle name is chosen here, so the transition name and time stay
  // as ChoosePosture copied them from the last choice.
  if (in.currentAnim.empty()) {
    if (in.headphoneOnHead) {
      out.idleAnim = "headphone";
    } else {
      out.clearFaceNow = true;
      out.idleAnim = fallback;
    }
    return;
  }
  // The marker may sit anywhere in the name. The transition fields are left alone, because
  // CallIdle sees that the choice equals the current animation and plays it with no transition.
  if (Contains(in.currentAnim, marker)) {
    out.idleAnim = in.currentAnim;
    return;
  }
  out.idleAnim = fallback;
  // With the flag set, "put_down" plays once for kPutDown seconds before the fallback loops;
  // otherwise the zero time starts the fallback at once.
  if (in.isPutDownStand) {
    out.idleTransAnim = "put_down";
    out.transTime = PostureTimes::kPutDown;
  } else {
    out.clearFaceNow = true;
    out.idleTransAnim = fallback;
    out.transTime = 0.0f;
  }
}

void SitDefault(PostureChoice& out) {
  out.idleAnim = "sit1";
  out.idleTransAnim = "idle_to_sit";
  out.transTime = PostureTimes::kIdleToSit;
}

// Keeps the current animation when it fits, else sits down.
void KeepOrSit(const PostureInputs& in, std::initializer_list<std::string_view> markers, PostureChoice& out) {
  bool fits = false;
  for (std::string_view m : markers) fits = fits || Contains(in.currentAnim, m);
  // "idle_to_sit" itself contains "sit" and is what the record holds during the way down. Without
  // this exclusion a character recorded at that moment would loop the transition instead of ending
  // in "sit1".
  if (!in.currentAnim.empty() && fits && in.currentAnim != "idle_to_sit") {
    out.idleAnim = in.currentAnim;
  } else {
    SitDefault(out);
  }
}

}  // namespace

// Several kinds of place share a posture, and a kind not listed here gives Stand, so a new place
// needs a case only when characters do something else on it.
IdleType PostureForPlace(ObjectID::ID placeKind) {
  switch (placeKind) {
    case ID::Cushions:
    case ID::Sit_Obj:
    case ID::StudyChair1:
    case ID::StudyChair2:
      return IdleType::Sit;
    case ID::Lie_Obj:
      return IdleType::Lie;
    case ID::Hang_Obj:
      return IdleType::Hang;
    case ID::Sit_Toilet_Obj:
      return IdleType::Sit_Toilet;
    case ID::Bathub_Lie_Obj:
      return IdleType::Lie_Bath;
    case ID::CarpetAudition:
      return IdleType::DancingCarpet;
    case ID::Casher_Sit_Chair:
      return IdleType::Casher;
    case ID::BackDropSlot1:
    case ID::BackDropSlot2:
      return IdleType::LNYPoseSlot;
    case ID::StadiumCarpet:
      return IdleType::YogaCarpet;
    case ID::StadiumFootballField:
      return IdleType::FootballField;
    case ID::StadiumSeat:
      return IdleType::Stadium_Seating;
    case ID::StadiumGoalKeeperPlace:
      return IdleType::Stadium_GoalKeeper;
    case ID::StadiumPenaltyPlace:
      return IdleType::Stadium_Penalty;
    case ID::ClassStudentSit:
      return IdleType::Sit_Student;
    case ID::ClassTeacherSit:
      return IdleType::Sit_Teacher;
    case ID::ClassTeacherStand:
      return IdleType::Teacher_Place;
    default:
      return IdleType::Stand;
  }
}

// Works from its inputs alone, so the same posture and inputs give the same choice. The caller
// applies the result to the character.
PostureChoice ChoosePosture(IdleType posture, const PostureInputs& in) {
  // Rules that change only some fields keep the rest from the last choice.
  PostureChoice out;
  out.idleAnim = in.currentAnim;
  out.idleTransAnim = in.idleTransAnim;
  out.transTime = in.transTime;
  out.resetFaceAfter = true;
  switch (posture) {
    case IdleType::Stand:
    case IdleType::Stadium_Penalty:
      KeepOrDefault(in, "nothing@", "idle", out);
      break;
    case IdleType::YogaCarpet:
    case IdleType::FootballField:
      KeepOrDefault(in, "nothing@", "idle", out);
      // Set after the helper, which does not touch this field. It matters only when a transition
      // runs: the face is then left as it is once "put_down" ends.
      out.resetFaceAfter = false;
      break;
    case IdleType::Stadium_GoalKeeper:
      KeepOrDefault(in, "gk_idle", "idle", out);
      break;
    case IdleType::Teacher_Place:
      KeepOrDefault(in, "teacher", "idle", out);
      break;
    case IdleType::Sit:
    case IdleType::Sit_Teacher:
      KeepOrSit(in, {"sit"}, out);
      break;
    case IdleType::Casher:
      KeepOrSit(in, {"cash"}, out);
      break;
    case IdleType::Stadium_Seating:
      // Either marker is enough, so a seated character whose animation contains "covu" keeps it;
      // one recorded as "idle" goes through "idle_to_sit" to "sit1".
      KeepOrSit(in, {"covu", "sit"}, out);
      break;
    case IdleType::Sit_Student:
      // The marker is narrower than for the other seats: "sit1" does not contain "student", so a
      // character coming from a plain chair goes through "idle_to_sit" and ends in "student_sit".
      if (!in.currentAnim.empty() && Contains(in.currentAnim, "student")) {
        out.idleAnim = in.currentAnim;
      } else {
        out.idleAnim = "student_sit";
        out.idleTransAnim = "idle_to_sit";
        out.transTime = PostureTimes::kIdleToSit;
      }
      break;
    case IdleType::Lie:
      out.idleAnim = "lie1";
      // Looks at the playing track instead of the record. If its name already contains "lie", the
      // character goes on lying in "lie1" for the transition time rather than starting the way
      // down again.
      out.idleTransAnim = Contains(in.trackAnim, "lie") ? "lie1" : "idle_to_lie1";
      out.transTime = PostureTimes::kLieDown;
      out.resetFaceAfter = false;
      break;
    case IdleType::Hang:
      out.idleAnim = "hold";
      out.idleTransAnim = "hold";
      // Zero time means the transition name is not played; "hold" loops straight away.
      out.transTime = 0.0f;
      out.resetFaceAfter = false;
      break;
    case IdleType::Sit_Toilet:
      out.idleAnim = "sit_toilet1";
      out.idleTransAnim = "sit_toilet1";
      out.transTime = 0.0f;
      break;
    case IdleType::Lie_Bath:
      out.idleAnim = "sit_bathtub";
      out.idleTransAnim = "idle_to_sit_bathtab";
      out.transTime = PostureTimes::kIntoBathtub;
      out.resetFaceAfter = false;
      break;
    case IdleType::DancingCarpet: {
      if (in.headphoneOnHead) {
        out.idleAnim = "headphone";
      } else {
        out.clearFaceNow = true;
        const std::string& a = in.currentAnim;
        // A dance or other animation carries on when the character lands on the carpet, but the
        // resting ones start over: "hold" and "headphone" without the headphone on both become
        // "idle".
        out.idleAnim = a.empty() || a == "idle" || a == "hold" || a == "headphone" ? "idle" : a;
      }
      if (in.isPutDownStand) {
        out.idleTransAnim = "put_down";
        out.transTime = PostureTimes::kPutDown;
      } else {
        out.clearFaceNow = true;
        out.transTime = 0.0f;
      }
      out.resetFaceAfter = false;
      break;
    }
    case IdleType::LNYPoseSlot:
      // The current animation is not consulted here, so whatever the character was doing is
      // replaced by "headphone" or "idle".
      if (in.headphoneOnHead) {
        out.idleAnim = "headphone";
      } else {
        out.clearFaceNow = true;
        out.idleAnim = "idle";
      }
      if (in.isPutDownStand) {
        out.idleTransAnim = "put_down";
        out.transTime = PostureTimes::kPutDown;
      } else {
        out.clearFaceNow = true;
        out.idleTransAnim = "idle";
        out.transTime = 0.0f;
      }
      break;
    default:
      // A posture from a damaged record: the idle fields play as they are.
      break;
  }
  return out;
}

// --- the component ---

void CharacterAnimationHandle::Awake() {}

CharacterObject* CharacterAnimationHandle::Character() const { return node().GetComponent<CharacterObject>(); }

// The skeleton is expected on the first child of the character's node. Null when that child or its
// component is absent, so callers must check.
engine::SkeletonAnimation* CharacterAnimationHandle::Figure() const {
  engine::Node* body = node().GetChild(0);
  return body == nullptr ? nullptr : body->GetComponent<engine::SkeletonAnimation>();
}

// What the figure is really showing, which can differ from the recorded animation. Empty when
// there is no figure or nothing is on track 0.
std::string CharacterAnimationHandle::TrackAnimation() const {
  engine::SkeletonAnimation* figure = Figure();
  if (figure == nullptr) return {};
  const std::shared_ptr<engine::TrackEntry> entry = figure->State().GetCurrent(0);
  return entry == nullptr ? std::string() : entry->AnimationName();
}

ObjectBase* CharacterAnimationHandle::FirstInHolder(std::int32_t role) const {
  CharacterObject* character = Character();
  return character == nullptr ? nullptr : character->HeldIn(role);
}

void CharacterAnimationHandle::Play(const std::string& name, bool loop) {
  engine::SkeletonAnimation* figure = Figure();
  if (figure == nullptr || name.empty()) return;
  figure->State().SetAnimation(0, name, loop);
}

void CharacterAnimationHandle::Settle(const std::string& name) {
  // The record is written (and the room marked changed) only when the animation really changes.
  CharacterObject* character = Character();
  if (character != nullptr && character->CurrentAnim() != name) character->SetCurrentAnim(name);
}

void CharacterAnimationHandle::CancelPending() {
  // A routine left running would wake after its wait and replace whatever animation was started
  // since.
  pending_.Stop();
  pending_ = {};
}

void CharacterAnimationHandle::CheckCurrentPlace() {
  CharacterObject* character = Character();
  const ObjectBase* place = character == nullptr ? nullptr : character->parentCache.Get();
  // A character with no parent place stands.
  current_Idle_Type = place == nullptr ? IdleType::Stand : PostureForPlace(place->objectID);
}

void CharacterAnimationHandle::CallIdle() {
  CheckCurrentPlace();
  CallIdle(current_Idle_Type);
}

void CharacterAnimationHandle::CallIdle(IdleType idleType) {
  CharacterObject* character = Character();
  current_Idle_Type = idleType;
  // The inputs are copied before the fields below are overwritten, since idleTransAnim, transTime
  // and isPutDownStand belong to the last choice and the recorded animation is compared with the
  // new one further down.
  PostureInputs in;
  in.currentAnim = character != nullptr ? character->CurrentAnim() : std::string();
  in.trackAnim = TrackAnimation();
  const ObjectBase* onHead = FirstInHolder(ObjectData::kRoleHead);
  in.headphoneOnHead = onHead != nullptr && onHead->objectID == ObjectID::ID::StudyHeadPhone;
  in.isPutDownStand = isPutDownStand;
  in.idleTransAnim = idleTransAnim;
  in.transTime = transTime;
  const PostureChoice choice = ChoosePosture(idleType, in);
  // The hands come back to rest with a new posture (the soccer ball stays at the foot).
  if (const ObjectBase* held = FirstInHolder(ObjectData::kRoleFirstHand);
      held == nullptr || held->objectID != ObjectID::ID::StadiumSoccerBall) {
    if (auto* events = node().GetComponent<CharacterEventHandle>()) events->SetHandDefault();
  }
  if (choice.clearFaceNow && character != nullptr) character->ResetFace();
  idleAnim = choice.idleAnim;
  idleTransAnim = choice.idleTransAnim;
  transTime = choice.transTime;
  // Already in this posture by its record (a character put back as the room opens): it takes it
  // at once, without the way down, and the room is not changed by opening.
  if (!in.currentAnim.empty() && in.currentAnim == idleAnim) {
    // This drops the put-down step too. A standing character recorded as "idle" loops "idle" at
    // once even with isPutDownStand set, while one recorded as "hold" plays "put_down" first and
    // then "idle".
    idleTransAnim = idleAnim;
    transTime = 0.0f;
  }
  // The put-down request counts for one choice only. Clearing isEating makes a later DrinkTheDrink
  // or EatTheFood return early, so an interrupted meal is not consumed.
  isPutDownStand = false;
  isEating = false;
  // Comes before the early return below, so a character whose emote is being restored still gets
  // the collider mode of its posture.
  if (character != nullptr) character->ChangeColliderMode(idleType);
  // Put back as the room opens while it played an emote there (asleep in bed): the emote plays on
  // (the character restores it) instead of the posture starting over, which would change the room.
  if (character != nullptr && IsRestoringEmote(*character, in.currentAnim)) return;
  CallAnimWithTransaction(idleTransAnim, idleAnim, transTime, choice.resetFaceAfter);
  // The soccer ball stays at the foot; anything else goes back into the hands.
  const ObjectBase* first = FirstInHolder(ObjectData::kRoleFirstHand);
  if (character != nullptr && (first == nullptr || first->objectID != ObjectID::ID::StadiumSoccerBall)) {
    for (std::int32_t role : {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand}) {
      // Holder returns a plain ObjectBase, so a role whose holder is missing, is not a HandObject
      // or has no body part is skipped.
      auto* hand = dynamic_cast<HandObject*>(character->Holder(role));
      if (hand != nullptr && hand->myBodyPart != nullptr) hand->myBodyPart->ResetItemInside();
    }
  }
}

bool CharacterAnimationHandle::IsRestoringEmote(const CharacterObject& character, const std::string& anim) const {
  if (anim.empty()) return false;
  const GameManager* store = GameManager::OpenIn(node().GetScene()->GetEngine());
  // Applies only while the room is still loading its objects. Afterwards a recorded emote no
  // longer stops CallIdle, which is how an emote ends and gives way to the posture.
  if (store == nullptr || store->IsLoadedAllObject()) return false;
  const EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(node().GetScene()->GetEngine());
  if (view == nullptr) return false;
  const ObjectBase* held = character.HeldIn(ObjectData::kRoleFirstHand);
  if (held == nullptr) held = character.HeldIn(ObjectData::kRoleSecondHand);
  // Emotes are looked up by the kind of object held, the first hand before the second, and
  // ObjectID None for empty hands. The same animation name may therefore count as an emote with
  // one item and not with another.
  return view->GetEmo(held != nullptr ? held->objectID : ObjectID::ID::None, anim) != nullptr;
}

void CharacterAnimationHandle::CallAnimWithTransaction(const std::string& animTransName, const std::string& animName,
                                                       float timeTrans, bool isResetFace) {
  // Stops the earlier follow-up before either path. Sitting down, for example, records and plays
  // "idle_to_sit" once, then WaitAnimation records and loops "sit1" after kIdleToSit seconds. With
  // zero time the final animation loops at once and isResetFace has no effect.
  CancelPending();
  if (timeTrans > 0.0f) {
    Settle(animTransName);
    Play(animTransName, false);
    pending_ = Routines().Start(
        WaitAnimation(engine::Handle<CharacterAnimationHandle>(this), animName, timeTrans, isResetFace));
    return;
  }
  Settle(animName);
  Play(animName, true);
}

// The name is taken by value because the routine outlives the call that started it; a reference to
// the caller's string could dangle after the wait.
engine::Routine CharacterAnimationHandle::WaitAnimation(engine::Handle<CharacterAnimationHandle> self,
                                                        std::string animName, float timeTrans, bool isResetFace) {
  co_await engine::WaitSeconds(timeTrans);
  // The component may have been destroyed during the wait, so nothing of it is touched before this
  // check.
  if (!self.IsValid()) co_return;
  CharacterObject* character = self->Character();
  self->Settle(animName);
  self->Play(animName, true);
  if (isResetFace && character != nullptr) character->ResetFace();
}

engine::Routine CharacterAnimationHandle::EmoTimer(engine::Handle<CharacterAnimationHandle> self, float seconds) {
  co_await engine::WaitSeconds(seconds);
  // The place is looked up again at this moment, so a character moved during the emote takes the
  // posture of where it is now.
  if (self.IsValid()) self->CallIdle();
}

void CharacterAnimationHandle::CallEmo(const std::string& animationName, float timer, ObjectBase* item) {
  // Must come before currentItem is replaced below, or the previous item's animation would be left
  // running.
  StopItemAnim();
  CancelPending();
  CharacterObject* character = Character();
  Settle(animationName);
  Play(animationName, true);
  if (timer > 0.0f) {
    // The emote lasts three times the given timer: 2 gives 6 seconds. With zero or less no routine
    // starts, and the emote loops until another call replaces it.
    pending_ = Routines().Start(EmoTimer(engine::Handle<CharacterAnimationHandle>(this), timer * 3.0f));
  }
  // A null item keeps the earlier one, so PlayItemAnim, KickBall and ThrowBall still act on that.
  if (item != nullptr) currentItem = item;
  if (character != nullptr) character->ResetFace();
}

void CharacterAnimationHandle::PlayItemAnim(bool isLoop) {
  if (ObjectBase* item = currentItem.Get()) item->PlayAnimObject(isLoop);
}

void CharacterAnimationHandle::StopItemAnim() {
  if (ObjectBase* item = currentItem.Get()) item->StopAnimObject();
}

// --- eating and drinking ---

namespace {

// Puts a food or drink into the first hand, taking it out of wherever it was.
void IntoFirstHand(CharacterObject& character, ObjectBase& item) {
  ObjectBase* holder = character.Holder(ObjectData::kRoleFirstHand);
  if (holder == nullptr) return;
  // Something else in the hand is dropped to make room; the item itself is left there if it is
  // already held.
  if (ObjectBase* held = character.HeldIn(ObjectData::kRoleFirstHand); held != nullptr && held != &item) {
    holder->DropItemInside(true);
  }
  if (item.parentCache.Get() == holder) return;
  // Draggable items are placed through their drag component, the others are attached to the holder
  // directly. Both then sit at the holder's origin before their position is saved.
  if (item.dragAndDrop != nullptr) {
    item.dragAndDrop->SetFixPosition(holder);
  } else {
    holder->SetChild(&item, true, false);
  }
  item.node().SetLocalPosition(glm::vec3(0.0f));
  item.SavePosObject();
}

// Every GUID of an object and of what lies inside it.
void CollectSubtree(const ObjectBase& object, std::vector<std::string>& out) {
  // Depth first, the object before its contents: a plate holding a cake that holds a cherry gives
  // plate, cake, cherry.
  out.push_back(object.GuidObject());
  for (const ObjectBase* inside : object.ObjectsDirectlyInside()) {
    if (inside != nullptr) CollectSubtree(*inside, out);
  }
}

}  // namespace

// Starts the drinking and remembers the drink; DrinkTheDrink uses it up later. The character
// returns to "idle" after kDrink seconds, whatever place it is in, since the posture rules are not
// asked.
void CharacterAnimationHandle::CallAnimationDrink(ObjectBase& drink) {
  isEating = true;
  if (CharacterObject* character = Character()) IntoFirstHand(*character, drink);
  if (auto* events = node().GetComponent<CharacterEventHandle>()) events->HoldDrink(drink);
  CallAnimWithTransaction("drink", "idle", PostureTimes::kDrink, true);
  currentFood = &drink;
}

void CharacterAnimationHandle::CallAnimationEat(ObjectBase& food) {
  isEating = true;
  if (CharacterObject* character = Character()) IntoFirstHand(*character, food);
  if (auto* events = node().GetComponent<CharacterEventHandle>()) events->HoldFood(food);
  currentFood = &food;
  CallAnimWithTransaction("eat", "idle", PostureTimes::kEat, true);
}

void CharacterAnimationHandle::DrinkTheDrink() {
  ObjectBase* drink = currentFood.Get();
  // Does nothing if a posture change cleared isEating or the drink is gone. Resetting currentFood
  // below makes a second call harmless.
  if (!isEating || drink == nullptr) return;
  isEating = false;
  // Unlike food, the drink stays in the room and keeps its record; only its state is switched.
  drink->OffState(false);
  currentFood.Reset();
}

void CharacterAnimationHandle::EatTheFood() {
  ObjectBase* food = currentFood.Get();
  if (!isEating || food == nullptr) return;
  CharacterObject* character = Character();
  // Only what is still in this character's hand: the player may have pulled it out meanwhile.
  const ObjectBase* holder = character == nullptr ? nullptr : character->Holder(ObjectData::kRoleFirstHand);
  // The hand must be the food's direct parent, and a food being dragged does not count even while
  // it still has that parent. Otherwise the meal is called off and the food stays.
  const bool inHand = holder != nullptr && food->parentCache.Get() == holder &&
                      !(food->dragAndDrop != nullptr && food->dragAndDrop->isDragging);
  if (!inHand) {
    isEating = false;
    currentFood.Reset();
    return;
  }
  // Food on food goes with it, records and all.
  std::vector<std::string> eaten;
  // The GUIDs are gathered while the objects still exist. Their records go before the node is
  // destroyed; otherwise the store would keep entries for objects no longer in the room.
  CollectSubtree(*food, eaten);
  if (GameManager* store = food->RoomStore()) {
    for (const std::string& guid : eaten) store->dictObjectData.Remove(guid);
    store->SetIsChangeData(true);
  }
  isEating = false;
  currentFood.Reset();
  engine::Destroy(&food->node());
}

// --- balls ---

void CharacterAnimationHandle::KickBall(bool isFlip) {
  // Without a current item there is no ball to let go of, so the character keeps its animation.
  if (!currentItem) return;
  CharacterObject* character = Character();
  if (character == nullptr) return;
  // The character is turned only when isFlip is false.
  if (!isFlip) character->FlipObject(true);
  for (std::int32_t role : {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand}) {
    // Both hands are emptied before CallIdle, which leaves the hands as they are while the first
    // one still holds the soccer ball.
    if (ObjectBase* holder = character->Holder(role)) holder->DropItemInside(false);
  }
  currentItem.Reset();
  CallIdle();
}

void CharacterAnimationHandle::ThrowBall(bool isFlip) {
  (void)isFlip;
  // The same release as in KickBall, but the character is not turned: both hands let go, the item
  // is forgotten and the posture is chosen again from the place.
  if (!currentItem) return;
  CharacterObject* character = Character();
  if (character == nullptr) return;
  for (std::int32_t role : {ObjectData::kRoleFirstHand, ObjectData::kRoleSecondHand}) {
    if (ObjectBase* holder = character->Holder(role)) holder->DropItemInside(false);
  }
  currentItem.Reset();
  CallIdle();
}
