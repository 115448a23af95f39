#include "game/interaction/BlockRaycastUI.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace {

// The shown panels. Handles rather than a count: a panel torn down with its engine, without being
// hidden first, must not block for ever.
std::vector<engine::Handle<BlockRaycastUI>>& Shown() {
  static std::vector<engine::Handle<BlockRaycastUI>> shown;
  return shown;
}

}  // namespace

bool BlockRaycastUI::IsBlockRaycast() {
  auto& shown = Shown();
  std::erase_if(shown, [](const engine::Handle<BlockRaycastUI>& panel) { return !panel.IsValid(); });
  return std::any_of(shown.begin(), shown.end(),
                     [](const engine::Handle<BlockRaycastUI>& panel) { return panel->IsActiveAndEnabled(); });
}

void BlockRaycastUI::OnEnable() {
  auto& shown = Shown();
  if (std::find(shown.begin(), shown.end(), engine::Handle<BlockRaycastUI>(this)) == shown.end())
    shown.emplace_back(this);
}

void BlockRaycastUI::OnDisable() { std::erase(Shown(), engine::Handle<BlockRaycastUI>(this)); }
