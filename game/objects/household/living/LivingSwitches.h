#pragma once

#include <string>

#include "engine/assets/AssetManager.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/families/PoseTrack.h"
#include "game/objects/families/SwitchObject.h"
#include "game/objects/families/TwoStageSound.h"

// The air conditioner on the wall: its flap swings open (openAnim) and it blows (openAnimIdle,
// looping) with its hum looping, also straight away when the room opens with it on. Switched off
// live it clicks and swings shut (closeAnim, then closeAnimIdle); shut as the room opens it is
// just quiet.
class Airconditioner : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("openAnim", &Airconditioner::openAnim)
        .Field("openAnimIdle", &Airconditioner::openAnimIdle)
        .Field("closeAnim", &Airconditioner::closeAnim)
        .Field("closeAnimIdle", &Airconditioner::closeAnimIdle)
        .Field("sprOn", &Airconditioner::sprOn)
        .Field("sprOff", &Airconditioner::sprOff)
        .Field("timeAnimation", &Airconditioner::timeAnimation)
        .Field("audioOn", &Airconditioner::audioOn)
        .Field("audioOff", &Airconditioner::audioOff);
  }

  std::string openAnim = "openAnim";
  std::string openAnimIdle = "openAnimIdle";
  std::string closeAnim = "closeAnim";
  std::string closeAnimIdle = "closeAnimIdle";
  engine::AssetRef sprOn;   // flap open, blowing
  engine::AssetRef sprOff;  // flap shut
  float timeAnimation = 0.4f;
  engine::AssetRef audioOn;  // the hum, looping
  engine::AssetRef audioOff;

  const PoseTrack& Track() const { return track_; }

  void OnAwake() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;

 private:
  PoseTrack track_;
};

// The floor lamp: its shade lights up (openAnim, then openAnimIdle looping) and its glow (objLight)
// is on while it is on; switched off it dims (closeAnim). A click each way when switched live.
class Lamp : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("openAnim", &Lamp::openAnim)
        .Field("openAnimIdle", &Lamp::openAnimIdle)
        .Field("closeAnim", &Lamp::closeAnim)
        .Field("CloseAnimIdle", &Lamp::closeAnimIdle)
        .Field("sprOn", &Lamp::sprOn)
        .Field("sprOff", &Lamp::sprOff)
        .Field("timeAnimation", &Lamp::timeAnimation)
        .Field("objLight", &Lamp::objLight)
        .Field("audioOn", &Lamp::audioOn)
        .Field("audioOff", &Lamp::audioOff);
  }

  std::string openAnim = "openAnim";
  std::string openAnimIdle = "openAnimIdle";
  std::string closeAnim = "closeAnim";
  std::string closeAnimIdle = "CloseAnimIdle";  // given: CloseAnimIdle
  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  float timeAnimation = 0.3f;
  engine::Node* objLight = nullptr;
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;

  const PoseTrack& Track() const { return track_; }

  void OnAwake() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;

 private:
  PoseTrack track_;
};

// A pair of speakers played together: on, both boxes thump (on, looping) and throw notes
// (parMusic1, parMusic2) while the start jingle plays and then the tune loops; off, both settle
// (off) and the notes stop, with a click and the tune's wait cut short when switched live.
class Speaker : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("skeletonAnim1", &Speaker::skeletonAnim1)
        .Field("skeletonAnim2", &Speaker::skeletonAnim2)
        .Field("parMusic1", &Speaker::parMusic1)
        .Field("parMusic2", &Speaker::parMusic2)
        .Field("on", &Speaker::on)
        .Field("off", &Speaker::off)
        .Field("sprOn", &Speaker::sprOn)
        .Field("sprOff", &Speaker::sprOff)
        .Field("timeBeat", &Speaker::timeBeat)
        .Field("audioOn", &Speaker::audioOn)
        .Field("audioLoop", &Speaker::audioLoop)
        .Field("audioOff", &Speaker::audioOff)
        .Field("timeAudioOn", &Speaker::timeAudioOn);
  }

  engine::SpriteRenderer* skeletonAnim1 = nullptr;  // the left box
  engine::SpriteRenderer* skeletonAnim2 = nullptr;  // the right box
  engine::ParticleEmitter* parMusic1 = nullptr;
  engine::ParticleEmitter* parMusic2 = nullptr;
  std::string on = "on";
  std::string off = "off";
  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  float timeBeat = 0.45f;  // one thump of the boxes
  engine::AssetRef audioOn;
  engine::AssetRef audioLoop;
  engine::AssetRef audioOff;
  float timeAudioOn = 0.2f;  // the length of audioOn
  TwoStageSound sound;

  const PoseTrack& Track1() const { return track1_; }
  const PoseTrack& Track2() const { return track2_; }
  bool IsWaitingForLoop() const { return sound.IsWaiting(); }

  void OnAwake() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;

 private:
  PoseTrack track1_;
  PoseTrack track2_;
};
