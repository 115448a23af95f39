#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/characters/CharacterAnimationHandle.h"

class CharacterObject;
class ObjectBase;

// Parts of held items that an emote switches on: the pages of a book, the lights of a game pad.
// The item kinds that have one implement it on a component of the item's node.
class EmoteItemAnimation {
 public:
  virtual void AnimOn(bool isOn) = 0;

 protected:
  ~EmoteItemAnimation() = default;
};
// The book a character reads and the game pad it plays with are told apart by these two.
class EmoteBook : public EmoteItemAnimation {
 protected:
  ~EmoteBook() = default;
};
class EmoteGamePad : public EmoteItemAnimation {
 protected:
  ~EmoteGamePad() = default;
};
// A firework wire held in the hand goes off when its emote starts.
class EmoteFirework {
 public:
  virtual void FireWorkExplode() = 0;

 protected:
  ~EmoteFirework() = default;
};

// Moves the item an emote uses into the right hand, at the right place and angle, makes the hand
// follow the bone the animation moves, and orders it in front of or behind the body; also holds
// the anchors of eating, drinking and the ball at the foot, and plays the emotes' sounds. One per
// character, on its root; anchors and bones are authored on the character template.
class CharacterEventHandle : public engine::Component {
 public:
  // Hands' layer orders: behind the body, in front of it, in front of the arm; and at rest.
  static constexpr int kLayerBehind = 5;
  static constexpr int kLayerFront = 11;
  static constexpr int kLayerTop = 21;
  static constexpr int kLayerRest = 100;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("genPos", &CharacterEventHandle::genPos)
        .Field("foodPos", &CharacterEventHandle::foodPos)
        .Field("drinkPos", &CharacterEventHandle::drinkPos)
        .Field("drinkBone", &CharacterEventHandle::drinkBone)
        .Field("banchaiPos", &CharacterEventHandle::banchaiPos)
        .Field("banchaiPosBone", &CharacterEventHandle::banchaiPosBone)
        .Field("banchaiBodyPos", &CharacterEventHandle::banchaiBodyPos)
        .Field("banchaiBodyPosBone", &CharacterEventHandle::banchaiBodyPosBone)
        .Field("rubPos", &CharacterEventHandle::rubPos)
        .Field("rubPosBone", &CharacterEventHandle::rubPosBone)
        .Field("panPos", &CharacterEventHandle::panPos)
        .Field("panPosBone", &CharacterEventHandle::panPosBone)
        .Field("giaviPos", &CharacterEventHandle::giaviPos)
        .Field("giaviPosBone", &CharacterEventHandle::giaviPosBone)
        .Field("guitarPos", &CharacterEventHandle::guitarPos)
        .Field("guitarClip", &CharacterEventHandle::guitarClip)
        .Field("guitarPosBone", &CharacterEventHandle::guitarPosBone)
        .Field("waterBottle", &CharacterEventHandle::waterBottle)
        .Field("waterBottleBone", &CharacterEventHandle::waterBottleBone)
        .Field("knifePos", &CharacterEventHandle::knifePos)
        .Field("knifePosBone", &CharacterEventHandle::knifePosBone)
        .Field("forkPos", &CharacterEventHandle::forkPos)
        .Field("forkPosBone", &CharacterEventHandle::forkPosBone)
        .Field("phonePos", &CharacterEventHandle::phonePos)
        .Field("phonePosBone", &CharacterEventHandle::phonePosBone)
        .Field("bookPos", &CharacterEventHandle::bookPos)
        .Field("bookPosBone", &CharacterEventHandle::bookPosBone)
        .Field("pillowPos", &CharacterEventHandle::pillowPos)
        .Field("pillowPosBone", &CharacterEventHandle::pillowPosBone)
        .Field("cameraPos", &CharacterEventHandle::cameraPos)
        .Field("cameraPosBone", &CharacterEventHandle::cameraPosBone)
        .Field("combPos", &CharacterEventHandle::combPos)
        .Field("combPosBone", &CharacterEventHandle::combPosBone)
        .Field("gamingPos", &CharacterEventHandle::gamingPos)
        .Field("gamingPosBone", &CharacterEventHandle::gamingPosBone)
        .Field("penPos", &CharacterEventHandle::penPos)
        .Field("penPosBone", &CharacterEventHandle::penPosBone)
        .Field("discPos", &CharacterEventHandle::discPos)
        .Field("discPosBone", &CharacterEventHandle::discPosBone)
        .Field("lixiPos", &CharacterEventHandle::lixiPos)
        .Field("lixiPosBone", &CharacterEventHandle::lixiPosBone)
        .Field("denlongPos", &CharacterEventHandle::denlongPos)
        .Field("trimmerPos", &CharacterEventHandle::trimmerPos)
        .Field("trimmer2Pos", &CharacterEventHandle::trimmer2Pos)
        .Field("trimmerPosBone", &CharacterEventHandle::trimmerPosBone)
        .Field("scissorsSalonPos", &CharacterEventHandle::scissorsSalonPos)
        .Field("scissorsSalonBone", &CharacterEventHandle::scissorsSalonBone)
        .Field("spray_hairPos", &CharacterEventHandle::spray_hairPos)
        .Field("spray_hairBone", &CharacterEventHandle::spray_hairBone)
        .Field("basketballPos", &CharacterEventHandle::basketballPos)
        .Field("basketballPos2", &CharacterEventHandle::basketballPos2)
        .Field("basketballBone", &CharacterEventHandle::basketballBone)
        .Field("footballPos", &CharacterEventHandle::footballPos)
        .Field("footballBone", &CharacterEventHandle::footballBone)
        .Field("cupStadiumPos", &CharacterEventHandle::cupStadiumPos)
        .Field("cupStadiumBone", &CharacterEventHandle::cupStadiumBone)
        .Field("coiStadiumPos", &CharacterEventHandle::coiStadiumPos)
        .Field("coiStadiumBone", &CharacterEventHandle::coiStadiumBone)
        .Field("microScopePos", &CharacterEventHandle::microScopePos)
        .Field("microScopeBone", &CharacterEventHandle::microScopeBone)
        .Field("magnetPos", &CharacterEventHandle::magnetPos)
        .Field("magnetBone", &CharacterEventHandle::magnetBone)
        .Field("testTubePos", &CharacterEventHandle::testTubePos)
        .Field("testTubeBone", &CharacterEventHandle::testTubeBone)
        .Field("hairdryerPos", &CharacterEventHandle::hairdryerPos)
        .Field("hairdryerPos1", &CharacterEventHandle::hairdryerPos1)
        .Field("straightenerPos", &CharacterEventHandle::straightenerPos)
        .Field("headphonePos", &CharacterEventHandle::headphonePos)
        .Field("hatPos", &CharacterEventHandle::hatPos)
        .Field("sleepSFXClip", &CharacterEventHandle::sleepSFXClip)
        .Field("eatSFXClip", &CharacterEventHandle::eatSFXClip)
        .Field("grabSFXClip", &CharacterEventHandle::grabSFXClip)
        .Field("cameraShootSFXClip", &CharacterEventHandle::cameraShootSFXClip)
        .Field("anim", &CharacterEventHandle::anim)
        .Field("skeletonRenderer", &CharacterEventHandle::skeletonRenderer)
        .Field("handfollow", &CharacterEventHandle::handfollow)
        .Field("handfollowDefault", &CharacterEventHandle::handfollowDefault)
        .Field("sfxSource", &CharacterEventHandle::sfxSource);
  }

  using Anchor = engine::Node*;
  Anchor genPos = nullptr;
  Anchor foodPos = nullptr;
  Anchor drinkPos = nullptr;
  std::string drinkBone;
  Anchor banchaiPos = nullptr;
  std::string banchaiPosBone;
  Anchor banchaiBodyPos = nullptr;
  std::string banchaiBodyPosBone;
  Anchor rubPos = nullptr;
  std::string rubPosBone;
  Anchor panPos = nullptr;
  std::string panPosBone;
  Anchor giaviPos = nullptr;
  std::string giaviPosBone;
  std::vector<Anchor> guitarPos;  // three
  std::vector<engine::AssetRef> guitarClip;
  std::string guitarPosBone;
  std::vector<Anchor> waterBottle;  // two
  std::vector<std::string> waterBottleBone;
  Anchor knifePos = nullptr;
  std::string knifePosBone;
  Anchor forkPos = nullptr;
  std::string forkPosBone;
  Anchor phonePos = nullptr;
  std::string phonePosBone;
  Anchor bookPos = nullptr;
  std::string bookPosBone;
  Anchor pillowPos = nullptr;
  std::string pillowPosBone;
  Anchor cameraPos = nullptr;
  std::string cameraPosBone;
  Anchor combPos = nullptr;
  std::string combPosBone;
  Anchor gamingPos = nullptr;
  std::string gamingPosBone;
  Anchor penPos = nullptr;
  std::string penPosBone;
  Anchor discPos = nullptr;  // not read
  std::string discPosBone;
  Anchor lixiPos = nullptr;
  std::string lixiPosBone;
  Anchor denlongPos = nullptr;
  Anchor trimmerPos = nullptr;
  Anchor trimmer2Pos = nullptr;
  std::string trimmerPosBone;
  Anchor scissorsSalonPos = nullptr;
  std::string scissorsSalonBone;
  Anchor spray_hairPos = nullptr;
  std::string spray_hairBone;
  Anchor basketballPos = nullptr;
  Anchor basketballPos2 = nullptr;
  std::string basketballBone;
  Anchor footballPos = nullptr;
  std::string footballBone;
  Anchor cupStadiumPos = nullptr;
  std::string cupStadiumBone;
  Anchor coiStadiumPos = nullptr;
  std::string coiStadiumBone;
  Anchor microScopePos = nullptr;
  std::string microScopeBone;
  Anchor magnetPos = nullptr;
  std::string magnetBone;
  Anchor testTubePos = nullptr;
  std::string testTubeBone;
  Anchor hairdryerPos = nullptr;
  Anchor hairdryerPos1 = nullptr;
  Anchor straightenerPos = nullptr;
  Anchor headphonePos = nullptr;
  Anchor hatPos = nullptr;
  engine::AssetRef sleepSFXClip;
  engine::AssetRef eatSFXClip;
  engine::AssetRef grabSFXClip;
  engine::AssetRef cameraShootSFXClip;
  CharacterAnimationHandle* anim = nullptr;
  engine::SkeletonAnimation* skeletonRenderer = nullptr;  // not read
  std::vector<engine::BoneFollower*> handfollow;          // the followers of the two hand holders
  std::vector<std::string> handfollowDefault;             // each hand's own bone
  engine::Handle<engine::Component> currentBook;          // set by code: an EmoteBook
  engine::Handle<engine::Component> currentGamingHandle;  // set by code: an EmoteGamePad
  engine::AudioSource* sfxSource = nullptr;

  // The character's own handler, or null.
  static CharacterEventHandle* Of(const CharacterObject& character);

  void RunEvent(const std::string& eventName);
  // The current item into hand handWillHold at posFix; bone "" returns the hands to rest; hand
  // dropAt (>= 0) lets go of what it holds.
  void FixPosition(int handWillHold, engine::Node* posFix, int dropAt, const std::string& bone);
  void ChangeHand(int handWillHold, int dropAt);
  void LayerSet(int layerIndex, int hand);
  void SetHandDefault();
  void ResetObjectOnHand();
  void PlaySound(const engine::AssetRef& clip, bool isLoop);
  void StopSound();
  void HoldFood(ObjectBase& food);
  void HoldDrink(ObjectBase& drink);
  void HoldFootBall(ObjectBase& ball);
  // True while an event moves items between the hands: a hand letting go then must not choose the
  // posture again, which would end the emote that is starting.
  bool IsMovingItems() const { return movingItems_ > 0; }

 protected:
  void Awake() override;

 private:
  CharacterObject* Character() const;
  ObjectBase* HandHolder(int hand) const;
  engine::BoneFollower* Follower(int hand) const;
  std::string DefaultBone(int hand) const;
  void DropFromHand(int hand);
  // The item onto hand h when it is not there yet; false when the hand is missing.
  bool IntoHand(int hand, ObjectBase& item);
  void Follow(int hand, const std::string& bone, bool withRotationAndScale);
  static void PlaceAt(ObjectBase& item, const engine::Node* anchor);
  void RunMove(const std::string& eventName);

  int movingItems_ = 0;
};
