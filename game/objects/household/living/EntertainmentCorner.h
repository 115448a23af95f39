#pragma once

#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/render/FrameSequencePlayer.h"
#include "engine/scene/Node.h"
#include "game/objects/families/SwitchObject.h"

// A video is a list of frames the television's player cycles through.
using VideoFrames = std::vector<engine::AssetRef>;

// The big television of the entertainment corner. What it shows follows the last change among the
// television itself, the game controller and the dance carpet, the carpet before the controller:
// a dance video while the carpet is on, the game while the controller is on, else the programme.
class EntertainmentTV : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("objectPS5", &EntertainmentTV::objectPS5)
        .Field("objectCarpet", &EntertainmentTV::objectCarpet)
        .Field("objVideoPlay", &EntertainmentTV::objVideoPlay)
        .Field("objLight", &EntertainmentTV::objLight)
        .Field("audioOn", &EntertainmentTV::audioOn)
        .Field("audioOff", &EntertainmentTV::audioOff)
        .Field("videoNormal", &EntertainmentTV::videoNormal)
        .Field("videoPs5", &EntertainmentTV::videoPs5)
        .Field("videoCarpet", &EntertainmentTV::videoCarpet)
        .Field("videoPlayerTV", &EntertainmentTV::videoPlayerTV);
  }

  // Only the first ones of videoCarpet are danced to.
  static constexpr int kCarpetVideosUsed = 3;

  ObjectBase* objectPS5 = nullptr;     // the controller; optional
  ObjectBase* objectCarpet = nullptr;  // the dance carpet; optional
  engine::Node* objVideoPlay = nullptr;
  engine::Node* objLight = nullptr;  // the glow in front of the screen; optional
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;
  VideoFrames videoNormal;
  VideoFrames videoPs5;
  std::vector<VideoFrames> videoCarpet;
  engine::FrameSequencePlayer* videoPlayerTV = nullptr;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  // The controller or the carpet was switched off: the next video down the order plays.
  void ControllerWentOff();
  void CarpetWentOff();

  // The video on the screen, or null while off, before anything was chosen, or for a dance carpet
  // without videos.
  const VideoFrames* ShownVideo() const { return shown_; }

 private:
  void ChooseVideo();
  void Show(const VideoFrames& video);
  bool CarpetOn() const { return objectCarpet != nullptr && objectCarpet->IsOn(); }
  bool ControllerOn() const { return objectPS5 != nullptr && objectPS5->IsOn(); }

  const VideoFrames* shown_ = nullptr;
};

// The game controller beside the television: switched on it turns the television on (to the game
// unless someone dances); switched off the television goes back to its programme.
class PS5Controller : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("entertainmentTV", &PS5Controller::entertainmentTV)
        .Field("sprOn", &PS5Controller::sprOn)
        .Field("sprOff", &PS5Controller::sprOff)
        .Field("objOn", &PS5Controller::objOn)
        .Field("audioOn", &PS5Controller::audioOn)
        .Field("audioOff", &PS5Controller::audioOff);
  }

  EntertainmentTV* entertainmentTV = nullptr;  // optional
  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  engine::Node* objOn = nullptr;  // the lit buttons; optional
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;

  void OnState(bool initState) override;
  void OffState(bool initState) override;
};

// The dance carpet: any number of characters stand on it. On, its lights run and one of its tunes
// loops, and switched live it turns the television on to a dance video. It refuses to stop while
// anyone on it is dancing.
class CarpetAudition : public SwitchObject {
 public:
  // Only the first tunes of audioOn are played.
  static constexpr int kTunesUsed = 2;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("objectTV", &CarpetAudition::objectTV)
        .Field("sprOn", &CarpetAudition::sprOn)
        .Field("sprOff", &CarpetAudition::sprOff)
        .Field("objOn", &CarpetAudition::objOn)
        .Field("audioOn", &CarpetAudition::audioOn);
  }

  EntertainmentTV* objectTV = nullptr;  // optional
  engine::AssetRef sprOn;
  engine::AssetRef sprOff;
  engine::Node* objOn = nullptr;          // the running dance lights; optional
  std::vector<engine::AssetRef> audioOn;  // the tunes

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  // Someone on the carpet plays an animation other than standing still.
  bool SomeoneDances() const;
};
