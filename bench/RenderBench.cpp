/*
 * Times the rendering of generated scenes at a fixed screen size: a full frame in the software
 * backend, the sorting and quad building without pixels, the same scene through SDL, and a whole
 * engine frame with masks and particles. Each benchmark creates its own engine and scene,
 * registers the sprites with AddProps, adds a camera and then places nodes. AddSprite finds
 * sprites by the names AddProps registers, so the two must agree. Positions are computed from
 * indices, not drawn at random, so every run renders the same layout.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace {

// The camera module and the backends are all given this size, and the 100 pixels per unit worked
// out in AddCamera depends on the height.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One 512 x 512 page of eight 64 x 64 sprites with soft edges, like a packed atlas of props, at
// 100 pixels per unit; the camera shows 7.2 units up, so sprites draw at one texel per pixel.
void AddProps(engine::Sprites& sprites) {
  engine::Image page(512, 512);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      std::uint8_t* p = page.Pixel(x, y);
      const int lx = x % 64;
      const int ly = y % 64;
      // Distance from the middle of the 64-texel cell, whose texels run from 0 to 63 and so centre
      // on 31.5.
      const float d = std::hypot(static_cast<float>(lx) - 31.5f, static_cast<float>(ly) - 31.5f);
      // x / 2 reaches at most 255 at x = 511, so the gradients fit a byte.
      p[0] = static_cast<std::uint8_t>(x / 2);
      p[1] = static_cast<std::uint8_t>(y / 2);
      p[2] = static_cast<std::uint8_t>(255 - x / 2);
      // Opaque inside radius 28, then fading to zero at 32: a distance of 30 gives alpha 120. The
      // ramp starts at 240, so the cast cannot overflow.
      p[3] = d < 28.0f ? 255 : (d < 32.0f ? static_cast<std::uint8_t>((32.0f - d) * 60.0f) : 0);
    }
  }
  // The page is moved into one texture that all eight sprites share.
  auto texture = std::make_shared<engine::Texture>(std::move(page));
  for (int i = 0; i < 8; ++i) {
    engine::Sprite sprite;
    sprite.texture = texture;
    sprite.x = 64 * i;
    // The row wraps after four, so sprite 5 is cut from (320, 64); each sprite gets a cell of its
    // own.
    sprite.y = 64 * (i % 4);
    sprite.width = 64;
    sprite.height = 64;
    sprite.pixelsPerUnit = 100.0f;
    sprites.AddSprite("Prop" + std::to_string(i), sprite);
  }
  // At 100 pixels per unit this covers 2 by 1.6 units.
  sprites.AddSolidSprite("Mask", 200, 160, engine::Color{}, 100.0f, {0.5f, 0.0f});
}

engine::Camera* AddCamera(engine::Scene& scene) {
  engine::Node* node = scene.CreateNode("Camera");
  node->SetPosition({0.0f, 0.0f, -20.0f});
  auto* camera = node->AddComponent<engine::Camera>();
  // Half the visible height: 7.2 units over 720 pixels make 100 pixels per unit, equal to the
  // sprites' own pixelsPerUnit.
  camera->SetOrthographicSize(3.6f);
  scene.GetEngine().Module<engine::Cameras>().SetScreenSize(kWidth, kHeight);
  return camera;
}

// A deterministic spread over the view: x in -6.4..6.4, y in -3.6..3.6.
glm::vec3 Spot(int i) {
  // The fractional part of the product is stretched over the width and shifted to centre on zero;
  // i = 1 gives x of about 1.46 and y of about -0.58. The index must not be negative, since fmod
  // keeps the sign and would push the point out of range.
  const float x = std::fmod(static_cast<float>(i) * 0.6180339f, 1.0f) * 12.4f - 6.2f;
  const float y = std::fmod(static_cast<float>(i) * 0.4142135f, 1.0f) * 6.8f - 3.4f;
  // Depth repeats the height, so nodes at different heights also differ in z.
  return {x, y, y};
}

// The index picks one of eight sprites and one of three sorting orders. The renderer is returned
// so that a caller can change it further.
engine::SpriteRenderer* AddSprite(engine::Node& node, int i) {
  auto* r = node.AddComponent<engine::SpriteRenderer>();
  r->SetSprite(engine::AssetRef{"Prop" + std::to_string(i % 8)});
  r->SetSortingOrder(i % 3);
  return r;
}

// 200 sorting groups of ten sprites each, one in five turned.
void BuildGroups(engine::Scene& scene) {
  for (int g = 0; g < 200; ++g) {
    engine::Node* group = scene.CreateNode("Group");
    group->SetPosition(Spot(g));
    group->AddComponent<engine::SortingGroup>()->SetSortingOrder(g % 4);
    for (int s = 0; s < 10; ++s) {
      engine::Node* part = group->CreateChild("Part");
      // Two rows of five: s = 7 lands in column 2 of the second row, at (0, 0.3).
      part->SetLocalPosition({static_cast<float>(s % 5) * 0.25f - 0.5f, static_cast<float>(s / 5) * 0.3f, 0.0f});
      if (s % 5 == 0) part->SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
      // The index runs from 0 to 1999 across all groups, so sprites and orders keep cycling from
      // one group to the next.
      AddSprite(*part, g * 10 + s);
    }
  }
}

void BM_SoftwareFrame2000SpritesIn200Groups(benchmark::State& state) {
  engine::Engine eng;
  engine::Scene& scene = eng.CreateScene("Bench");
  AddProps(eng.Module<engine::Sprites>());
  AddCamera(scene);
  BuildGroups(scene);
  engine::SoftwareBackend backend(kWidth, kHeight);
  engine::Renderer& renderer = eng.Module<engine::Renderer>();
  for (auto _ : state) {
    renderer.RenderFrame(backend);
    benchmark::DoNotOptimize(backend.Frame().rgba.data());
  }
  state.counters["quads"] = renderer.LastStats().quads;
  // The scene does not change between frames, so the last frame's quad count stands for every
  // iteration.
  state.SetItemsProcessed(state.iterations() * renderer.LastStats().quads);
}
BENCHMARK(BM_SoftwareFrame2000SpritesIn200Groups)->Unit(benchmark::kMillisecond);

// The sorting alone (no pixels): what every backend pays each frame.
void BM_DrawList2000SpritesIn200Groups(benchmark::State& state) {
  engine::Engine eng;
  engine::Scene& scene = eng.CreateScene("Bench");
  AddProps(eng.Module<engine::Sprites>());
  engine::Camera* camera = AddCamera(scene);
  BuildGroups(scene);
  engine::Renderer& renderer = eng.Module<engine::Renderer>();
  std::vector<engine::ScreenQuad> quads;
  for (auto _ : state) {
    renderer.BuildDrawList();
    // Clearing normally keeps the capacity, so passes after the first should not pay for growing
    // the vector again.
    quads.clear();
    renderer.BuildQuads(*camera, {kWidth, kHeight}, quads);
    benchmark::DoNotOptimize(quads.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(quads.size()));
}
BENCHMARK(BM_DrawList2000SpritesIn200Groups)->Unit(benchmark::kMillisecond);

// The same frame through SDL's software renderer on a surface, for comparison.
void BM_SdlSoftwareFrame2000SpritesIn200Groups(benchmark::State& state) {
  engine::Engine eng;
  engine::Scene& scene = eng.CreateScene("Bench");
  AddProps(eng.Module<engine::Sprites>());
  AddCamera(scene);
  BuildGroups(scene);
  auto backend = engine::SdlRenderer::CreateOffscreen(kWidth, kHeight);
  // Without an offscreen renderer the benchmark reports the reason and leaves before the timed
  // loop.
  if (!backend.ok()) {
    state.SkipWithError(backend.error().c_str());
    return;
  }
  engine::Renderer& renderer = eng.Module<engine::Renderer>();
  for (auto _ : state) renderer.RenderFrame(**backend);
  state.counters["drawCalls"] = (*backend)->LastFrameDrawCalls();
}
BENCHMARK(BM_SdlSoftwareFrame2000SpritesIn200Groups)->Unit(benchmark::kMillisecond);

// A room of 500 objects (a group of a shadow, a body and a detail each, depth from height), 20
// masked containers holding 5 of them each, a light and a fountain: a whole engine frame with the
// software backend attached.
void BM_FullFrameOfA500ObjectRoom(benchmark::State& state) {
  engine::Engine eng;
  engine::Scene& scene = eng.CreateScene("Room");
  AddProps(eng.Module<engine::Sprites>());
  AddCamera(scene);
  scene.CreateNode("Light")->AddComponent<engine::GlobalLight2D>()->SetColor(engine::Color{1.0f, 0.9f, 0.8f, 1.0f});
  std::vector<engine::Node*> containers;
  for (int c = 0; c < 20; ++c) {
    engine::Node* box = scene.CreateNode("Container");
    // Indices from 1000 up keep the containers off the spots of the loose objects, which use 100
    // to 499.
    box->SetPosition(Spot(1000 + c));
    box->AddComponent<engine::SortingGroup>();
    box->AddComponent<engine::SpriteMask>()->SetSprite(engine::AssetRef{"Mask"});
    AddSprite(*box->CreateChild("Back"), c);
    containers.push_back(box);
  }
  for (int o = 0; o < 500; ++o) {
    // The first 100 objects fill the containers, five to each: object 7 goes into container 1 at
    // slot 2, where x is 0.
    const bool inBox = o < 100;
    engine::Node* object =
        inBox ? containers[static_cast<std::size_t>(o / 5)]->CreateChild("Object") : scene.CreateNode("Object");
    object->SetLocalPosition(inBox ? glm::vec3(static_cast<float>(o % 5) * 0.3f - 0.6f, 0.5f, 0.0f) : Spot(o));
    object->AddComponent<engine::SortingGroup>();
    for (int part = 0; part < 3; ++part) {
      engine::Node* n = object->CreateChild("Part");
      n->SetLocalPosition({0.0f, static_cast<float>(part) * 0.1f, 0.0f});
      n->SetLocalScale(glm::vec3(part == 0 ? 1.0f : 0.6f));
      auto* r = AddSprite(*n, o * 3 + part);
      // Ties the stacking to the part number, whatever order AddSprite derives from its index.
      r->SetSortingOrder(part);
      if (inBox) r->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    }
  }
  engine::Node* fountain = scene.CreateNode("Fountain");
  auto* emitter = fountain->AddComponent<engine::ParticleEmitter>();
  // At 60 particles per second living 2 seconds each, the fountain levels off at about 120.
  emitter->SetRatePerSecond(60.0f);
  emitter->SetLifetime(2.0f);
  emitter->SetSprite(engine::AssetRef{"Prop0"});

  engine::SoftwareBackend backend(kWidth, kHeight);
  engine::Renderer& renderer = eng.Module<engine::Renderer>();
  // The renderer is handed the address of a local that is destroyed before eng, so it has to be
  // detached at the end of this function.
  renderer.SetBackend(&backend);
  eng.RunFrames(120);  // the fountain fills up
  std::int64_t frame = 0;
  for (auto _ : state) {
    // One container's lid moves each frame, so its masked layer is composed again.
    const float stretch = 1.0f + 0.01f * static_cast<float>(frame % 3);
    // Containers take turns every 20 frames while the stretch repeats every 3. Container 0 gets
    // 1.00, 1.02 and 1.01 on frames 0, 20 and 40, so each return visit really changes its scale.
    containers[static_cast<std::size_t>(frame % 20)]->SetLocalScale({1.0f, stretch, 1.0f});
    ++frame;
    eng.Frame();
  }
  state.counters["items"] = renderer.LastStats().items;
  state.counters["maskLayers"] = renderer.LastStats().maskLayers;
  // Must come before backend goes out of scope, or eng would be torn down with a pointer to a dead
  // object.
  renderer.SetBackend(nullptr);
}
BENCHMARK(BM_FullFrameOfA500ObjectRoom)->Unit(benchmark::kMillisecond);

}  // namespace
