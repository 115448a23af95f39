/*
 * Carries out the named events of emotes, which move the held item between the hands and set it in
 * place. RunEvent looks the name up in a fixed table; its row tells which hand takes the item,
 * which bone the hand follows, where the item sits, its layer, and an extra such as a sound. The
 * item is the animation handle's currentItem, and without one the table's events do nothing. The
 * Hold methods take the same steps for food, drink and the football without the table.
 * SetHandDefault brings the hands, sound, book and game pad back to rest.
 */
#include "game/characters/CharacterEventHandle.h"

#include <array>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/characters/CharacterBodyPart.h"
#include "game/characters/CharacterObject.h"
#include "game/characters/EmoGroupControlView.h"
#include "game/characters/HandObject.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectData.h"

namespace {

// The component's node must already be in a scene.
engine::Engine& EngineOf(const engine::Component& c) { return c.node().GetScene()->GetEngine(); }

using Self = CharacterEventHandle;

// How a row of the event table moves the current item.
enum class BoneMode {
  Named,             // the hand follows the row's bone, with its rotation and scale
  Rest,              // the hands return to rest
  FirstHandDefault,  // the hand follows the first hand's own bone, with its rotation and scale
  NoAnchor,          // only a change of hands
};

// What a row does besides moving the item. TurnRight acts before the move; the others act after
// it, once the item is known to be in the hand.
enum class Extra { None, Book, Gaming, Guitar, ItemAnimLoop, ItemAnimOnce, Firework, TurnRight };

// Members are named by pointer to member, so a single table serves every handle, each with its own
// anchors and bones. A row uses either anchor or anchors with index, and bone or bones in the same
// way; a pure change of hands uses none of them.
struct Row {
  std::string_view name;
  int hand = 0;
  Self::Anchor Self::*anchor = nullptr;
  std::vector<Self::Anchor> Self::*anchors = nullptr;  // with index
  std::string Self::*bone = nullptr;
  std::vector<std::string> Self::*bones = nullptr;  // with index
  std::size_t index = 0;
  BoneMode mode = BoneMode::Named;
  int layer = Self::kLayerFront;
  Extra extra = Extra::None;
};

constexpr int kBehind = Self::kLayerBehind;
constexpr int kFront = Self::kLayerFront;
constexpr int kTop = Self::kLayerTop;

Row Named(std::string_view name, int hand, Self::Anchor Self::*anchor, std::string Self::*bone, int layer,
          Extra extra = Extra::None) {
  Row r;
  r.name = name;
  r.hand = hand;
  r.anchor = anchor;
  r.bone = bone;
  r.layer = layer;
  r.extra = extra;
  return r;
}

// The null bone ends as an empty name in RunMove, and FixPosition takes an empty name as the order
// to put both hands at rest.
Row AtRest(std::string_view name, int hand, Self::Anchor Self::*anchor, int layer, Extra extra = Extra::None) {
  Row r = Named(name, hand, anchor, nullptr, layer, extra);
  r.mode = BoneMode::Rest;
  return r;
}

// Either bone or bones may be null: the guitar rows share one bone but have an anchor each, while
// the water bottle rows have both an anchor and a bone each.
Row FromList(std::string_view name, int hand, std::vector<Self::Anchor> Self::*anchors, std::size_t index,
             std::string Self::*bone, std::vector<std::string> Self::*bones, int layer, Extra extra = Extra::None) {
  Row r = Named(name, hand, nullptr, bone, layer, extra);
  r.anchors = anchors;
  r.bones = bones;
  r.index = index;
  return r;
}

Row Swap(std::string_view name, int hand) {
  Row r;
  r.name = name;
  r.hand = hand;
  r.mode = BoneMode::NoAnchor;
  r.layer = kFront;
  return r;
}

// The emote events that move the current item. "dance", "food" and "sleep" move nothing and are
// handled on their own.
const std::vector<Row>& Rows() {
  // Built once, on the first call, and constant from then on, so the pointers RowFor hands out
  // stay valid.
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    r.push_back(Named("basketball", 0, &Self::basketballPos, &Self::basketballBone, kBehind));
    r.push_back(Named("basketball2", 0, &Self::basketballPos2, &Self::basketballBone, kTop));
    // Has the anchor and bone of "basketball" and differs from it in the layer alone.
    r.push_back(Named("basketballfront", 0, &Self::basketballPos, &Self::basketballBone, kTop));
    r.push_back(Named("book", 1, &Self::bookPos, &Self::bookPosBone, kFront, Extra::Book));
    r.push_back(Named("brush_body", 1, &Self::banchaiBodyPos, &Self::banchaiBodyPosBone, kFront));
    r.push_back(Named("brush_teeth", 0, &Self::banchaiPos, &Self::banchaiPosBone, kFront));
    r.push_back(Named("camera", 1, &Self::cameraPos, &Self::cameraPosBone, kFront));
    r.push_back(Named("coiStadium", 1, &Self::coiStadiumPos, &Self::coiStadiumBone, kTop));
    r.push_back(Named("comb", 0, &Self::combPos, &Self::combPosBone, kBehind));
    r.push_back(Named("cupStadium", 0, &Self::cupStadiumPos, &Self::cupStadiumBone, kTop));
    r.push_back(AtRest("denlong", 0, &Self::denlongPos, kBehind));
    r.push_back(Named("dia_than", 0, &Self::penPos, &Self::penPosBone, kFront));
    r.push_back(Swap("FirstHand", 0));
    r.push_back(AtRest("fireworknoBum", 0, &Self::denlongPos, kBehind, Extra::Firework));
    r.push_back(Named("football", 0, &Self::footballPos, &Self::footballBone, kTop));
    r.push_back(Named("football_kick", 0, &Self::footballPos, &Self::footballBone, kTop, Extra::TurnRight));
    r.push_back(Named("fork", 0, &Self::forkPos, &Self::forkPosBone, kFront));
    r.push_back(Named("gaming", 0, &Self::gamingPos, &Self::gamingPosBone, kFront, Extra::Gaming));
    Row gen = Named("gen", 0, &Self::genPos, nullptr, kTop);
    // With Named and no bone the name would come out empty and the hands would go to rest. This
    // mode takes the first hand's own bone instead.
    gen.mode = BoneMode::FirstHandDefault;
    r.push_back(gen);
    for (std::size_t i = 0; i < 3; ++i) {
      static constexpr std::array<std::string_view, 3> kGuitar{"guitar1", "guitar2", "guitar3"};
      // The index picks the anchor and later the sound as well: "guitar2" has index 1 and uses
      // guitarPos[1] with guitarClip[1].
      r.push_back(FromList(kGuitar[i], 0, &Self::guitarPos, i, &Self::guitarPosBone, nullptr, kFront, Extra::Guitar));
    }
    r.push_back(AtRest("hairdryer1", 0, &Self::hairdryerPos, kTop, Extra::ItemAnimLoop));
    r.push_back(AtRest("hairdryer2", 0, &Self::hairdryerPos1, kTop, Extra::ItemAnimLoop));
    r.push_back(Named("knife", 1, &Self::knifePos, &Self::knifePosBone, kFront));
    r.push_back(Named("lo_gia_vi", 0, &Self::giaviPos, &Self::giaviPosBone, kFront));
    r.push_back(Named("luckymoney", 0, &Self::lixiPos, &Self::lixiPosBone, kBehind));
    r.push_back(Named("magnet", 1, &Self::magnetPos, &Self::magnetBone, kTop));
    r.push_back(Named("microscope", 0, &Self::microScopePos, &Self::microScopeBone, kTop));
    r.push_back(Named("Pan", 0, &Self::panPos, &Self::panPosBone, kFront));
    r.push_back(Named("pen", 0, &Self::penPos, &Self::penPosBone, kFront));
    r.push_back(Named("phone", 1, &Self::phonePos, &Self::phonePosBone, kFront));
    r.push_back(Named("pillow", 1, &Self::pillowPos, &Self::pillowPosBone, kFront));
    r.push_back(Named("RubBody", 1, &Self::rubPos, &Self::rubPosBone, kFront));
    r.push_back(
        Named("scissorsSalon", 1, &Self::scissorsSalonPos, &Self::scissorsSalonBone, kTop, Extra::ItemAnimLoop));
    r.push_back(Swap("SecondHand", 1));
    r.push_back(Named("spray_hair", 0, &Self::spray_hairPos, &Self::spray_hairBone, kTop, Extra::ItemAnimLoop));
    r.push_back(AtRest("straightener", 1, &Self::straightenerPos, kTop, Extra::ItemAnimOnce));
    r.push_back(Named("test_tube", 0, &Self::testTubePos, &Self::testTubeBone, kTop));
    r.push_back(Named("trimmer", 1, &Self::trimmerPos, &Self::trimmerPosBone, kTop, Extra::ItemAnimLoop));
    r.push_back(Named("trimmer2", 1, &Self::trimmer2Pos, &Self::trimmerPosBone, kTop, Extra::ItemAnimLoop));
    r.push_back(FromList("water_bottle", 0, &Self::waterBottle, 0, nullptr, &Self::waterBottleBone, kBehind));
    r.push_back(FromList("water_bottle2", 1, &Self::waterBottle, 1, nullptr, &Self::waterBottleBone, kFront));
    return r;
  }();
  return rows;
}

