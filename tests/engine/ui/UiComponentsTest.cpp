/*
 * Builds a whole dialog from a JSON template and checks that the authored fields reach the live
 * components. The template is written to a temporary asset folder, instantiated by name into the
 * fixture's scene and run for one frame; then the test reads the canvas, button, label and pager,
 * and taps the button. It ends by looking up the component types by their authored names in the
 * registry.
 */
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::Node;

// A dialog as a template author writes one: the image is listed before the rect it needs, the
// button names its target graphic, the pager names its content.
constexpr const char* kDialog = R"({
  "format": 1,
  "root": {
    "name": "Dialog",
    "components": [{"type": "Canvas", "fields": {"referenceResolution": [640, 360], "sortOrder": 3}}],
    "children": [
      {"name": "Ok", "components": [
        {"type": "UiImage", "fields": {"color": "#00ff00", "type": 1, "borderMin": [4, 4], "borderMax": [6, 6]}},
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                             "sizeDelta": [100, 50], "anchoredPosition": [-10, 10]}},
        {"type": "Button", "fields": {"targetGraphic": {"node": "Ok", "component": "UiImage"},
                                      "pressedColor": [0.5, 0.5, 0.5, 1]}}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
         {"type": "Text", "fields": {"text": "OK", "fontSize": 20, "alignment": 4}}]}]},
      {"name": "Pager", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
        {"type": "RaycastBlocker"},
        {"type": "PagedScrollView", "fields": {"content": {"node": "Pager/Content", "component": "RectTransform"},
                                               "startPage": 1, "snapDuration": 0.1}}],
       "children": [{"name": "Content", "components": [{"type": "RectTransform"}],
                     "children": [{"name": "A", "components": [{"type": "RectTransform"}]},
                                  {"name": "B", "components": [{"type": "RectTransform"}]}]}]}
    ]
  }
})";

TEST(UiComponents, TemplatesBuildInterfacesFromAuthoredFields) {
  // Declared before the fixture, so it is destroyed after it and the asset folder outlasts the
  // engine that reads from it.
  testsupport::TempDir dir;
  dir.Write("templates/Dialog.json", kDialog);
  uitest::UiFixture fx;
  fx.f.engine.SetAssetRoot(dir.Path());
  // Comes before the instantiation, which needs the registry to know the type names in the
  // template.
  engine::RegisterUiComponents(fx.f.engine.Scenes().Registry());
  auto made = fx.f.engine.Scenes().InstantiateNow("Dialog", *fx.f.scene);
  ASSERT_TRUE(made.ok()) << made.error();
  Node* dialog = *made;
  fx.engine().Frame();

  auto* canvas = dialog->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortOrder(), 3);
  // 1280 / 640 and 720 / 360 both give 2, so the canvas scale is the same by width and by height.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f) << "640 x 360 units on 1280 x 720 pixels";

  Node* ok = dialog->Find("Ok");
  ASSERT_EQ(ok->Components().size(), 3u) << "the image found the authored rect instead of adding one";
  const engine::UiRect rect = ok->GetComponent<engine::RectTransform>()->ScreenRect();
  // The anchor and pivot are both the bottom-right corner. The offset (-10, 10) doubles to (-20,
  // 20) pixels, which puts that corner at (1260, 20); the size of 100 x 50 units becomes 200 x 100
  // pixels, reaching left to 1060 and up to 120.
  EXPECT_EQ(rect.min, glm::vec2(1060.0f, 20.0f));
  EXPECT_EQ(rect.max, glm::vec2(1260.0f, 120.0f));
  auto* image = ok->GetComponent<engine::UiImage>();
  // Enums are authored as numbers: type 1 is Sliced here, and alignment 4 is MiddleCenter on the
  // label below.
  EXPECT_EQ(image->Type(), engine::UiImageType::Sliced);
  EXPECT_EQ(image->BorderMax(), glm::vec2(6.0f, 6.0f));
  auto* button = ok->GetComponent<engine::Button>();
  // The template names the target by node path and component type; it must resolve to this very
  // image and not to a copy.
  EXPECT_EQ(button->TargetGraphic(), image);
  EXPECT_FLOAT_EQ(button->PressedColor().r, 0.5f);
  auto* label = ok->Find("Label")->GetComponent<engine::Text>();
  EXPECT_EQ(label->GetText(), "OK");
  EXPECT_EQ(label->Alignment(), engine::TextAnchor::MiddleCenter);

  auto* pager = dialog->Find("Pager")->GetComponent<engine::PagedScrollView>();
  EXPECT_EQ(pager->PageCount(), 2);
  EXPECT_EQ(pager->CurrentPage(), 1) << "starts on the authored page";
  // Page 1 is one window width to the right, so the content moves left by the pager's 200 units.
  EXPECT_FLOAT_EQ(pager->ContentPosition().x, -200.0f);

  int clicks = 0;
  // Held in a variable so that the connection lasts through the tap. The counter is declared first
  // and therefore outlives the listener that refers to it.
  engine::ScopedConnection listening = button->AddClickListener([&] { ++clicks; });
  // ScreenRect gives pixels, so the tap is given in screen space. The label stretches over the
  // whole button, so the click has to reach the button with the label on top.
  ASSERT_TRUE(fx.script.Tap(rect.Center(), 0.05, engine::InputSpace::Screen).ok());
  fx.Play();
  EXPECT_EQ(clicks, 1);

  // Every type is there by the name it is authored with.
  const engine::ComponentRegistry& registry = fx.f.engine.Scenes().Registry();
  for (const char* name : {"Canvas", "RectTransform", "UiImage", "Text", "Button", "CanvasGroup", "GridLayout",
                           "ScrollView", "PagedScrollView", "RectMask", "RaycastBlocker"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
  EXPECT_NE(registry.Find("PagedScrollView")->FindField("content"), nullptr) << "a paged view has its base's fields";
}

}  // namespace
