/*
 * Lets daylight in and out by moving the alpha of light2D. StartFade launches a routine that calls
 * FadeStep once a frame until the target is reached. The light's colour carries the alpha during a
 * fade and cacheAlphaLight keeps it between fades, so code that stops a fade and sets the light
 * itself must update both. Curtain fades when switched live and jumps in initial mode, while
 * Window does the reverse.
 */
#include "game/objects/families/DaylightOpening.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/objects/families/Pose.h"
#include "game/world/Motion.h"

namespace {

engine::Routine Fade(engine::Handle<ObjectBase> owner, bool open) {
  for (;;) {
    // The handle is resolved again after each wait, as the owner may be destroyed while the
    // routine is suspended. The cast holds because StartFade, the one caller, passes a
    // DaylightOpening.
    auto* opening = static_cast<DaylightOpening*>(owner.Get());
    if (opening == nullptr) co_return;
    const float dt = opening->node().GetScene()->GetEngine().GetTime().deltaTime;
    if (!opening->FadeStep(open, dt)) co_return;
    co_await engine::NextFrame();
  }
}

}  // namespace

float DaylightOpening::LightAlpha() const { return light2D != nullptr ? light2D->GetColor().a : cacheAlphaLight; }

void DaylightOpening::SetLightAlpha(float alpha) {
  if (light2D == nullptr) return;
  engine::Color color = light2D->GetColor();
  color.a = alpha;
  light2D->SetColor(color);
}

bool DaylightOpening::FadeStep(bool open, float dt) {
  const float alpha = LightAlpha();
  // With alphaLightOn 0.5 and a dt of 0.125, a fade from 0 takes four steps, and the fifth call
  // finds the target reached and ends it.
  if (open ? alpha < alphaLightOn : alpha > 0.0f) {
    SetLightAlpha(alpha + (open ? dt : -dt));
    return true;
  }
  cacheAlphaLight = open ? alphaLightOn : 0.0f;
  corountineLine = {};
  return false;
}

void DaylightOpening::StartFade(bool open) {
  if (corountineLine.IsRunning()) {
    // A fade reversed at 0.2 stores 0.2, so the write after this block starts the new one there
    // without a jump.
    corountineLine.Stop();
    cacheAlphaLight = LightAlpha();
  }
  SetLightAlpha(cacheAlphaLight);
  corountineLine = Routines().Start(Fade(engine::Handle<ObjectBase>(this), open));
}

void Curtain::OnAwake() {
  DaylightOpening::OnAwake();
  arrayPoly.clear();
  for (const auto& component : node().Components()) {
    if (auto* shape = dynamic_cast<engine::Collider2D*>(component.get())) arrayPoly.push_back(shape);
  }
}

void Curtain::OnStart() {
  // The light is dark until the saved state says otherwise.
  SetLightAlpha(0.0f);
  DaylightOpening::OnStart();
}

void Curtain::SwapShapes(bool open) {
  if (arrayPoly.size() != 2) return;
  arrayPoly[0]->SetEnabled(!open);
  arrayPoly[1]->SetEnabled(open);
}

void Curtain::OnState(bool initState) {
  SetIsOn(true);
  pose::Look(*this, sprOpen);
  SwapShapes(true);
  if (initState) {
    corountineLine.Stop();
    cacheAlphaLight = alphaLightOn;
    SetLightAlpha(alphaLightOn);
    return;
  }
  pose::Sound(*this, audioOn, false);
  StartFade(true);
}

void Curtain::OffState(bool initState) {
  SetIsOn(false);
  pose::Look(*this, sprClose);
  SwapShapes(false);
  if (initState) {
    corountineLine.Stop();
    cacheAlphaLight = 0.0f;
    SetLightAlpha(0.0f);
    return;
  }
  pose::Sound(*this, audioOff, false);
  StartFade(false);
}

void Window::Slide(bool open, bool initState) {
  engine::Node* pane = trnPane != nullptr ? trnPane : &node();
  const glm::vec3 target = open ? posOpen : posClose;
  if (initState) {
    pane->SetLocalPosition(target);
    StartFade(open);
    return;
  }
  pose::Sound(*this, open ? audioOn : audioOff, false);
  // The fade has to stop first, or its next step would move the light off the end value set below.
  corountineLine.Stop();
  corountineLine = {};
  cacheAlphaLight = open ? alphaLightOn : 0.0f;
  SetLightAlpha(cacheAlphaLight);
  if (engine::Tweens* tweens = Motion::TweensOf(node())) {
    // Its own slide under way stops where it is.
    tweens->Kill(pane);
    // The time is fixed, so a pane turned back halfway covers its shorter way in the same 0.2 s.
    tweens->Move(pane, target, kSlideSeconds, engine::TweenSpace::Local);
  }
}

void Window::OnState(bool initState) {
  SetIsOn(true);
  Slide(true, initState);
}

void Window::OffState(bool initState) {
  SetIsOn(false);
  Slide(false, initState);
}
