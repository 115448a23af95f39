/*
 * Builds a small scene for interface tests and measures what a rendered image shows. The ink
 * functions share IsInk, which counts a pixel as ink when it differs from the background by more
 * than a tolerance. UiFixture sets up the screen, camera and canvas; AddButton builds on Panel and
 * Panel on Element. Play then runs frames until the scripted input is used up.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include <algorithm>

namespace uitest {
namespace {

bool IsInk(const engine::Image& image, int x, int y, const Px& background, int tolerance) {
  // Image rows run down while y runs up: with height 720, y 0 reads row 719.
  const std::uint8_t* p = image.Pixel(x, image.height - 1 - y);
  return !Near(Px{p[0], p[1], p[2], p[3]}, background, tolerance);
}

}  // namespace

Box InkBox(const engine::Image& image, const Px& background, int tolerance) {
  // The box starts inside out, so the first ink pixel sets all four sides: one at (5, 7) gives {5,
  // 7, 6, 8}. Without ink it stays inverted and the zero box is returned.
  Box box{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!IsInk(image, x, y, background, tolerance)) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x + 1);
      box.y1 = std::max(box.y1, y + 1);
    }
  }
  return box.Empty() ? Box{} : box;
}

int InkInside(const engine::Image& image, const Box& box, const Px& background) {
  int count = 0;
  // Clipping to the image lets a box hang over the screen edge; the part outside adds nothing.
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y) {
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x)
      count += IsInk(image, x, y, background, 0);
  }
  return count;
}

int InkOutside(const engine::Image& image, const Box& box, const Px& background) {
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool inside = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
      if (!inside) count += IsInk(image, x, y, background, 0);
    }
  }
  return count;
}

UiFixture::UiFixture(int w, int h) : width(w), height(h) {
  f.engine.Module<engine::Cameras>().SetScreenSize(width, height);
  engine::Node* cam = f.scene->CreateNode("Camera");
  cam->SetTag(engine::Camera::kMainCameraTag);
  cam->SetPosition({0.0f, 0.0f, -20.0f});
  camera = cam->AddComponent<engine::Camera>();
  camera->SetBackgroundColor(ToColor(kBackground));
  canvasNode = f.scene->CreateNode("Canvas");
  canvas = canvasNode->AddComponent<engine::Canvas>();
}

engine::Node* UiFixture::Element(const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                 engine::Node* parent) {
  engine::Node* node = (parent != nullptr ? parent : canvasNode)->CreateChild(name);
  engine::RectTransform::Ensure(*node).PlaceAt(anchor, position, size);
  return node;
}

engine::UiImage* UiFixture::Panel(const std::string& name, const Px& color, glm::vec2 anchor, glm::vec2 position,
                                  glm::vec2 size, engine::Node* parent) {
  auto* image = Element(name, anchor, position, size, parent)->AddComponent<engine::UiImage>();
  image->SetColor(ToColor(color));
  return image;
}

engine::Button* UiFixture::AddButton(const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                     int& clicks, engine::Node* parent) {
  engine::UiImage* image = Panel(name, kWhite, anchor, position, size, parent);
  auto* button = image->node().AddComponent<engine::Button>();
  // The listener keeps a reference to the caller's counter, which must outlive the last click.
  connections.push_back(button->AddClickListener([&clicks] { ++clicks; }));
  return button;
}

void UiFixture::Play() {
  // A script that never goes idle stops after 2000 frames and fails the expectation below instead
  // of hanging the test.
  for (int guard = 0; guard < 2000 && script.IsBusy(); ++guard) f.engine.Frame();
  EXPECT_FALSE(script.IsBusy());
  f.engine.Frame();
}

}  // namespace uitest
