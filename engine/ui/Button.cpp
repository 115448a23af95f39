/*
 * Turns one finger's press, movement and release into a click and keeps the target graphic's look
 * in step. The press is held in finger_ and inside_: OnPointerDown claims a finger, the other
 * pointer handlers ignore events from different ones, and a release inside goes on to Click.
 * ApplyLook works from the current state alone, and LateUpdate calls it every frame.
 */
#include "engine/ui/Button.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"

namespace engine {

void Button::Awake() {
  RectTransform::Ensure(node());
  ApplyLook();
}

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable_) {
    // Drops a press in progress, so the later release matches no finger and does not click.
    finger_ = -1;
    inside_ = false;
  }
  ApplyLook();
}

bool Button::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(node());
}

Graphic* Button::TargetGraphic() const {
  if (Graphic* set = targetGraphic_.Get()) return set;
  return GetNode() != nullptr ? node().GetComponent<Graphic>() : nullptr;
}

void Button::SetColors(const Color& normal, const Color& pressed, const Color& disabled) {
  normalColor_ = normal;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
  ApplyLook();
}

void Button::Click() {
  if (!IsInteractable()) return;
  onClick_.Emit();
  // A listener may have destroyed the button's node; the sound then goes with it.
  if (GetNode() == nullptr || IsMarkedForDestroy()) return;
  if (auto* sound = node().GetComponent<AudioSource>(); sound != nullptr && sound->IsActiveAndEnabled()) sound->Play();
}

void Button::OnPointerDown(const PointerEvent& event) {
  // The first finger keeps the button; a second is ignored until it is released.
  if (finger_ >= 0 || !IsInteractable()) return;
  finger_ = event.fingerId;
  inside_ = true;
  ApplyLook();
}

void Button::OnPointerMove(const PointerEvent& event, bool inside) {
  if (event.fingerId != finger_) return;
  if (inside != inside_) {
    inside_ = inside;
    ApplyLook();
  }
}

void Button::OnPointerUp(const PointerEvent& event, bool inside) {
  if (event.fingerId != finger_) return;
  finger_ = -1;
  inside_ = false;
  // The press is cleared and shown before Click, because a listener may destroy the button.
  ApplyLook();
  if (inside) Click();
}

void Button::OnPointerCancel(const PointerEvent& event) {
  if (event.fingerId != finger_) return;
  finger_ = -1;
  inside_ = false;
  ApplyLook();
}

void Button::LateUpdate() {
  // Canvas groups above change without telling the buttons: the look follows every frame.
  if (finger_ >= 0 && !IsInteractable()) {
    finger_ = -1;
    inside_ = false;
  }
  ApplyLook();
}

void Button::OnDisable() {
  finger_ = -1;
  inside_ = false;
  if (Graphic* target = TargetGraphic()) target->SetTint(Color{});
}

void Button::ApplyLook() {
  Graphic* target = TargetGraphic();
  if (target == nullptr) return;
  // A button that is itself inactive or switched off does not take the disabled look. Where both
  // apply, disabled wins over pressed.
  const bool disabled = !IsInteractable() && IsActiveAndEnabled();
  const bool pressed = IsPressed();
  switch (transition_) {
    case ButtonTransition::None:
      target->SetTint(Color{});
      break;
    case ButtonTransition::ColorTint:
      target->SetTint(disabled ? disabledColor_ : (pressed ? pressedColor_ : normalColor_));
      break;
    case ButtonTransition::SpriteSwap:
      target->SetTint(Color{});
      if (auto* image = dynamic_cast<UiImage*>(target)) {
        image->SetOverrideSprite(disabled ? disabledSprite_ : (pressed ? pressedSprite_ : AssetRef{}));
      }
      break;
  }
}

}  // namespace engine
