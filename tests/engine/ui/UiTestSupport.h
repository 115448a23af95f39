#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "tests/support/TestSupport.h"

namespace uitest {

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

inline constexpr Px kBackground{10, 20, 30, 255};
inline constexpr Px kRed{255, 0, 0, 255};
inline constexpr Px kGreen{0, 255, 0, 255};
inline constexpr Px kBlue{0, 0, 255, 255};
inline constexpr Px kWhite{255, 255, 255, 255};

inline engine::Color ToColor(const Px& p) {
  return engine::Color{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

inline bool Near(const Px& a, const Px& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

// The pixel of an image at a SCREEN point (origin bottom-left, y up): the pixel whose square has
// the point at its bottom-left corner.
inline Px AtScreen(const engine::Image& image, int x, int y) {
  const std::uint8_t* p = image.Pixel(x, image.height - 1 - y);
  return Px{p[0], p[1], p[2], p[3]};
}

// The screen box (x0, y0, x1, y1, exclusive ends, y up) of the pixels unlike `background`; all zero
// when every pixel is background.
struct Box {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};
Box InkBox(const engine::Image& image, const Px& background, int tolerance = 0);
// Pixels unlike `background` inside and outside a screen box.
int InkInside(const engine::Image& image, const Box& box, const Px& background);
int InkOutside(const engine::Image& image, const Box& box, const Px& background);

// A screen of width x height pixels (1280 x 720 by default) with a camera that clears it to
// kBackground, scripted touches in screen pixels, and one canvas at the reference 1280 x 720.
class UiFixture {
 public:
  explicit UiFixture(int w = 1280, int h = 720);

  engine::Engine& engine() { return f.engine; }
  engine::Sprites& sprites() { return f.engine.Module<engine::Sprites>(); }
  engine::Renderer& renderer() { return f.engine.Module<engine::Renderer>(); }

  // An element placed with RectTransform::PlaceAt under `parent` (the canvas by default).
  engine::Node* Element(const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                        engine::Node* parent = nullptr);
  // An element with a plain-colour image.
  engine::UiImage* Panel(const std::string& name, const Px& color, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                         engine::Node* parent = nullptr);
  // A plain-colour button that counts its clicks in `clicks`.
  engine::Button* AddButton(const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int& clicks,
                            engine::Node* parent = nullptr);

  // Every camera and the interface at the screen size.
  engine::Image Render() { return renderer().RenderToImage(width, height); }
  // Runs frames until the script is idle, then one more so that the last release is handled.
  void Play();

  int width;
  int height;
  testsupport::EngineFixture f;
  engine::Input& input = f.engine.Module<engine::Input>();
  engine::ScriptedInput& script = input.AddSource<engine::ScriptedInput>(f.engine);
  engine::Camera* camera = nullptr;
  engine::Node* canvasNode = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<engine::ScopedConnection> connections;
};

}  // namespace uitest
