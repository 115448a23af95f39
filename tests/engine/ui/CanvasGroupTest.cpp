/*
 * Checks how canvas groups act on the nodes beneath them, with rendered frames for alpha and
 * direct queries for touches and interaction. Nested groups multiply their alpha into the images
 * below, and the pixels are compared with a blend worked out here by hand. Blocking touches is a
 * separate switch from alpha, and interaction is refused as soon as one enabled group on the way
 * up refuses it.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::CanvasGroup;
using uitest::AtScreen;
using uitest::kBackground;
using uitest::Px;
using uitest::UiFixture;

// White at `alpha` over the background, as the software raster blends it.
Px WhiteOver(float alpha) {
  // Adding 127 before dividing by 255 rounds to the nearest integer, where plain integer division
  // would cut the fraction off.
  const int a = engine::Rgba8::Channel(alpha);
  const auto blend = [a](int dst) { return (255 * a + dst * (255 - a) + 127) / 255; };
  return Px{blend(kBackground.r), blend(kBackground.g), blend(kBackground.b), 255};
}

TEST(CanvasGroup, AlphaMultipliesDownTheSubtreeAndLeavesTouchesAlone) {
  UiFixture fx;
  engine::UiImage* outer = fx.Panel("Outer", uitest::kWhite, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 400.0f});
  engine::UiImage* inner =
      fx.Panel("Inner", uitest::kWhite, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}, outer->GetNode());
  auto* outerGroup = outer->GetNode()->AddComponent<CanvasGroup>();
  auto* innerGroup = inner->GetNode()->AddComponent<CanvasGroup>();
  outerGroup->SetAlpha(0.5f);
  innerGroup->SetAlpha(0.5f);
  inner->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.8f});

  engine::Image frame = fx.Render();
  // The outer panel spans 440..840 by 160..560 and the inner 590..690 by 310..410, so this point
  // shows the outer one alone.
  EXPECT_TRUE(uitest::Near(AtScreen(frame, 500, 500), WhiteOver(0.5f), 1)) << AtScreen(frame, 500, 500);
  // The inner panel: 0.8 × 0.5 × 0.5 over the outer one.
  const Px under = WhiteOver(0.5f);
  const int a = engine::Rgba8::Channel(0.2f);
  const auto blend = [a](int dst) { return (255 * a + dst * (255 - a) + 127) / 255; };
  EXPECT_TRUE(uitest::Near(AtScreen(frame, 640, 360), (Px{blend(under.r), blend(under.g), blend(under.b), 255}), 1))
      << AtScreen(frame, 640, 360);

  // Faded out, it draws nothing but still takes touches: a fading dialog keeps the world covered.
  outerGroup->SetAlpha(0.0f);
  frame = fx.Render();
  EXPECT_EQ(AtScreen(frame, 640, 360), kBackground);
  EXPECT_EQ(AtScreen(frame, 500, 500), kBackground);
  EXPECT_TRUE(fx.engine().Module<engine::EventSystem>().IsOverInterface({640.0f, 360.0f}));
  // Only the outer group changes, so the miss at the centre shows that the switch reaches the
  // inner panel as well.
  outerGroup->SetBlocksRaycasts(false);
  EXPECT_FALSE(fx.engine().Module<engine::EventSystem>().IsOverInterface({640.0f, 360.0f}));
  EXPECT_FALSE(fx.engine().Module<engine::EventSystem>().IsOverInterface({500.0f, 500.0f}));
}

TEST(CanvasGroup, InteractionIsAllowedOnlyWhenEveryGroupAboveAllowsIt) {
  UiFixture fx;
  engine::Node* a = fx.Element("A", {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
  engine::Node* b = fx.Element("B", {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f}, a);
  engine::Node* c = fx.Element("C", {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f}, b);
  auto* top = a->AddComponent<CanvasGroup>();
  b->AddComponent<CanvasGroup>();
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(*c));
  top->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(*c));
  // The group on the node itself counts too, not just those on its ancestors.
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(*a));
  top->SetEnabled(false);
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(*c)) << "a disabled group says nothing";
}

}  // namespace
