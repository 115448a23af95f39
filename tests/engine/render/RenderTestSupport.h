#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Node.h"
#include "tests/support/TestSupport.h"

namespace rendertest {

struct Px {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 255;
  bool operator==(const Px&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Px& p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

inline Px At(const engine::Image& image, int x, int y) {
  const std::uint8_t* p = image.Pixel(x, y);
  return Px{p[0], p[1], p[2], p[3]};
}

inline bool Near(const Px& a, const Px& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

inline constexpr Px kBackground{10, 20, 30, 255};
inline constexpr Px kRed{255, 0, 0, 255};
inline constexpr Px kGreen{0, 255, 0, 255};
inline constexpr Px kBlue{0, 0, 255, 255};
inline constexpr Px kWhite{255, 255, 255, 255};

// A 40 x 30 pixel view where one world unit is one pixel: world (x, y) is image pixel
// (x + 20, 15 - y), so pixel (px, py) shows the world point (px - 19.5, 14.5 - py). Solid sprites
// are made at one pixel per unit with their pivot at the bottom-left, so a rectangle at (x, y) of
// w x h covers image columns x+20 .. x+20+w-1 and rows 15-y-h .. 15-y-1.
class RenderFixture {
 public:
  static constexpr int kWidth = 40;
  static constexpr int kHeight = 30;

  // Other sizes keep one pixel per world unit, with the origin at (width / 2, height / 2).
  explicit RenderFixture(int w = kWidth, int h = kHeight) : width(w), height(h) {
    engine::Node* cam = f.scene->CreateNode("Camera");
    cam->SetPosition({0.0f, 0.0f, -20.0f});
    camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(static_cast<float>(height) / 2.0f);
    camera->SetBackgroundColor(engine::Color{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f});
    f.engine.Module<engine::Cameras>().SetScreenSize(width, height);
  }

  engine::Sprites& sprites() { return f.engine.Module<engine::Sprites>(); }
  engine::Renderer& renderer() { return f.engine.Module<engine::Renderer>(); }

  // A solid w x h sprite (pivot bottom-left, one pixel per unit) under its own key.
  std::string Solid(const Px& c, int w, int h) {
    std::string key = "solid/";
    key.append(std::to_string(c.r)).append(",").append(std::to_string(c.g)).append(",");
    key.append(std::to_string(c.b)).append(",").append(std::to_string(c.a)).append("/");
    key.append(std::to_string(w)).append("x").append(std::to_string(h));
    if (sprites().TryFind(key) == nullptr) {
      sprites().AddSolidSprite(key, w, h, engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}, 1.0f,
                               {0.0f, 0.0f});
    }
    return key;
  }

  // A node with a solid sprite, under `parent` (or at the scene's root).
  engine::SpriteRenderer* Rect(const std::string& name, const Px& c, glm::vec3 pos, int w, int h,
                               engine::Node* parent = nullptr) {
    engine::Node* node = parent != nullptr ? parent->CreateChild(name) : f.scene->CreateNode(name);
    node->SetLocalPosition(pos);
    auto* r = node->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::AssetRef{Solid(c, w, h)});
    return r;
  }

  engine::Image Render() { return renderer().RenderCameraToImage(*camera, width, height); }

  int width;
  int height;
  testsupport::EngineFixture f;
  engine::Camera* camera = nullptr;
};

// How far two images are apart: "" when every channel of every pixel is within `tolerance`, except
// at most `outliers` pixels; else a line that says where they differ most.
std::string CompareImages(const engine::Image& actual, const engine::Image& expected, int tolerance, int outliers);

// The small scene of the golden image and of the SDL backend's comparison: overlapping sprites in
// layers and orders, a texture with soft alpha turned, flipped and scaled, a sorting group, a box
// whose mask is a disc, half-transparent glass, a warm light and a particle burst part-way through.
// Built on a RenderFixture of kGoldenWidth x kGoldenHeight.
inline constexpr int kGoldenWidth = 96;
inline constexpr int kGoldenHeight = 64;
void BuildGoldenScene(RenderFixture& fx);

}  // namespace rendertest
