#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

// Shows the device volume as "Hard Volume : v / max" where the platform can tell it.
class VolumeUI : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("displayText", &VolumeUI::displayText);
  }
  // The device volume and its maximum; empty where the platform has no reader.
  using VolumeReader = std::function<std::optional<std::pair<int, int>>()>;
  void SetVolumeReader(VolumeReader reader) { reader_ = std::move(reader); }

  engine::Handle<engine::Text> displayText;

 protected:
  void Start() override;

 private:
  VolumeReader reader_;
};
