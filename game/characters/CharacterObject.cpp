/*
 * Runs a character in a room: it is restored with its facing, hat and animation, carried by the
 * finger, settled on a seat or the floor, and made to answer the events of its animations. A drop
 * or a restore ends in AfterSettle, which fixes the draw order, chooses the posture and refreshes
 * the emote ring. Moves to a seat or the floor are tweens, so their callbacks check that the
 * character is still where the move expected it. Face swaps gather in replace_dict and are worn
 * over the saved look until an event or a new drag removes them. The node's child order matters,
 * because body, hands and head are found by index.
 */
#include "game/characters/CharacterObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBase.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/characters/ClothObject.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/interaction/InteractiveSurfaceParameter.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/world/GameManager.h"
#include "game/world/Motion.h"
#include "game/world/PhysicsLayers.h"
#include "game/world/RoomTransfer.h"
#include "game/world/WorldLinks.h"

namespace {

// Places where a character stays exactly where it was let go.
bool KeepsDropPoint(ObjectID::ID kind) {
  return kind == ObjectID::ID::CarpetAudition || kind == ObjectID::ID::StadiumCarpet ||
         kind == ObjectID::ID::StadiumFootballField;
}

// The seat move and the slide to the floor share this id, one per character, so killing it stops
// whichever of them is running.
std::string SettleTweenId(const ObjectBase& character) { return "CharacterSettle" + character.GuidObject(); }

// Replaces the first match and leaves a text without one as it is.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

// Caches the components on this node. Some of them may be absent, which is why later methods test
// these pointers before use.
void CharacterObject::OnAwake() {
  ObjectBase::OnAwake();
  animationControl_ = node().GetComponent<CharacterAnimationHandle>();
  characterBase_ = node().GetComponent<CharacterBase>();
  dragCollider_ = node().GetComponent<engine::BoxCollider2D>();
  sleepCollider_ = node().GetComponent<engine::CapsuleCollider2D>();
  if (engine::Scene* scene = node().GetScene()) {
    // The world core hands restored characters their looks through this link.
    WorldLinks& links = WorldLinks::Of(scene->GetEngine());
    // The first character to awake fills the link and later ones leave it. The function captures
    // nothing, so it does not depend on that character staying alive.
    if (!links.loadCharacterFrom) {
      links.loadCharacterFrom = [](ObjectBase& character, std::int32_t identity) {
        if (auto* base = character.node().GetComponent<CharacterBase>()) base->LoadCharacterFrom(identity);
      };
    }
  }
}

void CharacterObject::OnStart() {
  ObjectBase::OnStart();
  // The saved facing, turned to without writing it back: opening a room is not a change.
  ObjectBase::FlipObject(isOn);
  if (animationControl_ != nullptr) {
    if (engine::SkeletonAnimation* figure = animationControl_->Figure()) {
      // The callback holds a handle instead of a bare pointer, because an event may arrive after
      // the character is gone.
      eventConnection_ = figure->State().OnEvent(
          [self = engine::Handle<CharacterObject>(this)](engine::TrackEntry& entry, const engine::Event& e) {
            if (self.IsValid()) self->HandleEvent(entry, e);
          });
    }
  }
  if (SkeletonSkinHandle* look = Look()) {
    sizeConnection_ = look->sizeChanged.Connect([self = engine::Handle<CharacterObject>(this)] {
      if (self.IsValid()) self->ResizeBox();
    });
  }
  // The signal reports later changes of size, so the size already set is applied once here.
  ResizeBox();
  // The hat waits for the room to be whole: the hat object that carries it may still be on its way.
  if (GameManager* store = RoomStore(); store != nullptr && !store->IsLoadedAllObject()) {
    if (engine::Scene* scene = node().GetScene()) {
      // The signal may come more than once; hatRestored_ lets only the first call of RestoreHat do
      // anything.
      hatConnection_ =
          WorldLinks::Of(scene->GetEngine()).objectLoaded.Connect([self = engine::Handle<CharacterObject>(this)] {
            if (self.IsValid()) self->RestoreHat();
          });
    }
  } else {
    RestoreHat();
  }
  // Where each character is, for the room cast to find it.
  if (engine::Scene* scene = node().GetScene(); scene != nullptr && characterID >= 0) {
    // A negative characterID gets no entry. Character 3 writes the scene's name under "Character3"
    // and its own id under "CharacterGUID3".
    engine::Preferences* prefs = scene->GetEngine().FindModule<engine::Preferences>();
    if (prefs != nullptr && prefs->IsOpen()) {
      prefs->Plain().SetString(engine::Concat("Character", characterID), scene->Name());
      prefs->Plain().SetString(engine::Concat("CharacterGUID", characterID), GuidObject());
      (void)prefs->Plain().Save();
    }
  }
  // The figure shows what the record names until a placement chooses a posture; opening a room
  // changes nothing in it.
  if (animationControl_ != nullptr) {
    // A record without an animation shows "idle". A figure whose data has not arrived is left to
    // WhenFigureArrives, started at the end of this method.
    if (engine::SkeletonAnimation* figure = animationControl_->Figure(); figure != nullptr && figure->HasData()) {
      figure->State().SetAnimation(0, currentAnim.empty() ? std::string("idle") : currentAnim, true);
    }
  }
  // The emote it was playing plays on, with the item it was playing with.
  if (EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(node().GetScene()->GetEngine());
      view != nullptr && animationControl_ != nullptr && !currentAnim.empty()) {
    // The first hand's item is taken before the second's. With both hands empty the emote is
    // looked up under None, which finds emotes played without an item.
    ObjectBase* held = HeldIn(ObjectData::kRoleFirstHand);
    if (held == nullptr) held = HeldIn(ObjectData::kRoleSecondHand);
    if (EmoRef e = view->GetEmo(held != nullptr ? held->objectID : ObjectID::ID::None, currentAnim)) {
      PlayEmoteOn(*animationControl_, *e, held);
    }
  }
  if (animationControl_ != nullptr) {
    if (engine::SkeletonAnimation* figure = animationControl_->Figure(); figure != nullptr && !figure->HasData()) {
      Routines().Start(WhenFigureArrives(engine::Handle<CharacterObject>(this)));
    }
  }
}

// Started from OnStart only when there is an animation control, so the pointer is used here
// without a test.
engine::Routine CharacterObject::WhenFigureArrives(engine::Handle<CharacterObject> self) {
  // What was put on and played before the skeleton loaded is lost when it arrives.
  co_await engine::WaitUntil([self] {
    // The wait also ends when the character or its figure is gone; otherwise it would poll for
    // data that cannot come.
    if (!self.IsValid()) return true;
    const engine::SkeletonAnimation* figure = self->animationControl_->Figure();
    return figure == nullptr || figure->HasData();
  });
  if (!self.IsValid()) co_return;
  // Puts the look on again together with the face swaps in force, then starts the recorded
  // animation as OnStart does for a figure that was ready.
  self->CallBackCurrentFace();
  if (engine::SkeletonAnimation* figure = self->animationControl_->Figure()) {
    figure->State().SetAnimation(0, self->currentAnim.empty() ? std::string("idle") : self->currentAnim, true);
  }
}

// Brings the hat named by the look and the hat object on the head into agreement. An object on the
// head wins over the look; a look that names a hat without such an object gets one made. The flag
// is set before the checks, so a character without a look or head holder is not tried again.
void CharacterObject::RestoreHat() {
  if (hatRestored_) return;
  hatRestored_ = true;
  SkeletonSkinHandle* look = Look();
  ObjectBase* head = Holder(ObjectData::kRoleHead);
  if (look == nullptr || head == nullptr) return;
  // A reference into the look's slots: assigning to it below changes the look itself.
  std::string& hat = look->skinSlots[static_cast<std::size_t>(SkinType::Hat)];
  auto* worn = dynamic_cast<ClothObject*>(head->GetItemInside());
  if (worn != nullptr && worn->objectID == ObjectID::ID::Hat) {
    // The hat object on the head says which hat it is, even when the look was not saved with it.
    const bool changed = hat != worn->SkinName();
    hat = worn->SkinName();
    worn->UpdateItemVisual();
    CallBackCurrentFace();
    // Saved only if the name really changed, so opening a room with a matching hat writes nothing.
    if (changed && characterBase_ != nullptr) characterBase_->SaveCharacter();
    return;
  }
  if (hat.empty()) return;
  // Whatever else sits on the head is dropped first, to make room for the new hat.
  if (head->IsContainChildren()) head->DropItemInside(true);
  if (GameManager* store = RoomStore()) {
    store->CreateNewObject(ObjectID::ID::Hat, head, glm::vec3(0.0f), false, hat, 0);
  }
}

// --- carrying ---

void CharacterObject::StartDrag() {
  // A seat move still under way would pull the character out of the finger.
  if (engine::Tweens* tweens = Motion::TweensOf(node())) tweens->Kill(SettleTweenId(*this));
  ObjectBase::StartDrag();
  // Face swaps are cleared here because the interrupted animation may not reach the event that
  // would turn them off.
  ResetFace();
  if (animationControl_ != nullptr) animationControl_->CallIdle(IdleType::Hang);
}

void CharacterObject::OnChangeStateDrag() {
  ObjectBase::OnChangeStateDrag();
  // Cleared on the press and set on the release. AfterSettle reads it to tell a drop by hand from
  // a placement that no release came before.
  didSetUpEmo = false;
  // A press on the emote ring over a character is the ring's, not the character's.
  if (IsPressOverInterface(node().GetScene()->GetEngine())) return;
  if (EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(node().GetScene()->GetEngine());
      view != nullptr && animationControl_) {
    view->NotePress(*animationControl_);
    view->SetSelected(nullptr);
    view->CheckCharacterEmoButton();
    if (view->emoTabs != nullptr) view->emoTabs->HideEmoTab();
  }
}

void CharacterObject::OffChangeStateDrag() {
  ObjectBase::OffChangeStateDrag();
  // A release over the interface leaves the ring's selection alone, but the flag and the floor
  // door below are still handled.
  if (!IsPressOverInterface(node().GetScene()->GetEngine())) {
    if (EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(node().GetScene()->GetEngine());
        view != nullptr && animationControl_) {
      view->SetSelected(animationControl_);
      view->CheckCharacterEmoButton();
      view->CheckLastSelected(*animationControl_);
    }
  }
  didSetUpEmo = true;
  TakeFloorDoorUnderPointer();
}

void CharacterObject::TakeFloorDoorUnderPointer() {
  engine::Scene* scene = node().GetScene();
  if (scene == nullptr) return;
  engine::Engine& eng = scene->GetEngine();
  const engine::Input* input = eng.FindModule<engine::Input>();
  // On the release frame there may be no touch left: the pointer's last known place counts.
  if (input == nullptr || IsPressOverInterface(*input)) return;
  const glm::vec2 from(PrimaryPointerWorld(*input));
  // The mask has just the bit of the floor door layer, so the downward ray passes over seats and
  // characters to find a door.
  const std::uint32_t doorMask = 1u << PhysicsLayers::kFloorDoor;
  const auto hit = eng.Module<engine::Physics2D>().Raycast(from, glm::vec2(0.0f, -1.0f), kProbeLength, doorMask);
  if (!hit || hit->node == nullptr) return;
  FloorDoorLinks& doors = FloorDoorLinks::Of(eng);
  // The link may be empty, and then a door that was hit has no effect.
  if (doors.transitionStair) doors.transitionStair(*hit->node, *this);
}

void CharacterObject::CheckMovingAnimWhenDrag(float movingDis) {
  ObjectBase::CheckMovingAnimWhenDrag(movingDis);
  bool overField = false;
  // A zero mask means no field to look for, and the ray is skipped. Otherwise it goes straight
  // down from the character itself, not from the pointer.
  if (stadiumFieldLayer != 0) {
    if (engine::Scene* scene = node().GetScene()) {
      auto& physics = scene->GetEngine().Module<engine::Physics2D>();
      overField = physics.Raycast(glm::vec2(node().Position()), glm::vec2(0.0f, -1.0f), kProbeLength, stadiumFieldLayer)
                      .has_value();
    }
  }
  if (!overField) {
    ChangeToAnim("hold");
  } else {
    // Over the field the character runs while the finger moves it. Movement of up to 0.001 counts
    // as standing still, so tiny jitter does not start the run.
    ChangeToAnim(movingDis > 0.001f ? "run" : "idle");
  }
}

// --- dropping and settling ---

void CharacterObject::OnDropped() {
  ObjectBase::OnDropped();
  if (const ObjectBase* parent = parentCache.Get(); parent != nullptr && IsNoPlaceForCharacters(*parent)) {
    SlideOffToFloor();
    return;
  }
  if (!parentCache) {
    // Set before AfterSettle, which calls CallIdle to choose the posture.
    if (animationControl_ != nullptr) animationControl_->isPutDownStand = true;
    AfterSettle();
    return;
  }
  SettleOnParent(/*moveThere=*/true, /*keepLocalPlace=*/false);
}

bool CharacterObject::IsNoPlaceForCharacters(const ObjectBase& furniture) {
  // Shelves, counters, tables and desks are furniture of no kind: nothing says how a character
  // would be there.
  return furniture.isStaticObject && furniture.objectID == ObjectID::ID::None;
}

void CharacterObject::SlideOffToFloor() {
  // A child who lets a character go over a shelf expects it to come down, not to stand on a board:
  // it slides down in front of the furniture and stands on the floor.
  UnlinkFromHost();
  const glm::vec3 from = node().Position();
  // The height only goes down: a character already below kFloorStandY keeps its y, and x stays as
  // it was.
  const glm::vec3 floor(from.x, std::min(from.y, kFloorStandY), from.z);
  const auto done = [self = engine::Handle<CharacterObject>(this)] {
    if (!self.IsValid()) return;
    CharacterObject* me = self.Get();
    // The host was unlinked before the slide, so a parent found now means the character was placed
    // elsewhere meanwhile. Then, or while it is dragged, this ending must not save or restack it.
    if (me->parentCache || (me->dragAndDrop != nullptr && me->dragAndDrop->isDragging)) return;
    me->SavePosObject();
    me->SetOrderLayer(-1);
    if (me->animationControl_ != nullptr) me->animationControl_->isPutDownStand = true;
    me->AfterSettle();
  };
  engine::Tweens* tweens = Motion::TweensOf(node());
  // Without tweens the character is put on the floor at once and the same ending runs directly.
  if (tweens == nullptr) {
    node().SetPosition(floor);
    done();
    return;
  }
  tweens->Kill(SettleTweenId(*this));
  tweens->Move(&node(), floor, kSlideOffSeconds).SetId(SettleTweenId(*this)).OnComplete(done);
}

void CharacterObject::InteractSurface(ObjectBase* host, bool isInitStartPos) {
  ObjectBase::InteractSurface(host, isInitStartPos);
  if (!parentCache) return;
  // An initial placement keeps the saved local position and does not move; a later one glides to
  // the seat's target.
  SettleOnParent(/*moveThere=*/!isInitStartPos, /*keepLocalPlace=*/isInitStartPos);
}

// Callers make sure parentCache is set. The target is the host's top anchor, or its own position
// without one, plus the character's offset and the surface's. With the anchor at y 1.0, an offset
// of 0.2 and a surface offset of -0.1, the character goes to y 1.1.
void CharacterObject::SettleOnParent(bool moveThere, bool keepLocalPlace) {
  ObjectBase* parent = parentCache.Get();
  glm::vec3 target = parent->node().Position();
  if (parent->dragAndDrop != nullptr && parent->dragAndDrop->trnTop != nullptr) {
    target = parent->dragAndDrop->trnTop->Position();
  }
  target += offset;
  if (animationControl_ != nullptr) {
    // Emptied first, so a host without surface parameters does not inherit those of the last seat.
    animationControl_->currentSurface = {};
    if (const auto* surface = parent->node().GetComponent<InteractiveSurfaceParameter>()) {
      animationControl_->currentSurface = {true, surface->offsetToSurface, surface->isFlip, surface->isIgnoreFlip};
      // A surface that ignores flipping leaves the character facing as it was; any other turns it,
      // which also records the facing.
      if (!surface->isIgnoreFlip) FlipObject(surface->isFlip);
      target += surface->offsetToSurface;
    }
  }
  if (keepLocalPlace) {
    node().SetLocalPosition(glm::vec3(objectData.localPosX, objectData.localPosY, 0.0f));
  }
  // No move is made, so the present place is saved and the settling finishes at once.
  if (!moveThere || KeepsDropPoint(parent->objectID)) {
    SavePosObject();
    SetOrderLayer(-1);
    AfterSettle();
    return;
  }
  engine::Tweens* tweens = Motion::TweensOf(node());
  if (tweens == nullptr) {
    AfterSettle();
    return;
  }
  // A move from an earlier placement is stopped first, or two tweens would pull the same node to
  // different places.
  tweens->Kill(SettleTweenId(*this));
  tweens->Move(&node(), target, kSettleSeconds)
      .SetId(SettleTweenId(*this))
      .OnComplete([self = engine::Handle<CharacterObject>(this), host = engine::Handle<ObjectBase>(parent)] {
        // The seat may be gone, or the character in a finger or elsewhere again.
        if (!self.IsValid() || !host.IsValid()) return;
        CharacterObject* me = self.Get();
        // A different parent means another placement took over during the move, and that one does
        // its own saving and ordering.
        if (me->parentCache.Get() != host.Get()) return;
        if (me->dragAndDrop != nullptr && me->dragAndDrop->isDragging) return;
        me->SavePosObject();
        // The order is recomputed before AfterSettle, because DrawInFrontOfSeatmates starts from
        // the value it finds and may raise it.
        me->SetOrderLayer(-1);
        me->AfterSettle();
      });
}

// The common end of dropping, sliding and settling. The position and base order should be final by
// now, since nothing here moves the character.
void CharacterObject::AfterSettle() {
  DrawInFrontOfSeatmates();
  SetUpEmo();
  // A drop that no release of this character preceded (a restore, an object placing it) toggles
  // the circle itself.
  if (!didSetUpEmo && animationControl_ != nullptr) {
    if (EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(node().GetScene()->GetEngine()))
      view->CheckLastSelected(*animationControl_);
  }
}

void CharacterObject::DrawInFrontOfSeatmates() {
  // Pillows and toys on a seat rest lower than a seated character's feet, so the order from height
  // alone would hide the character behind them.
  const ObjectBase* parent = parentCache.Get();
  if (parent == nullptr || sortingGroup == nullptr) return;
  // Starts from the character's own order and can only rise. With its own at 10 and seatmates at
  // 12 and 15 it becomes 16; with seatmates at 4 and 9 it stays 10.
  std::int32_t front = sortingGroup->SortingOrder();
  for (const ObjectBase* other : parent->ObjectsDirectlyInside()) {
    if (other == nullptr || other == this || other->sortingGroup == nullptr) continue;
    front = std::max(front, other->sortingGroup->SortingOrder() + 1);
  }
  // Objects without a sorting group were skipped, and an order that is already high enough is not
  // set again.
  if (front != sortingGroup->SortingOrder()) SetOrderLayer(front);
}

void CharacterObject::SetUpEmo() {
  if (animationControl_ == nullptr) return;
  EmoGroupControl_View* view = EmoGroupControl_View::OpenIn(node().GetScene()->GetEngine());
  // The order counts: the character is selected first, CallIdle then picks its posture, and the
  // ring's button is checked last, against that posture. Without an open ring only the posture is
  // chosen.
  if (view != nullptr) view->SetSelected(animationControl_);
  animationControl_->CallIdle();
  if (view != nullptr) view->CheckCharacterEmoButton();
}

// Unlike the base version this also stores the facing through SetIsOn, which is why OnStart calls
// the base directly.
void CharacterObject::FlipObject(bool isRight) {
  ObjectBase::FlipObject(isRight);
  SetIsOn(isRight);
}

bool CharacterObject::FacesRight() const {
  // fmod keeps the sign, so negative angles are brought up by a turn: -180 becomes 180 and counts
  // as right, while 360 becomes 0 and counts as left.
  float y = std::fmod(node().LocalEulerAngles().y, 360.0f);
  if (y < 0.0f) y += 360.0f;
  return y != 0.0f;
}

// --- colliders ---

void CharacterObject::ChangeColliderMode(IdleType idleType) {
  // With both colliders present exactly one is enabled: the capsule while lying, the box in the
  // other postures.
  const bool lying = idleType == IdleType::Lie;
  // Without a sleep collider the drag collider serves in every posture.
  if (sleepCollider_ == nullptr) {
    if (dragCollider_ != nullptr) dragCollider_->SetEnabled(true);
    return;
  }
  if (dragCollider_ != nullptr) dragCollider_->SetEnabled(!lying);
  sleepCollider_->SetEnabled(lying);
}

void CharacterObject::ResizeBox() {
  SkeletonSkinHandle* look = Look();
  if (look == nullptr) return;
  const SkinList* catalogue = look->Catalogue();
  // Sizes come from saved preferences: one that names no entry counts as the default.
  std::int32_t s = look->currentSize;
  // The index must fit both box tables and, when there is a catalogue, its size list too. A saved
  // size of 5 with four offsets falls back to the default, and so does a negative one.
  const auto fits = [&](std::size_t count) { return s >= 0 && static_cast<std::size_t>(s) < count; };
  if (!fits(offsetSet.size()) || !fits(sizeSet.size()) || (catalogue != nullptr && !fits(catalogue->sizeList.size()))) {
    s = SkeletonSkinHandle::kDefaultSize;
  }
  const auto index = static_cast<std::size_t>(s);
  // Checked again because the default size may lie outside a short or empty table; then that part
  // keeps its present scale or box.
  if (characterPartCollider != nullptr && catalogue != nullptr && index < catalogue->sizeList.size()) {
    const float scale = catalogue->sizeList[index];
    characterPartCollider->SetLocalScale(glm::vec3(scale));
  }
  if (dragCollider_ != nullptr && index < offsetSet.size() && index < sizeSet.size()) {
    dragCollider_->SetOffset(offsetSet[index]);
    dragCollider_->SetSize(sizeSet[index]);
  }
}

// --- animation ---

void CharacterObject::ChangeToAnim(const std::string& animName) {
  // A repeated request for the current animation does nothing, so calls made all through a drag do
  // not start it over.
  if (currentAnim == animName || animationControl_ == nullptr) return;
  animationControl_->CallAnimWithTransaction(animName, animName, 0.0f, true);
}

// Face events are dealt with first and return. The two ball sounds need no animation control and
// come before its check; the events after it drive the held item, the ball or the hands.
void CharacterObject::HandleEvent(const engine::TrackEntry& /*trackEntry*/, const engine::Event& e) {
  const std::string& n = e.name;
  // Face swaps: an event "turnon_Eye" + suffix wears "Eye/Eye" + suffix until "turnoff_Eye" + suffix.
  const auto swapped = [&](std::string_view event, std::string_view skin) {
    std::string out = n;
    ReplaceAll(out, event, skin);
    return out;
  };
  if (Contains(n, "turnon_Eye")) {
    // An event without a suffix names no skin and is ignored.
    if (n != "turnon_Eye") AddToReplaceFace(SkinType::Eye, swapped("turnon_Eye", "Eye/Eye"));
    return;
  }
  if (Contains(n, "turnon_Mouth")) {
    if (n != "turnon_Mouth") AddToReplaceFace(SkinType::Mouth, swapped("turnon_Mouth", "Mouth/Mouth"));
    return;
  }
  if (Contains(n, "turnoff_Eye")) {
    RemoveToReplaceFace(SkinType::Eye, swapped("turnoff_Eye", "Eye/Eye"));
    return;
  }
  if (Contains(n, "turnoff_Mouth")) {
    RemoveToReplaceFace(SkinType::Mouth, swapped("turnoff_Mouth", "Mouth/Mouth"));
    return;
  }
  if (n == "soundBall") {
    PlaySound(audioBall1, false);
  } else if (n == "sound_ball_on_ground") {
    PlaySound(audioBall2, false);
  }
  CharacterAnimationHandle* control = animationControl_;
  if (control == nullptr) return;
  if (n == "QuaHang" || n == "DaoLen") {
    // Moves the first hand's holder behind the body (5) or in front of the arm (21), the same
    // values as kLayerBehind and kLayerTop.
    if (ObjectBase* holder = Holder(ObjectData::kRoleFirstHand)) holder->SetOrderLayer(n == "QuaHang" ? 5 : 21);
  } else if (n == "drink") {
    control->DrinkTheDrink();
  } else if (n == "slap") {
    if (CharacterEventHandle* events = CharacterEventHandle::Of(*this)) events->PlaySound(events->eatSFXClip, false);
    control->EatTheFood();
  } else if (n == "spray_fx") {
    control->PlayItemAnim(false);
  } else if (n == "throw_basketball") {
    // The facing is passed along because the ball's flight depends on the side the character is
    // turned to.
    control->ThrowBall(FacesRight());
  } else if (n == "kick") {
    control->KickBall(FacesRight());
  } else if (n == "shoot") {
    if (CharacterEventHandle* events = CharacterEventHandle::Of(*this))
      events->PlaySound(events->cameraShootSFXClip, false);
  }
}

// --- face swaps ---

void CharacterObject::AddToReplaceFace(SkinType type, const std::string& skin) {
  // Each skin type holds one swap, and a new one takes the old one's place. Looping animations
  // repeat their events, so a swap already worn does not rebuild the skin.
  const auto it = replace_dict.find(type);
  if (it != replace_dict.end() && it->second == skin) return;
  replace_dict[type] = skin;
  CallBackCurrentFace();
}

void CharacterObject::RemoveToReplaceFace(SkinType type, const std::string& skin) {
  const auto it = replace_dict.find(type);
  // Only the swap still worn is removed. If "Eye/Eye1" was replaced by "Eye/Eye2", a late
  // "turnoff_Eye1" leaves the second in place.
  if (it == replace_dict.end() || it->second != skin) return;
  replace_dict.erase(it);
  CallBackCurrentFace();
}

void CharacterObject::ResetFace() {
  // Clears all swaps at once and updates the skin one time, without any replacement.
  replace_dict = {};
  if (SkeletonSkinHandle* look = Look()) look->UpdateCharacterSkin();
}

void CharacterObject::CallBackCurrentFace() {
  // Rebuilds the skin with the swaps now in replace_dict; an empty one gives the plain look.
  if (SkeletonSkinHandle* look = Look()) look->UpdateCharacterSkin(replace_dict);
}

// --- parts ---

SkeletonSkinHandle* CharacterObject::Look() const {
  // The handle set on the character base comes first; otherwise it is looked for on the first
  // child, the body. Callers must expect null.
  if (characterBase_ != nullptr && characterBase_->skinHandle != nullptr) return characterBase_->skinHandle;
  const engine::Node* body = node().GetChild(0);
  return body == nullptr ? nullptr : body->GetComponent<SkeletonSkinHandle>();
}

ObjectBase* CharacterObject::Holder(std::int32_t role) const {
  // Child 1 is the first hand, child 2 the second, and any other role, the head included, gets
  // child 3. The holder is the first child of that slot, so reordering children in the template
  // would mix up hands and head.
  std::size_t child = 3;
  if (role == ObjectData::kRoleFirstHand) child = 1;
  if (role == ObjectData::kRoleSecondHand) child = 2;
  const engine::Node* slot = node().GetChild(child);
  const engine::Node* holder = slot == nullptr ? nullptr : slot->GetChild(0);
  return holder == nullptr ? nullptr : holder->GetComponent<ObjectBase>();
}

// Null stands both for a missing holder and for an empty one, so callers need a single test.
ObjectBase* CharacterObject::HeldIn(std::int32_t role) const {
  const ObjectBase* holder = Holder(role);
  return holder == nullptr ? nullptr : holder->GetItemInside();
}
