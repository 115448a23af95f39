/*
 * Collects marked nodes during the frame and, in the AfterLate phase, sets each live one's world z
 * to its world y, parents before children.
 */
#include "game/world/DepthFromHeight.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// A root counts 1 and its child 2; a handle whose node is gone counts 0, sorts first and is
// skipped in Apply.
int TreeDepth(const engine::Handle<engine::Node>& handle) {
  int depth = 0;
  for (const engine::Node* n = handle.Get(); n != nullptr; n = n->Parent()) ++depth;
  return depth;
}

}  // namespace

DepthFromHeight::DepthFromHeight(engine::Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddHook(engine::FramePhase::AfterLate, [this] { Apply(); });
}

DepthFromHeight::~DepthFromHeight() { engine_.RemoveHook(hookId_); }

void DepthFromHeight::MarkNode(engine::Node& node) {
  if (engine::Scene* scene = node.GetScene()) scene->GetEngine().Module<DepthFromHeight>().Mark(node);
}

void DepthFromHeight::Apply() {
  std::vector<engine::Handle<engine::Node>> marked;
  // Taking the list leaves pending_ empty, so a mark made while positions are being set waits for
  // the next pass.
  marked.swap(pending_);
  std::stable_sort(marked.begin(), marked.end(),
                   [](const auto& a, const auto& b) { return TreeDepth(a) < TreeDepth(b); });
  for (const auto& handle : marked) {
    engine::Node* node = handle.Get();
    if (node == nullptr || node->IsMarkedForDestroy()) continue;
    glm::vec3 p = node->Position();
    // Also passes over the second entry of a node marked twice, as the first has already made z
    // equal y.
    if (p.z == p.y) continue;
    p.z = p.y;
    node->SetPosition(p);
  }
}
