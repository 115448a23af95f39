#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiImage.h"

// The title's sound button: flips "Sound", saves it and shows the matching icon.
class SoundSwitch : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("icon", &SoundSwitch::icon)
        .Field("spriteOn", &SoundSwitch::spriteOn)
        .Field("spriteOff", &SoundSwitch::spriteOff);
  }
  void Toggle();

  engine::Handle<engine::UiImage> icon;
  engine::AssetRef spriteOn;
  engine::AssetRef spriteOff;

 protected:
  void Start() override;
  // The switch is not the only way to change "Sound" (the parents' corner has one too), so the
  // icon follows the setting rather than its own taps.
  void Update() override;

 private:
  void ShowState();
  engine::ScopedConnection click_;
  bool shownOn_ = true;
};
