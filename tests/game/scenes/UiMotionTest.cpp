/*
 * Checks the scale animations of UIPopInOut and HighlightButton frame by frame, and the ControlUI
 * switch that hides a room's interface. The motion tests use a bare engine with a fixed frame of
 * 1/16 s, so each frame's scale can be worked out by hand and compared. A component starts when it
 * is added, and its fields are set before the first frame runs. The ControlUI test needs a real
 * room and goes through FlowGame, with a second game on the same data as the restart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/scenes/ControlUI.h"
#include "game/scenes/HighlightButton.h"
#include "game/scenes/UIPopInOut.h"
#include "tests/game/scenes/FlowFixture.h"

namespace {

// 1/16 s a frame: every size below is exact in binary.
struct MotionFixture {
  MotionFixture() : engine(Config()), scene(&engine.CreateScene("Motion")) { engine.SetActiveScene(scene); }
  static engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.fixedDelta = 0.0625f;
    return config;
  }
  // The element's scale at the end of each of the next `frames` frames.
  std::vector<float> Scales(engine::Node& node, int frames) {
    // Only x is recorded, so a test that cares about y and z has to check them itself.
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      engine.Frame();
      out.push_back(node.LocalScale().x);
    }
    return out;
  }
  // Must stay declared before scene: members are built in this order, and scene is taken from the
  // engine.
  engine::Engine engine;
  engine::Scene* scene;
};

// AddComponent enables the component before the fields below are set, so the node is already at
// its small starting scale when this returns. The steps follow from speed times frame time: 2 *
// 0.0625 = 0.125 growing, 1.5 times that shrinking back and 1.8 times that popping out.
UIPopInOut* AddPop(engine::Node& node, float minSize, float maxSize) {
  auto* pop = node.AddComponent<UIPopInOut>();
  pop->minSize = minSize;
  pop->maxSize = maxSize;
  pop->speed = 2.0f;  // 0.125 a frame growing, 0.1875 shrinking back, 0.225 popping out
  return pop;
}

TEST(UIPopInOut, PopsInFromAlmostNothingWithAnOvershootFrameByFrame) {
  MotionFixture fx;
  engine::Node* node = fx.scene->CreateNode("Element");
  AddPop(*node, 0.5f, 1.2f);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 0.01f) << "at once when enabled";
  // Grows from minSize while below maxSize; the frame it passes maxSize it sets maxSize and at
  // once takes the first step back; then shrinks while above 1, and ends at exactly 1.
  const std::vector<float> expected = {0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.125f, 1.0625f, 0.875f, 1.0f, 1.0f};
  // The step back counts from the 1.25 that growing reached: 1.25 - 0.1875 = 1.0625, then 0.875,
  // which is below 1 and so becomes 1. Exact comparison works because these values are multiples
  // of 1/16; 1.2 is not exact in binary but is only a limit here.
  EXPECT_EQ(fx.Scales(*node, 10), expected);
  EXPECT_EQ(node->LocalScale().y, 1.0f);
  EXPECT_EQ(node->LocalScale().z, 1.0f);
}

TEST(UIPopInOut, WithMinSizeAtLeastMaxSizeItGoesStraightToTheOvershoot) {
  MotionFixture fx;
  engine::Node* node = fx.scene->CreateNode("Element");
  AddPop(*node, 1.25f, 1.0f);
  // No growing: the shrink starts from minSize in the first frame (its last step dips below 1 for
  // a frame, as in every pop-in).
  const std::vector<float> expected = {1.0625f, 0.875f, 1.0f};
  // 1.25 - 0.1875 = 1.0625, then 0.875, then 1.
  EXPECT_EQ(fx.Scales(*node, 3), expected);
}

TEST(UIPopInOut, PopsOutAndIsDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "deactivate");
    MotionFixture fx;
    engine::Node* node = fx.scene->CreateNode("Element");
    UIPopInOut* pop = AddPop(*node, 0.5f, 1.2f);
    pop->isDestroy = destroy;
    // Ten frames finish the pop-in, so the pop-out starts from exactly 1.
    fx.Scales(*node, 10);
    // A destroyed node leaves the raw pointer dangling, while the handle then gives null.
    engine::Handle<engine::Node> handle(node);
    pop->GoOut();
    // From 1 down by 0.225 a frame while above 0; then minSize for one frame; then gone.
    const std::vector<float> expected = {0.775f, 0.55f, 0.325f, 0.1f};
    const std::vector<float> seen = fx.Scales(*node, 4);
    ASSERT_EQ(seen.size(), expected.size());
    // 0.225 has no exact binary form, so these sizes are compared with a tolerance.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6f) << i;
    fx.engine.Frame();
    // A fifth step would give 0.1 - 0.225, below 0, so this frame shows minSize. The node still
    // exists here even when it is to be destroyed.
    EXPECT_FLOAT_EQ(node->LocalScale().x, 0.5f);
    fx.engine.Frame();
    if (destroy) {
      EXPECT_EQ(handle.Get(), nullptr);
    } else {
      ASSERT_NE(handle.Get(), nullptr);
      EXPECT_FALSE(node->ActiveSelf());
    }
  }
}

TEST(UIPopInOut, EnabledAgainDuringItsPopOutItPopsInAfresh) {
  MotionFixture fx;
  engine::Node* node = fx.scene->CreateNode("Element");
  UIPopInOut* pop = AddPop(*node, 0.5f, 1.2f);
  fx.Scales(*node, 10);
  pop->GoOut();
  fx.Scales(*node, 2);
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_FLOAT_EQ(node->LocalScale().x, 0.01f);
  // The same first two sizes as in a fresh pop-in; a leftover pop-out step would make them
  // smaller.
  EXPECT_EQ(fx.Scales(*node, 2), (std::vector<float>{0.5f, 0.625f}));
}

TEST(UIPopInOut, OnItsParentItMovesAndSwitchesOffTheParent) {
  MotionFixture fx;
  engine::Node* parent = fx.scene->CreateNode("Panel");
  engine::Node* child = parent->CreateChild("Element");
  UIPopInOut* pop = AddPop(*child, 0.5f, 1.2f);
  pop->isOffParent = true;
  fx.Scales(*parent, 10);
  EXPECT_EQ(parent->LocalScale().x, 1.0f);
  pop->GoOut();
  // Four frames of shrinking, one at minSize and one that switches the parent off.
  fx.Scales(*parent, 6);
  EXPECT_FALSE(parent->ActiveSelf());
}

TEST(HighlightButton, GrowsFromWhereItIsAndShrinksToFourFifths) {
  MotionFixture fx;
  engine::Node* node = fx.scene->CreateNode("Panel");
  auto* highlight = node->AddComponent<HighlightButton>();
  node->SetLocalScale(glm::vec3(0.8f));
  highlight->HighlightCharacter(0.0f);
  fx.Scales(*node, 2);
  const float midway = node->LocalScale().x;
  EXPECT_GT(midway, 0.8f);
  EXPECT_LT(midway, 1.0f);
  // Highlighted again: it goes on from where it was, without jumping back.
  highlight->HighlightCharacter(0.0f);
  // No frame has run since midway was read, so exact equality is right.
  EXPECT_EQ(node->LocalScale().x, midway);
  fx.Scales(*node, 10);
  EXPECT_EQ(node->LocalScale().x, 1.0f);
  highlight->ResetHighlight();
  EXPECT_FLOAT_EQ(node->LocalScale().x, 1.0f - 0.0625f) << "the shrinking starts at once";
  fx.Scales(*node, 10);
  // Equal steps of 0.0625 would go from 0.8125 to 0.75, so the last one has to stop at 0.8.
  EXPECT_FLOAT_EQ(node->LocalScale().x, 0.8f);
}

TEST(ControlUI, TheHideSwitchHidesTheRoomsInterfaceAndIsRemembered) {
  testsupport::TempDir data;
  {
    FlowGame game(data.Path(), "GameRoom1");
    game.Run(0.5);
    engine::Node* roomUI = game.Eng().ActiveScene()->Find("Canvas/RoomUI");
    ASSERT_NE(roomUI, nullptr);
    EXPECT_EQ(roomUI->Layer(), kLayerInterfaceShown);
    ASSERT_TRUE(game.Tap("ButtonHideUI"));
    EXPECT_EQ(game.Play().Plain().GetInt("HideUI", 0), 1);
    EXPECT_EQ(roomUI->Layer(), kLayerInterfaceHidden);
    EXPECT_EQ(roomUI->Find("ButtonBack")->Layer(), kLayerInterfaceHidden) << "and everything below it";
    EXPECT_EQ(roomUI->GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_FALSE(game.Tap("ButtonBack")) << "a hidden button takes no touch";
    EXPECT_EQ(game.Eng().ActiveScene()->Find("Canvas/ButtonHideUI/State")->GetComponent<engine::Text>()->GetText(),
              "Hidden UI");
  }
  FlowGame again(data.Path(), "GameRoom1");
  again.Run(0.5);
  engine::Node* roomUI = again.Eng().ActiveScene()->Find("Canvas/RoomUI");
  EXPECT_EQ(roomUI->Layer(), kLayerInterfaceHidden);
  // The switch sits beside RoomUI under Canvas, not inside it, so it can still be tapped while the
  // interface is hidden.
  ASSERT_TRUE(again.Tap("ButtonHideUI"));
  EXPECT_EQ(roomUI->Layer(), kLayerInterfaceShown);
  engine::Node* label = again.Eng().ActiveScene()->Find("Canvas/ButtonHideUI/State");
  EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "Showing UI");
  EXPECT_TRUE(label->ActiveSelf()) << "the new state is said";
  again.Run(kControlUILabelSeconds + 0.2);
  EXPECT_FALSE(label->ActiveSelf()) << "and then the label goes, so it does not cover the room";
  EXPECT_TRUE(again.Tap("ButtonBack"));
}

}  // namespace
