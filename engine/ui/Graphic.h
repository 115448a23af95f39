#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Sprites;

// Texture coordinates of a quad's corners, as DrawItem takes them: bottom-left, bottom-right,
// top-right, top-left.
using UiUvs = std::array<glm::vec2, 4>;

// Something an interface element draws in its rect: an image, a text, a skeletal figure (which
// lives with the skeletons, above the interface). It needs a RectTransform on its node (one is
// added when there is none). Its colour is multiplied by the tint a button sets and by the alpha
// of the canvas groups above it. A raycast target catches touches over its rect (see
// Canvas::Raycast).
class Graphic : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
  }

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target);
  /// What a button's look multiplies the colour by (white: nothing).
  const Color& Tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

  RectTransform& Rect() const;

  /// Appends the draw items of the element's current rect, in screen pixels. `alpha` is what the
  /// canvas groups above leave.
  virtual void Populate(const UiDrawContext& context, float alpha, std::vector<DrawItem>& out) = 0;
  /// Whether a point of the element's own space, inside its rect, takes a touch. The whole rect by
  /// default.
  virtual bool HitTest(Sprites& /*sprites*/, glm::vec2 /*local*/) const { return true; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// colour × tint × alpha.
  Color DrawColor(float alpha) const;
  /// An item of the part `local` of the element's own space, drawn through its LocalToScreen.
  DrawItem Quad(const UiRect& local, const UiUvs& uvs, const Texture* texture, glm::ivec4 region,
                const Color& color) const;

 private:
  Color color_;
  Color tint_;
  bool raycastTarget_ = true;
  mutable Handle<RectTransform> rect_;
};

}  // namespace engine