const Row* RowFor(std::string_view name) {
  for (const Row& r : Rows()) {
    // The names must match exactly, case included: "Pan" is found and "pan" is not. An unknown
    // name gives null, which RunMove passes over.
    if (r.name == name) return &r;
  }
  return nullptr;
}

// Goes through the components with a dynamic_cast, so T may be an interface that a component
// implements beside its component base. Components already marked for destruction are skipped,
// since they are about to go.
template <class T>
T* FindOn(ObjectBase& item) {
  for (const auto& c : item.node().Components()) {
    if (c->IsMarkedForDestroy()) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  }
  return nullptr;
}

}  // namespace

CharacterEventHandle* CharacterEventHandle::Of(const CharacterObject& character) {
  return character.node().GetComponent<CharacterEventHandle>();
}

void CharacterEventHandle::Awake() {
  // A handle set beforehand is kept; the search on the own node just fills a gap.
  if (anim == nullptr) anim = node().GetComponent<CharacterAnimationHandle>();
}

CharacterObject* CharacterEventHandle::Character() const { return node().GetComponent<CharacterObject>(); }

ObjectBase* CharacterEventHandle::HandHolder(int hand) const {
  CharacterObject* character = Character();
  // Hand 0 is the first hand and 1 the second; any other number has no holder.
  if (character == nullptr || (hand != 0 && hand != 1)) return nullptr;
  return character->Holder(hand == 0 ? ObjectData::kRoleFirstHand : ObjectData::kRoleSecondHand);
}

