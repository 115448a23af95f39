#pragma once

#include <string>
#include <string_view>

#include "engine/assets/AssetManager.h"
#include "game/objects/families/PoseTrack.h"
#include "game/objects/families/SwitchObject.h"

// The reversible plush octopus: a tap turns it inside out, from its happy side (skin "1", on) to
// its grumpy side (skin "2", off) and back, with a squeak both ways, also as the room opens. Held,
// it squirms (animTouch looping); let go it squirms once more and sits still.
class Octopus : public SwitchObject {
 public:
  static constexpr std::string_view kSkinOn = "1";
  static constexpr std::string_view kSkinOff = "2";

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("sprSkin1", &Octopus::sprSkin1)
        .Field("sprSkin2", &Octopus::sprSkin2)
        .Field("audioOn", &Octopus::audioOn)
        .Field("animIdle", &Octopus::animIdle)
        .Field("animTouch", &Octopus::animTouch)
        .Field("timeAnimIdle", &Octopus::timeAnimIdle)
        .Field("timeAnimTouch", &Octopus::timeAnimTouch);
  }

  engine::AssetRef sprSkin1;  // the look of skin "1"
  engine::AssetRef sprSkin2;  // the look of skin "2"
  engine::AssetRef audioOn;
  std::string animIdle = "animIdle";
  std::string animTouch = "animTouch";
  float timeAnimIdle = 1.2f;
  float timeAnimTouch = 0.4f;

  // The side shown: "1" or "2" ("" before the octopus started).
  const std::string& Skin() const { return skin_; }
  const PoseTrack& Track() const { return track_; }

  void OnAwake() override;
  void OnChangeStateDrag() override;
  void OffChangeStateDrag() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;

 protected:
  // Put away mid-squirm (into a drawer that shuts), it sits still when it is found again.
  void OnDisable() override;

 private:
  void Turn(std::string_view skin, bool initState);

  PoseTrack track_;
  std::string skin_;
};
