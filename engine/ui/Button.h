#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/core/Signal.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// How a button shows that it is pressed or cannot be used.
enum class ButtonTransition : std::int32_t {
  None = 0,
  ColorTint = 1,   // the target graphic's colour is multiplied by normal, pressed or disabled colour
  SpriteSwap = 2,  // the target image shows the pressed or disabled sprite instead of its own
};

// Something to tap. A click is a press that began on the button and a release over it (the finger
// may leave and come back in between; it looks pressed only while it is over the button). A drag
// that a scroll view above takes, a cancelled touch, or a release elsewhere click nothing. A
// button that is not interactable, or under a canvas group that is not, still catches the touch
// (nothing behind it gets it) but does not click.
//
// A click calls the listeners in the order they connected, then plays the AudioSource on the
// button's node, if it has one: the click sound.
class Button : public Component, public PointerHandler {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("interactable", &Button::interactable_)
        .Field("transition", &Button::transition_)
        .Field("targetGraphic", &Button::targetGraphic_)
        .Field("normalColor", &Button::normalColor_)
        .Field("pressedColor", &Button::pressedColor_)
        .Field("disabledColor", &Button::disabledColor_)
        .Field("pressedSprite", &Button::pressedSprite_)
        .Field("disabledSprite", &Button::disabledSprite_);
  }

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  /// Its own flag, active and enabled, and every canvas group above it interactable.
  bool IsInteractable() const;
  /// A finger that pressed it is on it now.
  bool IsPressed() const { return finger_ >= 0 && inside_; }

  [[nodiscard]] ScopedConnection AddClickListener(std::function<void()> listener) {
    return onClick_.Connect(std::move(listener));
  }
  Signal<>& OnClick() { return onClick_; }
  /// Clicks now, as a tap would (nothing when not interactable).
  void Click();

  ButtonTransition Transition() const { return transition_; }
  void SetTransition(ButtonTransition transition) { transition_ = transition; }
  /// What shows the look; the graphic on the button's node when none is set.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
  void SetColors(const Color& normal, const Color& pressed, const Color& disabled);
  const Color& NormalColor() const { return normalColor_; }
  const Color& PressedColor() const { return pressedColor_; }
  const Color& DisabledColor() const { return disabledColor_; }
  void SetPressedSprite(AssetRef sprite) { pressedSprite_ = std::move(sprite); }
  void SetDisabledSprite(AssetRef sprite) { disabledSprite_ = std::move(sprite); }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerMove(const PointerEvent& event, bool inside) override;
  void OnPointerUp(const PointerEvent& event, bool inside) override;
  void OnPointerCancel(const PointerEvent& event) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ApplyLook();

  bool interactable_ = true;
  ButtonTransition transition_ = ButtonTransition::ColorTint;
  Handle<Graphic> targetGraphic_;
  Color normalColor_{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  AssetRef pressedSprite_;
  AssetRef disabledSprite_;

  int finger_ = -1;  // the finger that pressed it, -1 when none
  bool inside_ = false;
  Signal<> onClick_;
};

}  // namespace engine