engine::BoneFollower* CharacterEventHandle::Follower(int hand) const {
  if (hand < 0 || static_cast<std::size_t>(hand) >= handfollow.size()) return nullptr;
  return handfollow[static_cast<std::size_t>(hand)];
}

std::string CharacterEventHandle::DefaultBone(int hand) const {
  if (hand < 0 || static_cast<std::size_t>(hand) >= handfollowDefault.size()) return {};
  return handfollowDefault[static_cast<std::size_t>(hand)];
}

void CharacterEventHandle::DropFromHand(int hand) {
  auto* holder = dynamic_cast<HandObject*>(HandHolder(hand));
  if (holder == nullptr) return;
  // The hand's zone does the dropping when there is one; a holder without a zone drops the item
  // itself.
  if (holder->myBodyPart != nullptr) {
    holder->myBodyPart->DropItemOnHand(true);
  } else {
    holder->DropItemInside(true);
  }
}

bool CharacterEventHandle::IntoHand(int hand, ObjectBase& item) {
  auto* holder = dynamic_cast<HandObject*>(HandHolder(hand));
  if (holder == nullptr) return false;
  // This test comes before the drop, because DropFromHand would otherwise let go of the very item
  // that is to be held.
  if (item.parentCache.Get() == holder) return true;
  DropFromHand(hand);
  if (holder->myBodyPart != nullptr) {
    holder->myBodyPart->SetFixItemOnHand(item);
  } else {
    holder->SetChild(&item, true, false);
  }
  // The parent is read back because the holder can refuse the item, and callers must not place an
  // item that did not arrive.
  return item.parentCache.Get() == holder;
}

