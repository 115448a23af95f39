/*
 * Flattens node trees into one back-to-front list of draw items, each with the index of the masks
 * that may clip it. Build runs Begin, Visit and Finish in that order. Visit gathers items into
 * collected_ and files sortable entries in bins: bin 0 for the scene level and a further bin for
 * each sorting group. Finish settles the masks of each bin, then Flatten sorts the bins and writes
 * nested ones out in place. This scratch data lives in the builder, so one builder can run only
 * one build at a time.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr const char* kDefaultLayer = "Default";

// NaN compares false with everything, which would break the consistent ordering std::sort requires
// in Flatten.
float SortableZ(float z) { return std::isnan(z) ? 0.0f : z; }

}  // namespace

DrawListBuilder::DrawListBuilder() { SetSortingLayers({}); }

void DrawListBuilder::SetSortingLayers(std::vector<std::string> layers) {
  layers_.clear();
  layerIndex_.clear();
  reportedLayers_.clear();
  // LayerIndex falls back to this name and dereferences the lookup unchecked, so it must be
  // present in the list.
  if (std::find(layers.begin(), layers.end(), kDefaultLayer) == layers.end())
    layers.insert(layers.begin(), kDefaultLayer);
  for (std::string& name : layers) {
    // Skipped repeats use up no index: Back, Default, Back, Front become 0, 1 and 2.
    if (layerIndex_.count(name) != 0) continue;
    layerIndex_.emplace(name, static_cast<int>(layers_.size()));
    layers_.push_back(std::move(name));
  }
}

int DrawListBuilder::LayerIndex(std::string_view name) {
  if (auto it = layerIndex_.find(name); it != layerIndex_.end()) return it->second;
  if (reportedLayers_.emplace(std::string(name)).second) {
    LogLine() << "RENDER: unknown sorting layer '" << name << "'; drawing it as " << kDefaultLayer;
  }
  return layerIndex_.find(kDefaultLayer)->second;
}

// Takes the next bin left from an earlier build, clearing its vectors but keeping their capacity.
// Since bins_ may grow here, a Bin reference held across this call can dangle; Visit indexes bins_
// afresh for that reason.
std::int32_t DrawListBuilder::NewBin(std::int32_t parent) {
  if (binCount_ == bins_.size()) bins_.emplace_back();
  Bin& bin = bins_[binCount_];
  bin.entries.clear();
  bin.masks.clear();
  bin.parent = parent;
  bin.maskSet = -1;
  return static_cast<std::int32_t>(binCount_++);
}

void DrawListBuilder::Begin(DrawList& out) {
  out.Clear();
  binCount_ = 0;
  collected_.clear();
  tree_ = 0;
  // The scene level must be the first bin made, as Build and Finish address it as 0.
  NewBin(-1);
}

void DrawListBuilder::Build(Engine& engine, Sprites& sprites, DrawList& out) {
  Begin(out);
  RenderContext context{sprites};
  for (const auto& scene : engine.LoadedScenes()) {
    // Scenes share bin 0 and one running tree_ counter, so on equal keys an earlier loaded scene
    // draws first.
    for (const auto& root : scene->Roots()) Visit(*root, 0, context, out);
  }
  Finish(out);
}

void DrawListBuilder::Build(const std::vector<Node*>& roots, Sprites& sprites, DrawList& out) {
  Begin(out);
  RenderContext context{sprites};
  for (Node* root : roots) {
    if (root != nullptr) Visit(*root, 0, context, out);
  }
  Finish(out);
}

void DrawListBuilder::Visit(const Node& node, std::int32_t bin, RenderContext& context, DrawList& out) {
  // Returning here skips the whole subtree.
  if (!node.ActiveInHierarchy() || node.IsMarkedForDestroy()) return;
  const auto& components = node.Components();
  if (components.empty() && node.ChildCount() == 0) return;
  const float z = SortableZ(node.Position().z);

  std::int32_t inner = bin;
  // The group is looked for before any renderable is handled, so a renderer listed ahead of it on
  // the same node still lands inside it. Only the first enabled group counts.
  for (const auto& c : components) {
    if (!c->IsActiveAndEnabled() || c->IsMarkedForDestroy()) continue;
    if (const auto* group = dynamic_cast<const SortingGroup*>(c.get())) {
      const std::int32_t child = NewBin(bin);
      Entry entry;
      entry.key = SortKey{LayerIndex(group->SortingLayerName()), group->SortingOrder(), z, tree_++};
      entry.child = child;
      bins_[static_cast<std::size_t>(bin)].entries.push_back(entry);
      inner = child;
      break;
    }
  }

  for (const auto& c : components) {
    if (!c->IsActiveAndEnabled() || c->IsMarkedForDestroy()) continue;
    Component* component = c.get();
    if (const auto* renderable = dynamic_cast<const Renderable*>(component)) {
      // The entry stores a range of indices, because collected_ may reallocate as it grows. With
      // 10 items already there and 3 added, first is 10 and count is 3.
      const std::size_t first = collected_.size();
      renderable->CollectDrawItems(context, collected_);
      const std::size_t count = collected_.size() - first;
      if (count == 0) continue;
      Entry entry;
      entry.key = SortKey{LayerIndex(renderable->SortingLayerName()), renderable->SortingOrder(), z, tree_++};
      entry.first = static_cast<std::uint32_t>(first);
      entry.count = static_cast<std::uint32_t>(count);
      bins_[static_cast<std::size_t>(inner)].entries.push_back(entry);
    } else if (const auto* mask = dynamic_cast<const SpriteMask*>(component)) {
      const Sprite* sprite = context.sprites.Find(mask->Sprite().key);
      // A mask without a found sprite is not recorded, so a group with no other mask still
      // inherits its parent's set.
      if (sprite == nullptr) continue;
      MaskShape shape;
      shape.quad =
          Renderable::SpriteItem(*sprite, node.LocalToWorld(), Color{}, false, false, SpriteMaskInteraction::None);
      shape.alphaCutoff = mask->AlphaCutoff();
      bins_[static_cast<std::size_t>(inner)].masks.push_back(shape);
    } else if (const auto* light = dynamic_cast<const GlobalLight2D*>(component)) {
      // The first enabled light in tree order wins; later ones are ignored.
      if (!out.light) out.light = light->Tint();
    }
  }

  for (const auto& child : node.Children()) Visit(*child, inner, context, out);
}

void DrawListBuilder::Finish(DrawList& out) {
  // Parents are made before their children, so one pass settles which masks each bin obeys.
  setOfBin_.assign(binCount_, -1);
  for (std::size_t b = 0; b < binCount_; ++b) {
    Bin& bin = bins_[b];
    // A bin's own masks replace the inherited set and do not add to it. If bin 0 has masks, its
    // child bin 1 has none and bin 2 inside bin 1 has some, they get sets 0, 0 and 1.
    if (!bin.masks.empty()) {
      setOfBin_[b] = static_cast<std::int32_t>(out.maskSets.size());
      out.maskSets.push_back(bin.masks);
    } else if (bin.parent >= 0) {
      setOfBin_[b] = setOfBin_[static_cast<std::size_t>(bin.parent)];
    }
    bin.maskSet = setOfBin_[b];
  }
  out.items.reserve(collected_.size());
  out.itemMaskSet.reserve(collected_.size());
  Flatten(0, out);
}

void DrawListBuilder::Flatten(std::int32_t binIndex, DrawList& out) {
  Bin& bin = bins_[static_cast<std::size_t>(binIndex)];
  // The tree number is unique within a build, so no two entries tie and the unstable std::sort
  // still gives the same order every frame.
  std::sort(bin.entries.begin(), bin.entries.end(), [](const Entry& a, const Entry& b) {
    if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    if (a.key.z != b.key.z) return a.key.z > b.key.z;
    return a.key.tree < b.key.tree;
  });
  const std::int32_t maskSet = bin.maskSet;
  // Flatten may grow bins_ no more (all bins exist), so holding `bin` across the recursion is safe.
  for (const Entry& entry : bin.entries) {
    if (entry.child >= 0) {
      // The group's contents are written out whole at its place, so nothing outside can be drawn
      // between them.
      Flatten(entry.child, out);
      continue;
    }
    for (std::uint32_t i = 0; i < entry.count; ++i) {
      out.items.push_back(collected_[entry.first + i]);
      // Pushed in step with items: both vectors must keep equal length and matching indices.
      out.itemMaskSet.push_back(maskSet);
    }
  }
}

}  // namespace engine
