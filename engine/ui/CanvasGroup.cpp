/*
 * Holds the alpha and flags that a canvas layout folds into the elements below a node; a change
 * marks the canvases dirty, so it shows at their next layout.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  Changed();
}

void CanvasGroup::SetInteractable(bool interactable) {
  interactable_ = interactable;
  Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
  blocksRaycasts_ = blocks;
  Changed();
}

// Walks the nodes themselves, not the last layout's elements, so a flag counts as soon as it is
// set.
bool CanvasGroup::AllowsInteraction(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (group != nullptr && group->IsActiveAndEnabled() && !group->interactable_) return false;
    }
  }
  return true;
}

void CanvasGroup::OnEnable() { Changed(); }
void CanvasGroup::OnDisable() { Changed(); }

void CanvasGroup::Changed() const {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

}  // namespace engine