void CharacterEventHandle::Follow(int hand, const std::string& bone, bool withRotationAndScale) {
  engine::BoneFollower* follower = Follower(hand);
  if (follower == nullptr) return;
  follower->SetBone(bone);
  follower->SetFollowRotation(withRotationAndScale);
  follower->SetFollowScale(withRotationAndScale);
  // At once, so that an item placed next lands at its anchor with the hand already on the bone.
  follower->Follow();
}

void CharacterEventHandle::PlaceAt(ObjectBase& item, const engine::Node* anchor) {
  if (anchor == nullptr) return;
  // World position and rotation are copied once; the item is not tied to the anchor. With no
  // anchor it stays where the hand put it.
  item.node().SetPosition(anchor->Position());
  item.node().SetRotation(anchor->Rotation());
}

void CharacterEventHandle::PlaySound(const engine::AssetRef& clip, bool isLoop) {
  if (sfxSource == nullptr) return;
  // The old sound ends even when the new clip has no key, so an empty clip simply means silence.
  sfxSource->Stop();
  if (clip.key.empty()) return;
  sfxSource->SetClip(clip);
  sfxSource->SetLoop(isLoop);
  sfxSource->Play();
}

void CharacterEventHandle::StopSound() {
  if (sfxSource != nullptr) sfxSource->Stop();
}

void CharacterEventHandle::LayerSet(int layerIndex, int hand) {
  if (ObjectBase* holder = HandHolder(hand)) holder->SetOrderLayer(layerIndex);
}

