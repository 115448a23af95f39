#pragma once

#include "engine/assets/AssetManager.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/families/RunningSwitch.h"
#include "game/objects/families/SwitchObject.h"

// The study computer. Switched on it lights its screen if the screen is dark; switched off it
// silences its speaker and leaves the screen lit (a child switches the screen off by itself). The
// screen and the speaker are switched as a tap would, with their sounds, even while the case only
// takes back its state as the room opens.
class ComputerCase : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("baseScreen", &ComputerCase::baseScreen)
        .Field("baseSpeaker", &ComputerCase::baseSpeaker)
        .Field("sprOn", &ComputerCase::sprOn)
        .Field("sprOff", &ComputerCase::sprOff)
        .Field("objOn", &ComputerCase::objOn)
        .Field("audioOn", &ComputerCase::audioOn)
        .Field("audioOff", &ComputerCase::audioOff);
  }

  ObjectBase* baseScreen = nullptr;   // a node switch: the picture on the screen
  ObjectBase* baseSpeaker = nullptr;  // the StudySpeaker
  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  engine::Node* objOn = nullptr;  // optional: the power light
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
};

// The computer's speaker: a running switch (its start, then the music) whose two cones
// (skeletonAnim1, skeletonAnim2) take their playing look together while notes rise from both sides
// (parMusic1, parMusic2). It plays only through a running computer: switched on while the case is
// off it does nothing, and when the room opens it takes back its state only if the case is on.
class StudySpeaker : public RunningSwitch {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    RunningSwitch::Describe(t);
    t.Field("objectCase", &StudySpeaker::objectCase)
        .Field("skeletonAnim1", &StudySpeaker::skeletonAnim1)
        .Field("skeletonAnim2", &StudySpeaker::skeletonAnim2)
        .Field("sprConeOn", &StudySpeaker::sprConeOn)
        .Field("sprConeOff", &StudySpeaker::sprConeOff)
        .Field("parMusic1", &StudySpeaker::parMusic1)
        .Field("parMusic2", &StudySpeaker::parMusic2);
  }

  ObjectBase* objectCase = nullptr;  // the ComputerCase it plays through
  // The two cones; both change look at once.
  engine::SpriteRenderer* skeletonAnim1 = nullptr;
  engine::SpriteRenderer* skeletonAnim2 = nullptr;
  engine::AssetRef sprConeOn;
  engine::AssetRef sprConeOff;
  engine::ParticleEmitter* parMusic1 = nullptr;  // optional
  engine::ParticleEmitter* parMusic2 = nullptr;  // optional

  void OnStart() override;
  // Refused, without a sound, while the computer is off.
  void OnState(bool initState) override;

 protected:
  void Switched(bool on, bool initState) override;

 private:
  bool CaseIsOn() const { return objectCase != nullptr && objectCase->IsOn(); }
};
