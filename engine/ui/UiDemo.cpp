/*
 * Builds a small interface in code: two sprites are painted pixel by pixel, registered by name,
 * and then used by a tree of nodes under one canvas. The small helpers each create a node or
 * attach one component, and the builder strings them together from the panel down to the round
 * button. Two listeners carry the control flow: a click asks the paged view for its next page, and
 * the view's page change recolours the dots. Both listeners hold handles, not raw pointers, and
 * look them up again on each call.
 */
#include "engine/ui/UiDemo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Sprites.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

// A white rounded rectangle with soft edges, for nine-slicing: 64 x 64 with 24-pixel corners.
Image RoundedImage() {
  // The 22-pixel radius stays inside the 24-pixel border that AddImage sets, so the curve lies
  // wholly in the corner pieces and is never stretched with the edges.
  constexpr int kSize = 64;
  constexpr float kRadius = 22.0f;
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      // The nearest point of the inner rectangle, which is the image shrunk by the radius on each
      // side. Along a straight edge the distance is at most 21.5, so the pixel stays opaque; at
      // the corner pixel it is about 30.4, so alpha is 0.
      const float cx = std::clamp(px, kRadius, kSize - kRadius);
      const float cy = std::clamp(py, kRadius, kSize - kRadius);
      const float d = std::hypot(px - cx, py - cy);
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      // Alpha falls from 1 to 0 over one pixel of distance, between 21.5 and 22.5, which smooths
      // the curve.
      p[3] = static_cast<std::uint8_t>(std::clamp(kRadius + 0.5f - d, 0.0f, 1.0f) * 255.0f);
    }
  }
  return image;
}

// A white disc with a soft rim, 128 x 128.
Image DiscImage() {
  constexpr int kSize = 128;
  Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Measured from the pixel's centre to the middle of the image, hence the added half.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - 64.0f, static_cast<float>(y) + 0.5f - 64.0f);
      std::uint8_t* p = image.Pixel(x, y);
      // A lighter ring near the edge gives the button some roundness.
      const auto shade = static_cast<std::uint8_t>(d > 52.0f ? 255 : 225 + static_cast<int>(d * 0.5f));
      p[0] = p[1] = p[2] = shade;
      p[3] = static_cast<std::uint8_t>(std::clamp(64.0f - d, 0.0f, 1.0f) * 255.0f);
    }
  }
  return image;
}

// Anchors are fractions of the parent with y up: {0, 1} is the top-left corner, so the panel's
// {40, -40} moves right and down from there.
Node* AddElement(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  Node* node = parent.CreateChild(name);
  RectTransform::Ensure(*node).PlaceAt(anchor, position, size);
  return node;
}

// Borders are set for sliced images alone, as the other types do not read them. They suit the
// rounded sprite, so a sliced image of another sprite needs its own.
UiImage* AddImage(Node& node, const char* sprite, const Color& color, UiImageType type = UiImageType::Sliced) {
  auto* image = node.AddComponent<UiImage>();
  image->SetSprite(AssetRef{sprite});
  image->SetColor(color);
  image->SetType(type);
  if (type == UiImageType::Sliced) image->SetBorder({24.0f, 24.0f}, {24.0f, 24.0f});
  return image;
}

Text* AddText(Node& node, const std::string& text, float size, const Color& color,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto* label = node.AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  return label;
}

}  // namespace

