#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/platform/sdl/SdlFont.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A screen of the size a phone's interface has: a panel holding a 10 x 10 grid of buttons, each a
// sliced image with a label and an icon: 300 elements that draw, laid out by a grid, as a creator
// screen full of choices is.
struct UiScreen {
  UiScreen() : scene(eng.CreateScene("Bench")) {
    eng.SetAssetRoot(PLUMVALE_ASSET_DIR);
    (void)engine::InstallSdlFonts(eng);
    eng.Module<engine::Cameras>().SetScreenSize(kWidth, kHeight);
    engine::Image rounded(48, 48);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        const float d =
            std::hypot(std::max(std::abs(x - 23.5f) - 8.0f, 0.0f), std::max(std::abs(y - 23.5f) - 8.0f, 0.0f));
        std::uint8_t* p = rounded.Pixel(x, y);
        p[0] = p[1] = p[2] = 255;
        p[3] = d < 16.0f ? 255 : 0;
      }
    }
    eng.Module<engine::Sprites>().AddImageSprite("Rounded", rounded);
    eng.Module<engine::Sprites>().AddSolidSprite("Icon", 32, 32, engine::Color{0.9f, 0.4f, 0.3f, 1.0f});

    engine::Node* root = scene.CreateNode("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::Node* grid = root->CreateChild("Grid");
    engine::RectTransform::Ensure(*grid).StretchToParent({40.0f, 20.0f}, {40.0f, 20.0f});
    auto* layout = grid->AddComponent<engine::GridLayout>();
    layout->SetCellSize({110.0f, 60.0f});
    layout->SetSpacing({10.0f, 8.0f});
    layout->SetColumns(10);
    for (int i = 0; i < 100; ++i) {
      engine::Node* cell = grid->CreateChild("Cell");
      auto* image = cell->AddComponent<engine::UiImage>();
      image->SetSprite(engine::AssetRef{"Rounded"});
      image->SetType(engine::UiImageType::Sliced);
      image->SetBorder({16.0f, 16.0f}, {16.0f, 16.0f});
      cell->AddComponent<engine::Button>();
      engine::Node* icon = cell->CreateChild("Icon");
      engine::RectTransform::Ensure(*icon).PlaceAt({0.0f, 0.5f}, {8.0f, 0.0f}, {32.0f, 32.0f});
      icon->AddComponent<engine::UiImage>()->SetSprite(engine::AssetRef{"Icon"});
      engine::Node* label = cell->CreateChild("Label");
      engine::RectTransform::Ensure(*label).StretchToParent({44.0f, 4.0f}, {4.0f, 4.0f});
      auto* text = label->AddComponent<engine::Text>();
      text->SetText("Item " + std::to_string(i + 1));
      text->SetFontSize(20.0f);
      text->SetColor(engine::Color{0.2f, 0.15f, 0.3f, 1.0f});
    }
    eng.Frame();
  }

  engine::Engine eng;
  engine::Scene& scene;
};

// Laying the whole canvas out, as every frame does at least once.
void BM_UiLayout300Elements(benchmark::State& state) {
  UiScreen screen;
  engine::Canvases& canvases = screen.eng.Module<engine::Canvases>();
  for (auto _ : state) {
    canvases.UpdateLayout();
    benchmark::DoNotOptimize(canvases.InDrawOrder().data());
  }
  state.counters["elements"] = static_cast<double>(canvases.InDrawOrder().front()->Elements().size());
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(canvases.InDrawOrder().front()->Elements().size()));
}
BENCHMARK(BM_UiLayout300Elements)->Unit(benchmark::kMicrosecond);

// Layout and the draw list in screen pixels: what the renderer asks of the interface each frame
// (texts are cached after the first).
void BM_UiLayoutAndDrawList300Elements(benchmark::State& state) {
  UiScreen screen;
  engine::Renderer& renderer = screen.eng.Module<engine::Renderer>();
  renderer.BuildOverlayList();
  for (auto _ : state) {
    renderer.BuildOverlayList();
    benchmark::DoNotOptimize(renderer.LastOverlayList().items.data());
  }
  state.counters["items"] = static_cast<double>(renderer.LastOverlayList().items.size());
}
BENCHMARK(BM_UiLayoutAndDrawList300Elements)->Unit(benchmark::kMicrosecond);

// Which element is under a finger, as the event system asks on every press.
void BM_UiRaycast300Elements(benchmark::State& state) {
  UiScreen screen;
  engine::EventSystem& events = screen.eng.Module<engine::EventSystem>();
  int i = 0;
  for (auto _ : state) {
    const float x = std::fmod(static_cast<float>(i) * 61.8f, static_cast<float>(kWidth));
    const float y = std::fmod(static_cast<float>(i) * 41.4f, static_cast<float>(kHeight));
    benchmark::DoNotOptimize(events.IsOverInterface({x, y}));
    ++i;
  }
}
BENCHMARK(BM_UiRaycast300Elements)->Unit(benchmark::kMicrosecond);

// The whole frame with pixels, on the software backend.
void BM_UiSoftwareFrame300Elements(benchmark::State& state) {
  UiScreen screen;
  engine::SoftwareBackend backend(kWidth, kHeight);
  engine::Renderer& renderer = screen.eng.Module<engine::Renderer>();
  for (auto _ : state) {
    renderer.RenderFrame(backend);
    benchmark::DoNotOptimize(backend.Frame().rgba.data());
  }
  state.counters["quads"] = renderer.LastStats().overlayQuads;
}
BENCHMARK(BM_UiSoftwareFrame300Elements)->Unit(benchmark::kMillisecond);

// Laying out and drawing one label's text again, what a changed text costs.
void BM_UiTextRasterise(benchmark::State& state) {
  UiScreen screen;
  engine::Node* root = screen.scene.Find("Canvas");
  engine::Node* node = root->CreateChild("Title");
  engine::RectTransform::Ensure(*node).PlaceAt({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 120.0f});
  auto* text = node->AddComponent<engine::Text>();
  text->SetFontSize(48.0f);
  engine::Renderer& renderer = screen.eng.Module<engine::Renderer>();
  int i = 0;
  for (auto _ : state) {
    text->SetText("Score " + std::to_string(i++));
    renderer.BuildOverlayList();
  }
  state.counters["rasters"] = text->RasterCount();
}
BENCHMARK(BM_UiTextRasterise)->Unit(benchmark::kMicrosecond);

}  // namespace