void CharacterEventHandle::SetHandDefault() {
  StopSound();
  for (int hand = 0; hand < 2; ++hand) {
    if (engine::BoneFollower* follower = Follower(hand)) {
      follower->SetBone(DefaultBone(hand));
      follower->SetFollowRotation(false);
      follower->SetFollowScale(false);
      // The follower stops turning the hand here, so the rotation last taken from a bone would
      // stay without this reset to identity.
      follower->node().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }
  // The handles hold plain components, so the cast leads back to the interface. An empty or
  // expired handle gives null and is skipped.
  if (auto* book = dynamic_cast<EmoteBook*>(currentBook.Get())) {
    book->AnimOn(false);
    currentBook.Reset();
  } else if (auto* pad = dynamic_cast<EmoteGamePad*>(currentGamingHandle.Get())) {
    pad->AnimOn(false);
    currentGamingHandle.Reset();
  }
  LayerSet(kLayerRest, 0);
  LayerSet(kLayerRest, 1);
}

void CharacterEventHandle::ResetObjectOnHand() {
  ObjectBase* item = anim != nullptr ? anim->currentItem.Get() : nullptr;
  if (item == nullptr) return;
  // Zero offset and no rotation, relative to the item's parent, put the item exactly on the hand's
  // holder.
  item->node().SetLocalPosition(glm::vec3(0.0f));
  item->node().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CharacterEventHandle::ChangeHand(int handWillHold, int dropAt) {
  ObjectBase* item = anim != nullptr ? anim->currentItem.Get() : nullptr;
  // Nothing to move: the emote was offered without a held item (a damaged list). Doing nothing.
  if (item == nullptr) return;
  // Asked before IntoHand, since afterwards the parent is the target hand in any case. The emote
  // view is set up again only when the item really changed hands.
  const bool moved = item->parentCache.Get() != HandHolder(handWillHold);
  if (!IntoHand(handWillHold, *item)) return;
  if (moved) {
    if (auto* view = EmoGroupControl_View::OpenIn(EngineOf(*this))) view->EmoAutoInit(*anim, *item);
  }
  // A dropAt of -1 empties no hand. With the item going from hand 0 to hand 1 and dropAt 0,
  // whatever hand 0 still holds falls free.
  if (dropAt >= 0 && dropAt != handWillHold) DropFromHand(dropAt);
}

void CharacterEventHandle::FixPosition(int handWillHold, engine::Node* posFix, int dropAt, const std::string& bone) {
  ObjectBase* item = anim != nullptr ? anim->currentItem.Get() : nullptr;
  if (item == nullptr) return;
  // Passes -1 so that the other hand is emptied only at the end, after the item has been placed.
  ChangeHand(handWillHold, -1);
  if (item->parentCache.Get() != HandHolder(handWillHold)) return;
  if (bone.empty()) {
    // This also stops the sound and sets both hands to the resting layer, so the caller has to set
    // its layer and start its extras after FixPosition.
    SetHandDefault();
  } else {
    Follow(handWillHold, bone, true);
  }
  PlaceAt(*item, posFix);
  if (dropAt >= 0 && dropAt != handWillHold) DropFromHand(dropAt);
}

namespace {
// Counts how deep item moves are nested and takes its count back on every way out of the scope. A
// count, unlike a flag, stays above zero when an inner move ends inside an outer one: 1, 2, 1, 0.
struct MovingItems {
  explicit MovingItems(int& depth) : depth_(depth) { ++depth_; }
  ~MovingItems() { --depth_; }
  MovingItems(const MovingItems&) = delete;
  MovingItems& operator=(const MovingItems&) = delete;
  int& depth_;
};
}  // namespace

void CharacterEventHandle::RunEvent(const std::string& eventName) {
  MovingItems guard(movingItems_);
  RunMove(eventName);
}

void CharacterEventHandle::RunMove(const std::string& eventName) {
  // Each event ends the sound of the one before it, even when its own name is unknown. The looping
  // sleep sound therefore lasts until the next event or another StopSound.
  StopSound();
  if (eventName == "dance") {
    CharacterObject* character = Character();
    ObjectBase* place = character != nullptr ? character->parentCache.Get() : nullptr;
    // The dance event reaches the carpet the character is on, not a held item, and so works with
    // empty hands.
    if (place != nullptr && place->objectID == ObjectID::ID::CarpetAudition) place->OnState(false);
    return;
  }
  if (eventName == "food") {
    ObjectBase* item = anim != nullptr ? anim->currentItem.Get() : nullptr;
    // anim cannot be null here, because the item was reached through it.
    if (item != nullptr) anim->CallAnimationEat(*item);
    return;
  }
  if (eventName == "sleep") {
    PlaySound(sleepSFXClip, true);
    return;
  }
  const Row* row = RowFor(eventName);
  if (row == nullptr) return;
  ObjectBase* item = anim != nullptr ? anim->currentItem.Get() : nullptr;
  if (item == nullptr) return;
  // The turn comes before the placing, as PlaceAt reads the anchor's world position at the moment
  // it is called.
  if (row->extra == Extra::TurnRight) {
    if (CharacterObject* character = Character(); character != nullptr && !character->FacesRight()) {
      character->FlipObject(true);
    }
  }
  // Gives 1 for hand 0 and 0 for hand 1. That hand is emptied once the item is settled, so an
  // emote leaves one thing held.
  const int other = 1 - row->hand;
  if (row->mode == BoneMode::NoAnchor) {
    ChangeHand(row->hand, other);
  } else {
    Anchor anchor = nullptr;
    if (row->anchor != nullptr) anchor = this->*row->anchor;
    // A list too short for the index leaves the anchor null, and PlaceAt then leaves the item
    // where it is.
    if (row->anchors != nullptr && row->index < (this->*row->anchors).size())
      anchor = (this->*row->anchors)[row->index];
    // Stays empty for Rest rows and for rows whose bone has no name set; both send the hands to
    // rest in FixPosition.
    std::string bone;
    if (row->mode == BoneMode::FirstHandDefault) {
      bone = DefaultBone(0);
    } else if (row->mode == BoneMode::Named) {
      if (row->bone != nullptr) bone = this->*row->bone;
      if (row->bones != nullptr && row->index < (this->*row->bones).size()) bone = (this->*row->bones)[row->index];
    }
    FixPosition(row->hand, anchor, other, bone);
  }
  // The item may have refused the hand (a holder missing on a damaged figure).
  if (item->parentCache.Get() != HandHolder(row->hand)) return;
  // Must follow FixPosition, which may have put both hands at the resting layer.
  LayerSet(row->layer, row->hand);
  switch (row->extra) {
    case Extra::Book:
      if (auto* book = FindOn<EmoteBook>(*item)) {
        // Remembered so that SetHandDefault can switch the book off again when the hands return to
        // rest.
        currentBook = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(book));
        book->AnimOn(true);
      }
      break;
    case Extra::Gaming:
      if (auto* pad = FindOn<EmoteGamePad>(*item)) {
        currentGamingHandle = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(pad));
        pad->AnimOn(true);
      }
      break;
    case Extra::Guitar:
      if (row->index < guitarClip.size()) PlaySound(guitarClip[row->index], true);
      break;
    case Extra::ItemAnimLoop:
      anim->PlayItemAnim(true);
      break;
    case Extra::ItemAnimOnce:
      anim->PlayItemAnim(false);
      break;
    case Extra::Firework:
      if (auto* wire = FindOn<EmoteFirework>(*item)) wire->FireWorkExplode();
      break;
    case Extra::None:
    case Extra::TurnRight:
      break;
  }
}

