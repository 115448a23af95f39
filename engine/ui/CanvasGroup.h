#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Fades and switches a whole subtree of the interface at once: its alpha multiplies every graphic
// below (nested groups multiply), and its flags pass down: with interactable off no button below
// reacts; with blocksRaycasts off touches go through its elements to whatever lies beneath.
class CanvasGroup : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
  }

  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to 0..1
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks);

  /// Whether every enabled group on the node and above it is interactable.
  static bool AllowsInteraction(const Node& node);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed() const;

  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
