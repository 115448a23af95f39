/*
 * These tests play a small test skeleton through the engine's components and check its pose, bone
 * followers, shared data, drawing order and interface variant. Figures come either from JSON
 * templates or from nodes built in code, and frames are then stepped so that animation time, and
 * with it each expected angle or position, can be worked out exactly. The fixture writes the
 * skeleton and template files and registers the component types before a figure is made. Checks on
 * log output capture it only around the step that should produce it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/SceneManager.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/skeleton/TestFigure.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::BoneFollower;
using engine::Node;
using engine::SkeletonAnimation;

// The path "." belongs to a field on the child Hand, yet it has to reach the SkeletonAnimation on
// Kid. Reference paths therefore start at the template's root, not at the node that carries the
// field.
constexpr const char* kKid = R"({
  "format": 1,
  "root": {
    "name": "Kid", "position": [3, 1],
    "components": [{"type": "SkeletonAnimation", "fields": {
      "skeleton": "skeletons/TestFigure", "skin": "Hat/Red", "animation": "wave", "loop": true,
      "sortingOrder": 5, "maskInteraction": 1}}],
    "children": [{"name": "Hand", "components": [{"type": "BoneFollower", "fields": {
      "skeletonAnimation": {"node": "."}, "bone": "hand", "followRotation": true}}]}]
  }
})";

// An interface figure as the roster authors one, with a scale that cannot be drawn.
constexpr const char* kPortrait = R"({
  "format": 1,
  "root": {
    "name": "Portrait",
    "components": [{"type": "SkeletonGraphic", "fields": {
      "skeleton": "skeletons/TestFigure", "skin": "Hat/Blue", "animation": "walk", "loop": false,
      "unscaledTime": true, "color": "#ff8080", "raycastTarget": false, "pixelsPerUnit": 0}}]
  }
})";

class SkeletonComponentsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir.Write("skeletons/TestFigure.json", skeletontest::kTestFigureJson);
    dir.Write("templates/Kid.json", kKid);
    dir.Write("templates/Portrait.json", kPortrait);
    f = std::make_unique<testsupport::EngineFixture>(dir.Path());
    // Without this the type names in the two templates are unknown and neither can be built.
    engine::RegisterSkeletonComponents(f->engine.Scenes().Registry());
  }
  // Returns null on failure, because a fatal assertion cannot be used in a function that returns a
  // value; callers assert on the pointer. The error text is read only when there is one.
  SkeletonAnimation* MakeKid() {
    auto made = f->engine.Scenes().InstantiateNow("Kid", *f->scene);
    EXPECT_TRUE(made.ok()) << (made.ok() ? "" : made.error());
    return made.ok() ? (*made)->GetComponent<SkeletonAnimation>() : nullptr;
  }

  testsupport::TempDir dir;
  std::unique_ptr<testsupport::EngineFixture> f;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(SkeletonComponentsTest, AnAuthoredFigurePlaysItsAnimationAndTheHandHolderFollowsTheBone) {
  SkeletonAnimation* kid = MakeKid();
  ASSERT_NE(kid, nullptr);
  ASSERT_TRUE(kid->HasData());
  EXPECT_EQ(kid->Skeleton().GetSkin()->Name(), "Hat/Red");
  EXPECT_EQ(kid->Skeleton().FindSlot("hat")->Attachment()->Sprite(), "hats/red");
  EXPECT_EQ(kid->State().GetCurrent(0)->AnimationName(), "wave");
  EXPECT_EQ(kid->SortingOrder(), 5);
  EXPECT_EQ(kid->MaskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);

  std::vector<std::string> events;
  // The connection keeps the listener attached for as long as it is in scope. It is declared after
  // events, so it is gone before the vector it writes to.
  engine::ScopedConnection listening =
      kid->State().OnEvent([&](engine::TrackEntry&, const engine::Event& e) { events.push_back(e.name); });
  f->engine.RunFrames(15);  // a quarter of a second
  EXPECT_NEAR(kid->State().GetCurrent(0)->TrackTime(), 0.25f, 1e-4f);
  const engine::Bone* hand = kid->Skeleton().FindBone("hand");
  EXPECT_NEAR(hand->WorldRotation(), 110.0f, 1e-3f);  // arm up (90) plus half its wave
  const float r = glm::radians(110.0f);
  // The hand is half a unit from (0.5, 1) in the direction of 110 degrees: x = 0.5 - 0.171 = 0.329
  // and y = 1 + 0.470 = 1.470.
  EXPECT_NEAR(hand->WorldX(), 0.5f + 0.5f * std::cos(r), 1e-4f);
  EXPECT_NEAR(hand->WorldY(), 1.0f + 0.5f * std::sin(r), 1e-4f);

  Node* holder = kid->node().Find("Hand");
  ExpectNear(holder->LocalPosition(), {hand->WorldX(), hand->WorldY(), 0.0f});
  EXPECT_NEAR(holder->LocalEulerAngles().z, 110.0f, 1e-3f);
  // The bone's position is relative to the figure, and Kid stands at (3, 1), so the holder ends up
  // at about (3.329, 2.470) in the world.
  ExpectNear(holder->Position(), {3.0f + hand->WorldX(), 1.0f + hand->WorldY(), 0.0f});

  // Brings the total to 45 frames, or 0.75 seconds. The event has to have fired once by then,
  // neither missed nor repeated.
  f->engine.RunFrames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"sound"}));
}

TEST_F(SkeletonComponentsTest, AFollowerSeesThisFramesPoseEvenWhenItsLateUpdateRunsFirst) {
  // The follower wakes, and so runs, before the figure it follows.
  Node* holder = f->scene->CreateNode("Holder");
  // Added before the figure exists, which puts it first in the running order. The figure is handed
  // over afterwards.
  auto* follower = holder->AddComponent<BoneFollower>();
  SkeletonAnimation* kid = MakeKid();
  ASSERT_NE(kid, nullptr);
  follower->SetFigure(kid);
  follower->SetBone("hand");
  follower->SetFollowRotation(true);
  follower->SetFollowScale(true);
  // Half a turn about y points the figure's x axis the other way in the world, so a follower that
  // merely added positions would land on the wrong side.
  kid->node().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // turned to face the other way

  struct Case {
    const char* name;
    float scaleX;
  };
  // The mirror is set on the skeleton and the half turn on the node, so the second pass has both
  // at once. Checking each of 20 frames catches a follower that lags one frame behind the moving
  // hand.
  for (const Case c : {Case{"facing left", 1.0f}, Case{"mirrored", -1.0f}}) {
    SCOPED_TRACE(c.name);
    kid->Skeleton().SetScaleX(c.scaleX);
    for (int frame = 0; frame < 20; ++frame) {
      f->engine.Frame();
      const engine::Bone* hand = kid->Skeleton().FindBone("hand");
      const Node& figure = kid->node();
      ExpectNear(holder->Position(), figure.TransformPoint({hand->WorldX(), hand->WorldY(), 0.0f}));
      // The holder's axes are the bone's axes, through the figure's node (mirror included).
      auto axis = [](const Node& n, float x, float y) {
        // The fourth component is 0, so the node's position drops out and only direction and scale
        // remain.
        return glm::vec3(n.LocalToWorld() * glm::vec4(x, y, 0.0f, 0.0f));
      };
      // A and C are the bone's x axis, B and D its y axis. Both are compared, because a mirrored
      // holder can agree on one axis and still be flipped on the other.
      ExpectNear(axis(*holder, 1.0f, 0.0f), axis(figure, hand->A(), hand->C()));
      ExpectNear(axis(*holder, 0.0f, 1.0f), axis(figure, hand->B(), hand->D()));
    }
  }

  engine::LogCapture log;
  follower->SetBone("tail");
  const glm::vec3 before = holder->Position();
  // Three frames produce a single log line, so the unknown bone is reported once and not on each
  // update. The holder stays put although the hand goes on moving.
  f->engine.RunFrames(3);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"SKELETON: skeletons/TestFigure: bone follower 'Holder' names no bone 'tail'"}));
  ExpectNear(holder->Position(), before);
}

TEST_F(SkeletonComponentsTest, FiguresShareTheirDataAndAMissingOneLeavesAnEmptyFigure) {
  SkeletonAnimation* a = MakeKid();
  SkeletonAnimation* b = MakeKid();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(&a->Skeleton().Data(), &b->Skeleton().Data());
  // Each living figure holds one reference to the shared data. The count falls to 1 after the
  // frame that carries out the destruction.
  EXPECT_EQ(f->engine.Assets().RefCount<engine::SkeletonData>("skeletons/TestFigure"), 2);
  engine::Destroy(&b->node());
  f->engine.Frame();
  EXPECT_EQ(f->engine.Assets().RefCount<engine::SkeletonData>("skeletons/TestFigure"), 1);

  engine::LogCapture log;
  // Built outside the scene so that the key and animation are set before it wakes. Adopt triggers
  // the load, which is why the log is complete before a frame has run.
  auto root = std::make_unique<Node>("Lamp");
  auto* lamp = root->AddComponent<SkeletonAnimation>();
  lamp->SetSkeletonKey({"skeletons/Lamp"});
  lamp->SetInitialAnimation("open", false);
  f->scene->Adopt(std::move(root));
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"SKELETON: skeletons/Lamp: ASSET: no asset for key 'skeletons/Lamp'"}));
  EXPECT_FALSE(lamp->HasData());
  // Without data the figure still has a skeleton and a state to ask. They are empty, so callers
  // need no null check, and the frames below run without drawing anything.
  EXPECT_TRUE(lamp->Skeleton().Bones().empty());
  EXPECT_EQ(lamp->State().GetCurrent(0), nullptr);
  f->engine.RunFrames(3);
  EXPECT_EQ(lamp->Geometry().Quads().size(), 0u);
}

TEST_F(SkeletonComponentsTest, TheRendererDrawsTheFigureAtItsSortingOrder) {
  auto& sprites = f->engine.Module<engine::Sprites>();
  for (const char* key : {"figure/body", "figure/arm", "figure/eye_open", "hats/red"}) {
    sprites.AddSolidSprite(key, 8, 8, engine::Color{1, 1, 1, 1});
  }
  sprites.AddSolidSprite("wall", 8, 8, engine::Color{0, 0, 1, 1});
  Node* behind = f->scene->CreateNode("Behind");
  auto* back = behind->AddComponent<engine::SpriteRenderer>();
  back->SetSprite({"wall"});
  // The walls at orders 4 and 6 enclose the figure at 5, so the list must hold one wall, the
  // figure's four quads and the other wall: six items.
  back->SetSortingOrder(4);
  Node* front = f->scene->CreateNode("Front");
  auto* fore = front->AddComponent<engine::SpriteRenderer>();
  fore->SetSprite({"wall"});
  fore->SetSortingOrder(6);
  SkeletonAnimation* kid = MakeKid();
  kid->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.5f});
  f->engine.Frame();

  auto& renderer = f->engine.Module<engine::Renderer>();
  renderer.BuildDrawList();
  const auto& items = renderer.LastDrawList().items;
  ASSERT_EQ(items.size(), 6u);
  const auto& quads = kid->Geometry().Quads();
  ASSERT_EQ(quads.size(), 4u);
  // The item carries the renderer's tint, which is white, and not the blue of the sprite's own
  // pixels.
  EXPECT_EQ(items[0].color, (engine::Color{1, 1, 1, 1}));  // the wall behind
  // Item i + 1 belongs to quad i, since the wall behind takes index 0. This also shows that the
  // figure's parts keep their own order.
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(quads[i].attachment->Sprite());
    EXPECT_EQ(items[i + 1].corners, quads[i].corners);
    EXPECT_EQ(items[i + 1].texture, sprites.TryFind(quads[i].attachment->Sprite())->texture.get());
    // The figure's colour, with its alpha of 0.5, reaches every part and not just the first.
    EXPECT_FLOAT_EQ(items[i + 1].color.a, 0.5f);
    EXPECT_EQ(items[i + 1].maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask);
  }
  EXPECT_EQ(items[5].corners[0].x, front->Position().x - 0.04f);  // the wall in front, 8 px at 100 px a unit
}

TEST_F(SkeletonComponentsTest, TheInterfaceFigureCanRunWhileTheGameIsPaused) {
  SkeletonAnimation* world = MakeKid();
  auto root = std::make_unique<Node>("Panel");
  auto* panel = root->AddComponent<engine::SkeletonGraphic>();
  panel->SetSkeletonKey({"skeletons/TestFigure"});
  panel->SetInitialAnimation("walk", true);
  panel->SetUnscaledTime(true);
  f->scene->Adopt(std::move(root));
  ASSERT_TRUE(panel->HasData());

  // Stops game time while frames go on. The panel runs on unscaled time, so 30 frames take it to
  // half a second; the world figure stays at 0.
  f->engine.GetTime().timeScale = 0.0f;
  f->engine.RunFrames(30);
  EXPECT_NEAR(panel->State().GetCurrent(0)->TrackTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(panel->Skeleton().FindBone("hip")->X(), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(world->State().GetCurrent(0)->TrackTime(), 0.0f);

  auto& sprites = f->engine.Module<engine::Sprites>();
  sprites.AddSolidSprite("figure/body", 8, 8, engine::Color{1, 1, 1, 1});
  engine::UiDrawContext context{sprites, f->engine.Module<engine::Fonts>()};
  std::vector<engine::DrawItem> items;
  panel->Populate(context, 1.0f, items);
  // Only figure/body has a sprite in this test. Parts without one are left out, so a single item
  // remains.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(items[0].lit);
}

TEST_F(SkeletonComponentsTest, AnAuthoredInterfaceFigureLoadsItsFieldsAndFallsBackFromAScaleOfZero) {
  // Captured before the figure is built, because the bad scale is reported during that step.
  engine::LogCapture log;
  auto made = f->engine.Scenes().InstantiateNow("Portrait", *f->scene);
  ASSERT_TRUE(made.ok()) << made.error();
  auto* portrait = (*made)->GetComponent<engine::SkeletonGraphic>();
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(
      log.Lines(),
      (std::vector<std::string>{"SKELETON: interface figure 'Portrait' pixelsPerUnit 0 is not positive; using 100"}));
  // A scale of 0 would leave no usable size, so the default of 100 takes its place and the figure
  // still loads with its other fields intact.
  EXPECT_EQ(portrait->PixelsPerUnit(), engine::SkeletonGraphic::kDefaultPixelsPerUnit);
  ASSERT_TRUE(portrait->HasData());
  EXPECT_EQ(portrait->Skeleton().GetSkin()->Name(), "Hat/Blue");
  EXPECT_EQ(portrait->State().GetCurrent(0)->AnimationName(), "walk");
  EXPECT_FALSE(portrait->State().GetCurrent(0)->Loop());
  EXPECT_TRUE(portrait->UnscaledTime());
  EXPECT_NEAR(portrait->GetColor().g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FALSE(portrait->RaycastTarget());
  EXPECT_NE((*made)->GetComponent<engine::RectTransform>(), nullptr) << "an interface element has its rect";
}

}  // namespace