Node* BuildInterfaceDemo(Scene& scene) {
  Sprites& sprites = scene.GetEngine().Module<Sprites>();
  // The lookup comes first so that building the demo again in the same engine reuses the sprites
  // already registered.
  if (sprites.TryFind("UiDemo/Rounded") == nullptr) sprites.AddImageSprite("UiDemo/Rounded", RoundedImage());
  if (sprites.TryFind("UiDemo/Disc") == nullptr) sprites.AddImageSprite("UiDemo/Disc", DiscImage());

  const Color ink{0.20f, 0.16f, 0.35f, 1.0f};
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};

  Node* root = scene.CreateNode("InterfaceDemo");
  root->AddComponent<Canvas>();

  // The panel on the left, with its title.
  Node* panel = AddElement(*root, "Panel", {0.0f, 1.0f}, {40.0f, -40.0f}, {520.0f, 640.0f});
  AddImage(*panel, "UiDemo/Rounded", Color{1.0f, 0.97f, 0.90f, 1.0f});
  Node* title = AddElement(*panel, "Title", {0.5f, 1.0f}, {0.0f, -24.0f}, {460.0f, 90.0f});
  AddText(*title, "Plumvale", 64.0f, ink);

  // Three cards to swipe through, and a dot for each under them.
  Node* pager = AddElement(*panel, "Pager", {0.5f, 1.0f}, {0.0f, -130.0f}, {460.0f, 360.0f});
  AddImage(*pager, "UiDemo/Rounded", Color{0.93f, 0.88f, 0.80f, 1.0f});
  auto* view = pager->AddComponent<PagedScrollView>();
  Node* content = pager->CreateChild("Content");
  view->SetContent(&RectTransform::Ensure(*content));
  const Color cards[3] = {{0.99f, 0.55f, 0.45f, 1.0f}, {0.45f, 0.75f, 0.95f, 1.0f}, {0.55f, 0.85f, 0.50f, 1.0f}};
  const char* words[3] = {"Kitchen", "Garden", "Bedroom"};
  for (int i = 0; i < 3; ++i) {
    Node* page = content->CreateChild("Page" + std::to_string(i + 1));
    // A card of 400 x 320 in a pager of 460 x 360 leaves 30 units free at each side and 20 above
    // and below.
    RectTransform::Ensure(*page).PlaceAt({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 320.0f});
    AddImage(*page, "UiDemo/Rounded", cards[i]);
    Node* label = page->CreateChild("Label");
    RectTransform::Ensure(*label).StretchToParent({20.0f, 20.0f}, {20.0f, 20.0f});
    AddText(*label, std::string(words[i]) + "\n\u2605 " + std::to_string(i + 1) + " \u2605", 52.0f, white);
  }
  Node* dots = AddElement(*panel, "Dots", {0.5f, 0.0f}, {0.0f, 110.0f}, {120.0f, 24.0f});
  std::vector<Handle<UiImage>> dotImages;
  for (int i = 0; i < 3; ++i) {
    // The offsets come out as -40, 0 and 40, so dots 22 wide stand 18 apart and the row takes 102
    // of the 120 units.
    Node* dot = AddElement(*dots, "Dot" + std::to_string(i + 1), {0.5f, 0.5f},
                           {static_cast<float>(i - 1) * 40.0f, 0.0f}, {22.0f, 22.0f});
    dotImages.emplace_back(AddImage(*dot, "UiDemo/Disc", ink, UiImageType::Simple));
  }
  // The handles are captured by value because the listener outlives this function and its local
  // vector. A dot that no longer exists yields null and is skipped.
  const auto showPage = [dotImages](int page) {
    for (std::size_t i = 0; i < dotImages.size(); ++i) {
      if (UiImage* dot = dotImages[i].Get()) {
        dot->SetColor(static_cast<int>(i) == page ? Color{0.98f, 0.55f, 0.20f, 1.0f}
                                                  : Color{0.20f, 0.16f, 0.35f, 0.35f});
      }
    }
  };
  // Colours the first dot directly, without waiting for a page change to reach the listener.
  showPage(0);
  // The listener lives as long as the view's signal: the dots and the view go together.
  view->AddPageChangedListener(showPage).Release();

  // A progress bar along the panel's foot.
  Node* bar = AddElement(*panel, "Progress", {0.5f, 0.0f}, {0.0f, 50.0f}, {420.0f, 30.0f});
  AddImage(*bar, "UiDemo/Rounded", Color{0.20f, 0.16f, 0.35f, 0.25f});
  Node* fill = bar->CreateChild("Fill");
  RectTransform::Ensure(*fill).StretchToParent({12.0f, 8.0f}, {12.0f, 8.0f});
  UiImage* fillImage = AddImage(*fill, "", Color{0.98f, 0.75f, 0.25f, 1.0f}, UiImageType::Filled);
  fillImage->SetFillMethod(UiFillMethod::Horizontal);
  // With the default origin of 0 this shows the left three fifths of the bar.
  fillImage->SetFillAmount(0.6f);

  // The round button in the bottom-right corner: it turns to the next card.
  Node* go = AddElement(*root, "RoundButton", {1.0f, 0.0f}, {-140.0f, 140.0f}, {180.0f, 180.0f});
  UiImage* disc = AddImage(*go, "UiDemo/Disc", Color{0.98f, 0.55f, 0.20f, 1.0f}, UiImageType::Simple);
  // Makes the transparent corners of the square ignore touches. It relies on the disc being a
  // simple image, since UiImage::HitTest does not apply the threshold to sliced ones.
  disc->SetAlphaHitThreshold(0.5f);
  auto* button = go->AddComponent<Button>();
  Node* label = go->CreateChild("Label");
  RectTransform::Ensure(*label).StretchToParent();
  AddText(*label, "Go!", 54.0f, white);
  Handle<PagedScrollView> viewHandle(view);
  button
      ->AddClickListener([viewHandle] {
        // With three pages the index runs 0, 1, 2 and back to 0. The max keeps the remainder from
        // dividing by zero when the view has no pages, and a view that is gone makes the click do
        // nothing.
        if (PagedScrollView* v = viewHandle.Get()) v->GoToPage((v->CurrentPage() + 1) % std::max(v->PageCount(), 1));
      })
      .Release();
  return root;
}

}  // namespace engine
