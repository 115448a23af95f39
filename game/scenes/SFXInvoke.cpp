#include "game/scenes/SFXInvoke.h"

#include "engine/scene/Engine.h"
#include "game/scenes/InstanceBgm.h"

namespace {

engine::Engine& EngineOf(const engine::Component& component) { return component.node().GetScene()->GetEngine(); }

}  // namespace

void SFXInvoke::Start() {
  engine::Engine* eng = &EngineOf(*this);
  for (const auto& handle : listButton) {
    if (engine::Button* button = handle.Get()) {
      clicks_.push_back(button->AddClickListener([eng] {
        if (InstanceBgm* bgm = InstanceBgm::OpenIn(*eng)) bgm->PlayClickSFX();
      }));
    }
  }
}
