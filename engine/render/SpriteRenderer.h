#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteMaskInteraction.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// A sprite drawn at its node. The sprite is named by its key in the texture atlases (see Sprites
// for how keys resolve); a key that names no sprite draws nothing.
class SpriteRenderer : public Component, public Renderable {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("flipX", &SpriteRenderer::flipX_)
        .Field("flipY", &SpriteRenderer::flipY_)
        .Field("sortingLayerName", &SpriteRenderer::sortingLayerName_)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder_)
        .Field("maskInteraction", &SpriteRenderer::maskInteraction_)
        .Field("unlit", &SpriteRenderer::unlit_);
  }

  const AssetRef& Sprite() const { return sprite_; }
  void SetSprite(AssetRef sprite) { sprite_ = std::move(sprite); }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  const std::string& SortingLayerName() const override { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  std::int32_t SortingOrder() const override { return sortingOrder_; }
  void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }
  SpriteMaskInteraction MaskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }
  /// Drawn as authored whatever the global light: things that give light themselves (a lit lamp,
  /// a window glowing at night). Default false.
  bool Unlit() const { return unlit_; }
  void SetUnlit(bool unlit) { unlit_ = unlit; }

  // Appends to `out` and leaves the items already there alone, so several renderers can fill one
  // list.
  void CollectDrawItems(RenderContext& context, std::vector<DrawItem>& out) const override;

 private:
  AssetRef sprite_;
  Color color_;
  bool flipX_ = false;
  bool flipY_ = false;
  std::string sortingLayerName_ = "Default";
  std::int32_t sortingOrder_ = 0;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
  bool unlit_ = false;
};

}  // namespace engine
