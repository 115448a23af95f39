/*
 * Keeps the television's picture in step with the controller and the carpet. Those two set their
 * own isOn first and then call the television, which reads it back through ControllerOn and
 * CarpetOn; called earlier, it would choose by the old state. Switching one on goes through the
 * television's OnState and so turns it on too, while the two WentOff methods do nothing if it is
 * off. In initial mode neither of them calls the television.
 */
#include "game/objects/household/living/EntertainmentCorner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/objects/families/Pose.h"

void EntertainmentTV::OnState(bool /*initState*/) {
  // The screen makes its sound also when the room opens with it on.
  pose::Sound(*this, audioOn, false);
  // Has to come before ChooseVideo, which returns at once while the television is off.
  SetIsOn(true);
  pose::Show(objVideoPlay, true);
  pose::Show(objLight, true);
  ChooseVideo();
}

void EntertainmentTV::OffState(bool /*initState*/) {
  pose::Sound(*this, audioOff, false);
  SetIsOn(false);
  pose::Show(objVideoPlay, false);
  pose::Show(objLight, false);
  if (videoPlayerTV != nullptr) videoPlayerTV->Stop();
  shown_ = nullptr;
}

void EntertainmentTV::ChooseVideo() {
  if (!IsOn()) return;
  // Five listed videos give 3 here and two give 2, so a short list is drawn from as it is.
  const int carpetVideos = std::min(static_cast<int>(videoCarpet.size()), kCarpetVideosUsed);
  if (CarpetOn()) {
    // A carpet without dance videos leaves the screen blank rather than showing another one.
    if (carpetVideos > 0) {
      Show(videoCarpet[static_cast<std::size_t>(engine::Random::Range(0, carpetVideos))]);
    } else {
      shown_ = nullptr;
      if (videoPlayerTV != nullptr) {
        videoPlayerTV->Stop();
        videoPlayerTV->SetFrames({});
      }
    }
  } else if (ControllerOn()) {
    Show(videoPs5);
  } else {
    Show(videoNormal);
  }
}

void EntertainmentTV::Show(const VideoFrames& video) {
  // Only the address is kept, so the video passed in must be one of the television's own fields,
  // not a temporary.
  shown_ = &video;
  if (videoPlayerTV == nullptr) return;
  videoPlayerTV->SetFrames(video);
  videoPlayerTV->Play();
}

void EntertainmentTV::ControllerWentOff() {
  // While the carpet is on, its dance video plays on without a new draw.
  if (!IsOn() || CarpetOn()) return;
  Show(videoNormal);
}

void EntertainmentTV::CarpetWentOff() {
  if (!IsOn()) return;
  Show(ControllerOn() ? videoPs5 : videoNormal);
}

namespace {

void ApplyLook(ObjectBase& object, const engine::AssetRef& sprite, engine::Node* lit, bool on) {
  pose::Look(object, sprite);
  pose::Show(lit, on);
}

}  // namespace

void PS5Controller::OnState(bool initState) {
  SetIsOn(true);
  ApplyLook(*this, sprOn, objOn, true);
  if (initState) return;
  pose::Sound(*this, audioOn, false);
  // A television that is already on plays its switch-on sound again and chooses afresh.
  if (entertainmentTV != nullptr) entertainmentTV->OnState(false);
}

void PS5Controller::OffState(bool initState) {
  SetIsOn(false);
  ApplyLook(*this, sprOff, objOn, false);
  if (initState) return;
  pose::Sound(*this, audioOff, false);
  if (entertainmentTV != nullptr) entertainmentTV->ControllerWentOff();
}

bool CarpetAudition::SomeoneDances() const {
  if (trnContainChildren == nullptr) return false;
  for (std::size_t i = 0; i < trnContainChildren->ChildCount(); ++i) {
    const ObjectBase* child = trnContainChildren->GetChild(i)->GetComponent<ObjectBase>();
    if (child == nullptr || !child->IsCharacter()) continue;
    // A character with no animation recorded yet stands still.
    const std::string& anim = child->CurrentAnim();
    if (!anim.empty() && anim != "idle") return true;
  }
  return false;
}

void CarpetAudition::OnState(bool initState) {
  SetIsOn(true);
  ApplyLook(*this, sprOn, objOn, true);
  const int tunes = std::min(static_cast<int>(audioOn.size()), kTunesUsed);
  if (tunes > 0) PlaySound(audioOn[static_cast<std::size_t>(engine::Random::Range(0, tunes))], /*isLoop=*/true);
  if (!initState && objectTV != nullptr) objectTV->OnState(false);
}

void CarpetAudition::OffState(bool initState) {
  // Checked before anything changes, so a refused stop leaves the state, lights and tune as they
  // were, in initial mode too.
  if (SomeoneDances()) return;
  SetIsOn(false);
  ApplyLook(*this, sprOff, objOn, false);
  StopSound();
  if (!initState && objectTV != nullptr) objectTV->CarpetWentOff();
}
