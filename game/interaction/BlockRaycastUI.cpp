/*
 * Keeps one list of enabled panels per engine, and answers from it whether touches are blocked.
 * Enabling a panel adds its handle and disabling removes it, while the query drops dead handles
 * before asking the rest if they are active.
 */
#include "game/interaction/BlockRaycastUI.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// The shown panels of one engine. Handles rather than a count: a panel torn down without being
// hidden first must not block for ever.
class ShownPanels final : public engine::EngineModule {
 public:
  explicit ShownPanels(engine::Engine& /*engine*/) {}
  std::vector<engine::Handle<BlockRaycastUI>> panels;
};

ShownPanels* PanelsOf(const BlockRaycastUI& panel) {
  // Null when the panel has no node or its node no scene; both callbacks then leave the list
  // alone.
  engine::Scene* scene = panel.GetNode() == nullptr ? nullptr : panel.node().GetScene();
  return scene == nullptr ? nullptr : &scene->GetEngine().Module<ShownPanels>();
}

}  // namespace

bool BlockRaycastUI::IsBlockRaycast(const engine::Engine& engine) {
  ShownPanels* shown = engine.FindModule<ShownPanels>();
  if (shown == nullptr) return false;
  // Must run before the check below, which dereferences every handle left in the list.
  std::erase_if(shown->panels, [](const engine::Handle<BlockRaycastUI>& panel) { return !panel.IsValid(); });
  return std::any_of(shown->panels.begin(), shown->panels.end(),
                     [](const engine::Handle<BlockRaycastUI>& panel) { return panel->IsActiveAndEnabled(); });
}

void BlockRaycastUI::OnEnable() {
  ShownPanels* shown = PanelsOf(*this);
  if (shown == nullptr) return;
  // Keeps a panel enabled twice in a row from being listed twice.
  if (std::find(shown->panels.begin(), shown->panels.end(), engine::Handle<BlockRaycastUI>(this)) ==
      shown->panels.end()) {
    shown->panels.emplace_back(this);
  }
}

void BlockRaycastUI::OnDisable() {
  if (ShownPanels* shown = PanelsOf(*this)) std::erase(shown->panels, engine::Handle<BlockRaycastUI>(this));
}
