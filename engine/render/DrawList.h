#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderable.h"

namespace engine {

class Engine;
class Node;
class Sprites;

// The opaque pixels of a sprite mask, placed in the world.
struct MaskShape {
  DrawItem quad;
  float alphaCutoff = 0.2f;
};

// What one frame draws, in world space and in drawing order (back to front).
struct DrawList {
  std::vector<DrawItem> items;
  // For each item, the masks that clip it when it asks (an index into maskSets), or -1 when no
  // mask applies to it.
  std::vector<std::int32_t> itemMaskSet;
  std::vector<std::vector<MaskShape>> maskSets;
  // The global light's colour times its intensity, when the scene has an enabled light.
  std::optional<Color> light;

  void Clear() {
    items.clear();
    itemMaskSet.clear();
    maskSets.clear();
    light.reset();
  }
};

// Collects the renderables of the loaded scenes and sorts them:
//   1. sorting layer, in the order of the configured list ("Default" first unless placed);
//   2. order in layer, lower first;
//   3. world z, larger (farther from the camera) first;
//   4. tree order (scenes in load order, then depth-first), earlier first.
// A node with an enabled SortingGroup is one entry of its parent's list, keyed by the group's
// layer, order and the node's z; everything under it (its own renderables included, nested groups
// recursively) is sorted inside it by the same rules.
//
// Masks: a SpriteMask belongs to the nearest sorting group above it (itself included), or to the
// scene level. A renderer that asks to be masked is clipped by the masks of its own group; when its
// group has none, by those of the nearest enclosing group that has some. So a container's mask clips
// the objects inside it (their own groups included) and nothing outside the container.
class DrawListBuilder {
 public:
  DrawListBuilder();

  /// The sorting layers back to front. "Default" is put first when the list leaves it out; repeated
  /// names keep their first place.
  void SetSortingLayers(std::vector<std::string> layers);
  const std::vector<std::string>& SortingLayers() const { return layers_; }
  /// A layer's place in the list; an unknown name is logged once and sorts as "Default".
  int LayerIndex(std::string_view name);

  void Build(Engine& engine, Sprites& sprites, DrawList& out);
  void Build(const std::vector<Node*>& roots, Sprites& sprites, DrawList& out);

 private:
  struct SortKey {
    int layer = 0;
    std::int32_t order = 0;
    float z = 0.0f;
    std::uint32_t tree = 0;
  };
  struct Entry {
    SortKey key;
    std::uint32_t first = 0;  // items of a renderable
    std::uint32_t count = 0;
    std::int32_t child = -1;  // or a nested group's bin
  };
  struct Bin {
    std::vector<Entry> entries;
    std::vector<MaskShape> masks;
    std::int32_t parent = -1;
    std::int32_t maskSet = -1;
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  void Begin(DrawList& out);
  void Visit(const Node& node, std::int32_t bin, RenderContext& context, DrawList& out);
  void Finish(DrawList& out);
  void Flatten(std::int32_t bin, DrawList& out);
  std::int32_t NewBin(std::int32_t parent);

  std::vector<std::string> layers_;
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> layerIndex_;
  std::unordered_set<std::string, StringHash, std::equal_to<>> reportedLayers_;

  // Scratch kept between frames so that a steady scene allocates nothing.
  std::vector<Bin> bins_;
  std::size_t binCount_ = 0;
  std::vector<DrawItem> collected_;
  std::vector<std::int32_t> setOfBin_;
  std::uint32_t tree_ = 0;
};

}  // namespace engine
