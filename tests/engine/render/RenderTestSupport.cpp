/*
 * Compares two images pixel by pixel and builds one fixed scene that touches many drawing features
 * at once. The scene builder draws its two textures in code, registers them under the keys its
 * nodes refer to, and then places nodes in a fixture that the caller owns and renders. Nothing
 * depends on the clock or on a file: the particles use a set seed and a set number of steps, so
 * two builds can be compared.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include <cmath>

#include "engine/render/GlobalLight2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"

namespace rendertest {

std::string CompareImages(const engine::Image& actual, const engine::Image& expected, int tolerance, int outliers) {
  // The loops below index both images with the same x and y, so unequal sizes must return before
  // any pixel is read.
  if (actual.width != expected.width || actual.height != expected.height) {
    return "sizes differ: " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " against " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  int bad = 0;
  int worst = 0;
  int worstX = 0;
  int worstY = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      int diff = 0;
      // A pixel counts once, by its worst channel: differences of 1, 0, 7 and 0 give 7. Bytes
      // promote to int before the subtraction, so 10 - 250 is -240 and does not wrap.
      for (int c = 0; c < 4; ++c) diff = std::max(diff, std::abs(actual.Pixel(x, y)[c] - expected.Pixel(x, y)[c]));
      if (diff > tolerance) ++bad;
      // The strict comparison keeps the first of equally bad pixels, in row order.
      if (diff > worst) {
        worst = diff;
        worstX = x;
        worstY = y;
      }
    }
  }
  if (bad <= outliers) return "";
  std::string out = std::to_string(bad) + " pixels differ by more than " + std::to_string(tolerance) + " (allowed " +
                    std::to_string(outliers) + "); the most, " + std::to_string(worst) + ", at " +
                    std::to_string(worstX) + "," + std::to_string(worstY);
  return out;
}

namespace {

// 32 x 16 texels: an arrow pointing right, its colour running from orange to purple, with a soft
// (half-transparent) outline so that blending at its edges shows.
engine::Image Arrow() {
  engine::Image image(32, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Rows 7 and 8 both give 0 and rows 0 and 15 give 7, so the shape is symmetric about the
      // middle.
      const int dy = y < 8 ? 7 - y : y - 8;
      const bool shaft = x < 20 && dy < 3;
      // The head narrows by integer division: column 20 allows dy below 8, the full height, column
      // 30 only dy 0, and column 31 nothing, leaving its two middle texels to the rim.
      const bool head = x >= 20 && dy < (32 - x) * 8 / 12;
      const bool rim = (x < 21 && dy == 3) || (x >= 19 && dy == (32 - x) * 8 / 12);
      if (!shaft && !head && !rim) continue;
      std::uint8_t* p = image.Pixel(x, y);
      // Column 31 ends at 126, 58 and 226, so no channel wraps in its byte.
      p[0] = static_cast<std::uint8_t>(250 - x * 4);
      p[1] = static_cast<std::uint8_t>(120 - x * 2);
      p[2] = static_cast<std::uint8_t>(40 + x * 6);
      p[3] = (shaft || head) ? 255 : 110;
    }
  }
  return image;
}

// A disc of radius 8 texels with a soft edge: a round mask.
engine::Image Disc() {
  engine::Image image(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The centre lies between texels 7 and 8, hence 7.5.
      const float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f);
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      // Alpha is full up to a distance of about 6, 128 at 7 and 0 from 8 on. The clamp comes
      // before the cast because a negative float has no defined value as a byte.
      p[3] = static_cast<std::uint8_t>(std::clamp((8.0f - d) * 128.0f, 0.0f, 255.0f));
    }
  }
  return image;
}

}  // namespace

void BuildGoldenScene(RenderFixture& fx) {
  engine::Sprites& sprites = fx.sprites();
  sprites.AddImageSprite("Golden/Arrow", Arrow(), 1.0f);
  sprites.AddImageSprite("Golden/Disc", Disc(), 1.0f);
  fx.renderer().SetSortingLayers({"Back", "Default", "Front"});
  engine::Scene& scene = *fx.f.scene;

  // Floor and wall meet at y = -18 and together fill the 96 x 64 view, so no background shows.
  auto* floor = fx.Rect("Floor", Px{120, 80, 50, 255}, {-48.0f, -32.0f, 5.0f}, 96, 14);
  floor->SetSortingLayerName("Back");
  fx.Rect("Wall", Px{200, 190, 160, 255}, {-48.0f, -18.0f, 6.0f}, 96, 50)->SetSortingLayerName("Back");

  // Two crates: the lower one (smaller z) draws over the higher one.
  fx.Rect("CrateHigh", Px{90, 140, 60, 255}, {-40.0f, -10.0f, -10.0f}, 16, 14);
  // The crates share layer and order, so z alone decides where they overlap.
  fx.Rect("CrateLow", Px{60, 100, 150, 255}, {-34.0f, -16.0f, -16.0f}, 16, 14);

  // Arrows: as drawn, mirrored, turned and stretched.
  auto arrow = [&](const char* name, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale, bool flipX) {
    engine::Node* n = scene.CreateNode(name);
    n->SetLocal(pos, euler, scale);
    auto* r = n->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::AssetRef{"Golden/Arrow"});
    r->SetFlipX(flipX);
    r->SetSortingLayerName("Front");
  };
  arrow("Arrow", {-28.0f, 22.0f, 0.0f}, {0, 0, 0}, {1, 1, 1}, false);
  arrow("ArrowMirrored", {6.0f, 22.0f, 0.0f}, {0, 0, 0}, {1, 1, 1}, true);
  arrow("ArrowTurned", {30.0f, 10.0f, 0.0f}, {0, 0, 35}, {1, 1, 1}, false);
  arrow("ArrowFacingRight", {-6.0f, 8.0f, 0.0f}, {0, 180, 0}, {0.75f, 1.5f, 1}, false);

  // A group: the body's parts sort inside it, and the post at order 3 covers all of it.
  engine::Node* kid = scene.CreateNode("Kid");
  kid->SetPosition({14.0f, -20.0f, -20.0f});
  kid->AddComponent<engine::SortingGroup>()->SetSortingOrder(2);
  fx.Rect("Body", Px{240, 170, 40, 255}, {-5.0f, 0.0f, 0.0f}, 10, 18, kid);
  // Order 50 only lifts the head over the body. Outside the group its order 2 counts, which is
  // below the post's 3.
  fx.Rect("Head", Px{250, 210, 180, 255}, {-4.0f, 16.0f, 0.0f}, 8, 8, kid)->SetSortingOrder(50);
  fx.Rect("Post", Px{110, 50, 130, 255}, {16.0f, -24.0f, -30.0f}, 3, 30)->SetSortingOrder(3);

  // A box with a round mask: its balls are clipped to the disc, the lip draws over them.
  engine::Node* box = scene.CreateNode("Box");
  box->SetPosition({-14.0f, -14.0f, -14.0f});
  box->SetLocalScale({1.25f, 1.25f, 1.0f});
  box->AddComponent<engine::SortingGroup>()->SetSortingOrder(1);
  box->AddComponent<engine::SpriteMask>()->SetSprite(engine::AssetRef{"Golden/Disc"});
  fx.Rect("Inside", Px{30, 30, 60, 255}, {-10.0f, -10.0f, 0.0f}, 20, 20, box);
  for (int i = 0; i < 3; ++i) {
    auto* ball =
        fx.Rect("Ball", Px{230, 60 + 60 * i, 70, 255}, {-10.0f + 7.0f * static_cast<float>(i), 0.0f, 0.0f}, 7, 10, box);
    // Order 1 puts the balls over the unmasked backdrop at 0 and under the lip's 2.
    ball->SetSortingOrder(1);
    ball->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  }
  fx.Rect("Lip", Px{80, 60, 40, 255}, {-10.0f, -10.0f, 0.0f}, 20, 5, box)->SetSortingOrder(2);

  // Half-transparent glass in front of the crates.
  fx.Rect("Glass", Px{150, 220, 255, 255}, {-44.0f, -20.0f, -25.0f}, 12, 20)
      ->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.45f});

  scene.CreateNode("Light")->AddComponent<engine::GlobalLight2D>()->SetColor(engine::Color{1.0f, 0.92f, 0.8f, 1.0f});

  engine::Node* puff = scene.CreateNode("Puff");
  puff->SetPosition({36.0f, -12.0f, -12.0f});
  auto* e = puff->AddComponent<engine::ParticleEmitter>();
  // Play is called by hand below, after the seed and the other settings the burst is made from.
  e->SetPlayOnAwake(false);
  e->SetSeed(3);
  e->SetBurstCount(14);
  e->SetLifetime(1.0f);
  e->SetStartSpeed(30.0f, 8.0f);
  e->SetDirection(90.0f, 70.0f);
  e->SetGravity({0.0f, -40.0f});
  e->SetSizeOverLife(4.0f, 1.0f);
  e->SetColorOverLife(engine::Color{1.0f, 1.0f, 0.4f, 1.0f}, engine::Color{1.0f, 0.2f, 0.1f, 0.0f});
  e->SetSortingLayerName("Front");
  e->Play();
  // 24 steps of 1/60 s are 0.4 s of a one second life, so size and colour are caught between their
  // two ends.
  for (int i = 0; i < 24; ++i) e->Simulate(1.0f / 60.0f);
}

}  // namespace rendertest
