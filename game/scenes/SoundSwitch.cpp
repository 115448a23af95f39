/*
 * Turns taps on a button into changes of the stored sound setting, and compares that setting with
 * the last one drawn every frame.
 */
#include "game/scenes/SoundSwitch.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "game/scenes/InstanceBgm.h"

namespace {

engine::Engine& EngineOf(const engine::Component& component) { return component.node().GetScene()->GetEngine(); }

}  // namespace

void SoundSwitch::Start() {
  if (engine::Button* button = node().GetComponent<engine::Button>()) {
    click_ = button->AddClickListener([this] { Toggle(); });
  }
  ShowState();
}

void SoundSwitch::Toggle() {
  engine::Engine& eng = EngineOf(*this);
  InstanceBgm::SetSoundOn(eng, !InstanceBgm::IsSoundOn(eng));
  ShowState();
}

void SoundSwitch::Update() {
  if (InstanceBgm::IsSoundOn(EngineOf(*this)) != shownOn_) ShowState();
}

void SoundSwitch::ShowState() {
  // Recorded even without an icon, so Update does not call this again each frame until the setting
  // changes.
  shownOn_ = InstanceBgm::IsSoundOn(EngineOf(*this));
  if (engine::UiImage* image = icon.Get()) image->SetSprite(shownOn_ ? spriteOn : spriteOff);
}