void CharacterEventHandle::HoldFood(ObjectBase& food) {
  if (!IntoHand(0, food)) return;
  PlaceAt(food, foodPos);
  Follow(0, DefaultBone(0), true);
  // Placed a second time because Follow has just moved the hand, and an item hanging on it may
  // have moved along. This last placing is the one that counts.
  PlaceAt(food, foodPos);
  LayerSet(kLayerFront, 0);
}

void CharacterEventHandle::HoldDrink(ObjectBase& drink) {
  if (!IntoHand(0, drink)) return;
  // Without a drink bone of its own the hand follows its default bone, but with rotation and
  // scale, unlike at rest.
  Follow(0, drinkBone.empty() ? DefaultBone(0) : drinkBone, true);
  PlaceAt(drink, drinkPos);
  LayerSet(kLayerTop, 0);
}

void CharacterEventHandle::HoldFootBall(ObjectBase& ball) {
  // Both hands are emptied first, so the football is the only thing held. If the ball was in a
  // hand already, it is let go with the rest before hand 0 takes it.
  DropFromHand(0);
  DropFromHand(1);
  if (!IntoHand(0, ball)) return;
  Follow(0, footballBone, true);
  PlaceAt(ball, footballPos);
  LayerSet(kLayerTop, 0);
  if (anim == nullptr) return;
  // As when a hand takes an item, the emote view is set up before the idle is chosen, but
  // currentItem is left as it was.
  if (auto* view = EmoGroupControl_View::OpenIn(EngineOf(*this))) view->EmoAutoInit(*anim, ball);
  anim->CallIdle();
}
