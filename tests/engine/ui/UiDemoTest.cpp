#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlFont.h"
#include "engine/render/RenderDemo.h"
#include "engine/scene/Node.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDemo.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Node;
using engine::RectTransform;
using uitest::AtScreen;
using uitest::Px;

// Pixels of a screen rect that differ from one colour.
int CountUnlike(const engine::Image& image, const engine::UiRect& rect, const Px& colour, int tolerance) {
  int count = 0;
  for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y) {
    for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
      count += uitest::Near(AtScreen(image, x, y), colour, tolerance) ? 0 : 1;
    }
  }
  return count;
}

TEST(UiDemo, ShowsAPanelAPagerAndARoundButtonOverTheWorld) {
  testsupport::EngineFixture f;
  ASSERT_TRUE(engine::InstallSdlFonts(f.engine).ok());
  engine::Input& input = f.engine.Module<engine::Input>();
  auto& script = input.AddSource<engine::ScriptedInput>(f.engine);
  engine::BuildRenderDemoScene(*f.scene);
  Node* root = engine::BuildInterfaceDemo(*f.scene);
  f.engine.RunFrames(2);

  Node* buttonNode = root->Find("RoundButton");
  ASSERT_NE(buttonNode, nullptr);
  auto* pager = root->Find("Panel/Pager")->GetComponent<engine::PagedScrollView>();
  ASSERT_NE(pager, nullptr);
  EXPECT_EQ(pager->PageCount(), 3);

  engine::Image image = f.engine.Module<engine::Renderer>().RenderToImage(1280, 720);
  const engine::UiRect button = buttonNode->GetComponent<RectTransform>()->ScreenRect();
  const glm::vec2 centre = button.Center();
  // The round button: its orange face in the middle, the world in its corners.
  EXPECT_TRUE(uitest::Near(AtScreen(image, static_cast<int>(centre.x) + 50, static_cast<int>(centre.y)),
                           Px{250, 140, 51, 255}, 24));
  EXPECT_FALSE(uitest::Near(AtScreen(image, static_cast<int>(button.min.x) + 2, static_cast<int>(button.min.y) + 2),
                            Px{250, 140, 51, 255}, 40));
  // The title and the label have ink of their own.
  const engine::UiRect title = root->Find("Panel/Title")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(CountUnlike(image, title, Px{255, 247, 230, 255}, 30), 200);
  // The first card shows; the second is cut off at the pager's edge.
  const engine::UiRect window = root->Find("Panel/Pager")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(uitest::Near(AtScreen(image, static_cast<int>(window.min.x) + 40, static_cast<int>(window.min.y) + 40),
                           Px{252, 140, 115, 255}, 12));

  // The button turns to the next card, and its dot lights up.
  ASSERT_TRUE(script.Tap(centre, 0.05, engine::InputSpace::Screen).ok());
  while (script.IsBusy()) f.engine.Frame();
  f.engine.RunFrames(30);
  EXPECT_EQ(pager->CurrentPage(), 1);
  image = f.engine.Module<engine::Renderer>().RenderToImage(1280, 720);
  EXPECT_TRUE(uitest::Near(AtScreen(image, static_cast<int>(window.min.x) + 40, static_cast<int>(window.min.y) + 40),
                           Px{115, 191, 242, 255}, 12));
}

}  // namespace
