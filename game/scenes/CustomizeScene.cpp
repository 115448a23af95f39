/*
 * Builds the Customize scene in code, and gives room scenes a contact list and a way to find the
 * character in view. BuildCustomizeScene sets up the canvas and the skin service, builds the
 * roster and the creator, links the two, and then decides which one opens. The small Add helpers
 * place elements in reference pixels. Button callbacks hold handles or the engine pointer and look
 * their target up at the tap, so a view or service that is gone makes them do nothing.
 */
#include "game/scenes/CustomizeScene.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/characters/CharacterObject.h"
#include "game/creator/CreatorRequest.h"
#include "game/creator/CreatorWidgets.h"
#include "game/creator/MultiCharacterSelection.h"
#include "game/creator/RosterKeys.h"
#include "game/creator/SceneSocialControl.h"
#include "game/creator/SkinCustom.h"
#include "game/creator/SkinCustom_View.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/LoadSceneButton.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/TransitionGate.h"
#include "game/world/GameManager.h"
#include "game/world/SDKManager.h"

namespace {

using creator_ui::AddClick;
using creator_ui::AddElement;
using creator_ui::AddFullScreen;
using creator_ui::AddImage;
using creator_ui::AddPanel;
using creator_ui::AddText;
using creator_ui::kCream;
using creator_ui::kInk;
using creator_ui::kWhite;
using engine::Node;
using engine::RectTransform;

constexpr float kRound = 112.0f;  // the game's round buttons, about 10 mm on a phone
constexpr float kTab = 100.0f;    // type tabs, about 9 mm

const engine::Color kBackground{0.988f, 0.922f, 0.706f, 1.0f};
const engine::Color kStage{0.992f, 0.953f, 0.843f, 1.0f};

// The sound player is looked up at each click, not captured, so a scene without one is just
// silent. The engine must outlive the returned function.
std::function<void()> ClickOf(engine::Engine* eng) {
  return [eng] {
    if (InstanceBgm* bgm = InstanceBgm::OpenIn(*eng)) bgm->PlayClickSFX();
  };
}

// Works like ClickOf: the loader is looked up per event, and without one the event is dropped.
std::function<void(std::string_view)> TrackOf(engine::Engine* eng) {
  return [eng](std::string_view event) {
    if (InstanceLoading* loading = InstanceLoading::OpenIn(*eng)) loading->CallEventTracking(event);
  };
}

// A round button: the disc, an icon on it, popping in when it appears.
engine::Button* AddRound(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float size,
                         const std::string& disc, const std::string& icon, std::function<void()> onClick) {
  Node* node = AddElement(parent, name, anchor, position, {size, size});
  // The threshold keeps the faint pixels around the disc from counting as the button, so a tap in
  // a corner of the square rect misses.
  AddImage(*node, disc, kWhite)->SetAlphaHitThreshold(0.3f);
  if (!icon.empty()) {
    // The icon scales with the button: at size 112 it is about 65 wide and sits about 4.5 above
    // the middle.
    Node* iconNode = AddElement(*node, "Icon", {0.5f, 0.5f}, {0.0f, 0.04f * size}, {size * 0.58f, size * 0.58f});
    // The icon takes no touches, so they land on the disc, which carries the click.
    AddImage(*iconNode, icon, kWhite)->SetRaycastTarget(false);
  }
  engine::Button* button = AddClick(*node, std::move(onClick));
  button->SetPressedSprite(engine::AssetRef{"ButtonRound-Pressed"});
  auto* pop = node->AddComponent<CreatorPop>();
  pop->popOnEnable = true;
  pop->delay = 0.05f;
  return button;
}

// Creates the SDK node, the tagged main camera and the canvas, and returns only the canvas node,
// under which the screens are built.
Node* AddCanvas(engine::Scene& scene) {
  scene.CreateNode("SDKManager")->AddComponent<SDKManager>();
  Node* camera = scene.CreateNode("Main Camera");
  camera->SetTag(engine::Camera::kMainCameraTag);
  camera->SetLocalPosition({0.0f, 0.0f, -20.0f});
  camera->AddComponent<engine::Camera>()->SetBackgroundColor(kBackground);
  Node* root = scene.CreateNode("Canvas");
  root->AddComponent<engine::Canvas>();
  return root;
}

// A rect placed by its top-left corner in reference pixels from the screen's top-left.
Node* AddArea(Node& parent, const std::string& name, float left, float top, float width, float height) {
  Node* node = parent.CreateChild(name);
  RectTransform& rect = RectTransform::Ensure(*node);
  rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect.SetPivot({0.0f, 1.0f});
  rect.SetSizeDelta({width, height});
  // Anchored y grows upward, so a distance from the top is negated: top 150 becomes y -150.
  rect.SetAnchoredPosition({left, -top});
  return node;
}

// A vertical scroll window over a grid that grows with its buttons.
struct GridWindow {
  engine::ScrollView* scroll = nullptr;
  Node* content = nullptr;
  engine::GridLayout* grid = nullptr;
};

GridWindow AddGridWindow(Node& parent, const std::string& name, float left, float top, float width, float height) {
  GridWindow out;
  Node* window = AddArea(parent, name, left, top, width, height);
  AddPanel(*window, kWhite);
  Node* content = window->CreateChild("Content");
  RectTransform& rect = RectTransform::Ensure(*content);
  // The content hangs from the window's top edge and stretches to its width; a width delta of 0
  // means exactly as wide. It starts as tall as the window, and the grid then fits the height to
  // its buttons.
  rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rect.SetPivot({0.5f, 1.0f});
  rect.SetSizeDelta({0.0f, height});
  out.grid = content->AddComponent<engine::GridLayout>();
  out.grid->SetFitHeight(true);
  out.grid->SetPadding({20.0f, 20.0f}, {20.0f, 30.0f});
  out.scroll = window->AddComponent<engine::ScrollView>();
  out.scroll->SetContent(&rect);
  // Only vertical scrolling is left on, since the content is never wider than its window.
  out.scroll->SetHorizontal(false);
  out.content = content;
  return out;
}

// Takes the first entry of the type that has an icon. With no catalogue, no entries, or entries
// without icons, the hanger stands in, so a tab is not left blank.
std::string FirstIcon(const SkinList* list, SkinType type) {
  if (list == nullptr) return "IconHanger";
  for (const auto& entry : list->GetListSkinOfType(type, false, false)) {
    if (!entry->icon.empty()) return entry->icon;
  }
  return "IconHanger";
}

// Returns null when the template cannot be instantiated, so callers must test the result before
// placing the figure.
Node* AddFigure(engine::Scene& scene, Node& parent, float scale) {
  auto made = scene.GetEngine().Scenes().InstantiateNow(MultiCharacterSelection::kFigureTemplate, scene, &parent);
  if (!made.ok()) return nullptr;
  (*made)->SetLocalScale(glm::vec3(scale));
  return *made;
}

// --- the creator ---

SkinCustom_View* BuildCreator(engine::Scene& scene, Node& root, SkinCustom& service) {
  engine::Engine* eng = &scene.GetEngine();
  const SkinList* list = service.Catalogue();
  Node* screen = AddFullScreen(root, "Creator");
  auto* group = screen->AddComponent<engine::CanvasGroup>();
  // The creator starts clear and deaf to touches through its group while its node stays active.
  // The roster, by contrast, starts with its node inactive.
  group->SetAlpha(0.0f);
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  AddImage(*AddFullScreen(*screen, "Background"), "", kBackground);
  auto* view = screen->AddComponent<SkinCustom_View>();
  view->canvasGroup = engine::Handle<engine::CanvasGroup>(group);
  view->clickSound = ClickOf(eng);
  view->track = TrackOf(eng);
  // The button callbacks below capture this handle, not the view pointer, so a tap after the view
  // is destroyed finds null and does nothing.
  engine::Handle<SkinCustom_View> handle(view);

  // The stage: the big figure on the left.
  Node* stage = AddArea(*screen, "Stage", 16.0f, 150.0f, 400.0f, 554.0f);
  AddPanel(*stage, kStage);
  Node* floor = AddElement(*stage, "Floor", {0.5f, 0.0f}, {0.0f, 50.0f}, {340.0f, 56.0f});
  AddPanel(*floor, creator_ui::kPlumLight)->SetRaycastTarget(false);
  Node* previewParent = AddFullScreen(*stage, "Preview");
  // If the figure cannot be made, characterDefault stays unset and the rest of the screen is still
  // built.
  if (Node* figure = AddFigure(scene, *previewParent, 1.45f)) {
    RectTransform::Ensure(*figure).PlaceAt({0.5f, 0.0f}, {0.0f, 60.0f}, {200.0f, 330.0f});
    // With the pivot at the bottom middle, the figure stands 60 above the stage's lower edge and
    // its scale grows it upward. At 1.45 its height of 330 becomes 478.5, so it ends at 538.5,
    // inside the stage's 554.
    RectTransform::Ensure(*figure).SetPivot({0.5f, 0.0f});
    view->characterDefault = engine::Handle<CharacterBase>(figure->GetComponent<CharacterBase>());
  }
  previewParent->SetActive(false);
  view->previewParent = engine::Handle<Node>(previewParent);

  AddRound(*screen, "ButtonBack", {0.0f, 1.0f}, {76.0f, -76.0f}, kRound, "ButtonBack", "", [handle] {
    if (SkinCustom_View* v = handle.Get()) v->Back();
  });
  AddRound(*screen, "ButtonRandom", {0.0f, 1.0f}, {340.0f, -76.0f}, kRound, "ButtonRoundGreen", "IconDice", [handle] {
    if (SkinCustom_View* v = handle.Get()) v->SetRandomSet();
  });
  // Leaving goes through the transition gate when there is one. Without it the view goes back at
  // once, so the way out does not depend on the gate.
  view->leave = [eng] {
    if (TransitionGate* gate = TransitionGate::OpenIn(*eng)) {
      gate->ShowInterstitial(InterstitialType::CustomeDone);
    } else if (SkinCustom_View* v = SkinCustom_View::OpenIn(*eng)) {
      v->BackAfterAds();
    }
  };

  // The type tabs, two rows of seven: 0 size, 1 tone, 2 eye, 3 eyebrow, 4 mouth, 5 cheek, 6 hair,
  // 7 hat, 8 back item, 9 shirt, 10 jacket, 11 skirt, 12 jumpsuit, 13 shoes.
  Node* tabs = AddArea(*screen, "Tabs", 432.0f, 12.0f, 836.0f, 226.0f);
  auto* tabGrid = tabs->AddComponent<engine::GridLayout>();
  // Cells are 108 wide, so seven with six gaps of 12 take 828 of the 836 available. Two rows with
  // one gap of 10 take 226, exactly the height of the area.
  tabGrid->SetCellSize({kTab + 8.0f, kTab + 8.0f});
  tabGrid->SetSpacing({12.0f, 10.0f});
  tabGrid->SetColumns(7);
  view->typeBtnContent = engine::Handle<Node>(tabs);
  struct TabKind {
    const char* name;
    SkinType type;
  };
  // The position in this table is the tab's index, and the loop below treats 0, 1, 6 and 9
  // specially, so inserting or moving a row means changing those numbers too. The type given for
  // Size serves no selection: that tab gets its own sprite and its own click.
  const TabKind kinds[] = {{"Size", SkinType::Eye},          {"Tone", SkinType::Skin},     {"Eye", SkinType::Eye},
                           {"Eyebrow", SkinType::Eyebrow},   {"Mouth", SkinType::Mouth},   {"Cheek", SkinType::Cheek},
                           {"Hair", SkinType::HairFront},    {"Hat", SkinType::Hat},       {"Back", SkinType::ItemBack},
                           {"Shirt", SkinType::Shirt},       {"Jacket", SkinType::Jacket}, {"Skirt", SkinType::Skirt},
                           {"Jumpsuit", SkinType::Jumpsuit}, {"Shoes", SkinType::Shoes}};
  Node* pointer = nullptr;
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    Node* tab = tabs->CreateChild(std::string("Tab") + kinds[k].name);
    RectTransform::Ensure(*tab).SetPivot({0.5f, 0.5f});
    AddImage(*tab, "Tab", kWhite, engine::UiImageType::Sliced)->SetBorder({20.0f, 20.0f}, {20.0f, 20.0f});
    Node* icon = AddFullScreen(*tab, "Icon", {14.0f, 14.0f});
    std::string sprite = FirstIcon(list, kinds[k].type);
    engine::Color tint = kWhite;
    if (k == 0) sprite = "LoadingFigure";
    if (k == 1) {
      sprite = "Swatch";
      // The swatch takes the colour of tone 2; without a catalogue or that tone it stays white.
      if (const engine::Color* tone = list == nullptr ? nullptr : list->Tone(2)) tint = *tone;
    }
    AddImage(*icon, sprite, tint)->SetRaycastTarget(false);
    // The button is made without an action here; the branches below add the one that suits the
    // tab.
    engine::Button* button = AddClick(*tab, {});
    tab->AddComponent<CreatorPop>();
    if (k == 0) {
      button
          ->AddClickListener([handle] {
            if (SkinCustom_View* v = handle.Get()) v->ShowUIChooseBodySize();
          })
          .Release();
      // The selection frame is created once, on the Size tab, and handed to the view after the
      // loop. It takes no touches, so the tab under it can still be tapped.
      pointer = AddFullScreen(*tab, "Pointer");
      AddImage(*pointer, "Tab-Selected", kWhite, engine::UiImageType::Sliced)
          ->SetBorder({20.0f, 20.0f}, {20.0f, 20.0f});
      pointer->GetComponent<engine::UiImage>()->SetRaycastTarget(false);
    } else if (k == 6) {
      // Hair covers two types, front and back, so its tab calls SetHairType instead of naming a
      // single type; 0 is the front, as on the first button of the hair bar.
      button
          ->AddClickListener([handle] {
            if (SkinCustom_View* v = handle.Get()) v->SetHairType(0);
          })
          .Release();
    } else if (k == 9) {
      // Shirt and collar share this tab in the same way, and 0 opens the shirt.
      button
          ->AddClickListener([handle] {
            if (SkinCustom_View* v = handle.Get()) v->SetShirtType(0);
          })
          .Release();
    } else {
      // The other tabs stand for one type each, so a shared component carries the type and the
      // view to the click.
      auto* select = tab->AddComponent<ButtonTypeSelect>();
      select->myBtn = engine::Handle<engine::Button>(button);
      select->skinTypeChoose = kinds[k].type;
      select->view = handle;
    }
  }
  view->typePointer = engine::Handle<Node>(pointer);

  // The item grid and the colour panel.
  GridWindow items = AddGridWindow(*screen, "Items", 432.0f, 250.0f, 572.0f, 458.0f);
  view->parentContent = engine::Handle<Node>(items.content);
  auto* sizes = screen->AddComponent<ContentSizeControl>();
  sizes->grid = engine::Handle<engine::GridLayout>(items.grid);
  // Face parts and tones use square cells, hair and clothes taller ones. Both halves of the hair
  // and shirt pairs are in the second set, so changing sub-tab keeps the cell size. Four cells of
  // 122 with gaps of 12 take 524, or 564 with 20 of padding on each side, which fits the 572
  // window.
  sizes->contentSizeSets = {
      {{122.0f, 122.0f},
       {12.0f, 12.0f},
       4,
       {SkinType::Eye, SkinType::Eyebrow, SkinType::Mouth, SkinType::Cheek, SkinType::Skin}},
      {{122.0f, 150.0f},
       {12.0f, 12.0f},
       4,
       {SkinType::HairBack, SkinType::HairFront, SkinType::Hat, SkinType::ItemBack, SkinType::Shirt, SkinType::Jacket,
        SkinType::Skirt, SkinType::Jumpsuit, SkinType::Shoes, SkinType::Collar}}};
  view->contentSizeControl = engine::Handle<ContentSizeControl>(sizes);
  auto* snap = screen->AddComponent<ScrollViewUIBase>();
  snap->scrollRect = engine::Handle<engine::ScrollView>(items.scroll);
  snap->contentPanel = engine::Handle<Node>(items.content);
  // The worn item comes to rest below the sub-tab bar (the grid's top padding of 180 and half a cell).
  snap->offsetScroll = 270.0f;
  view->scrollViewBase = engine::Handle<ScrollViewUIBase>(snap);

  // Sub-tabs over the top of the grid: front and back hair, shirt and collar.
  const auto addBar = [&](const std::string& name, SkinType first, SkinType second, bool hair) {
    // The bar is a child of the screen, not of the scrolled content, so it stays put while the
    // items move. It spans 448 to 988 over a window from 432 to 1004, leaving 16 on each side.
    Node* bar = AddArea(*screen, name, 448.0f, 262.0f, 540.0f, 104.0f);
    AddPanel(*bar, kCream);
    engine::Button* made[2] = {nullptr, nullptr};
    const SkinType types[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
      // Centres at -130 and 130 with a width of 220 leave a gap of 40 between the two buttons.
      Node* sub = AddElement(*bar, i == 0 ? "First" : "Second", {0.5f, 0.5f}, {i == 0 ? -130.0f : 130.0f, 0.0f},
                             {220.0f, 88.0f});
      AddImage(*sub, "Tab", kWhite, engine::UiImageType::Sliced)->SetBorder({20.0f, 20.0f}, {20.0f, 20.0f});
      AddImage(*AddElement(*sub, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {76.0f, 76.0f}), FirstIcon(list, types[i]), kWhite)
          ->SetRaycastTarget(false);
      // The index is captured by value, so each button keeps its own 0 or 1 after the loop ends.
      // The hair flag picks the setter, which lets one function build both bars.
      made[i] = AddClick(*sub, [handle, i, hair] {
        SkinCustom_View* v = handle.Get();
        if (v == nullptr) return;
        if (hair) {
          v->SetHairType(i);
        } else {
          v->SetShirtType(i);
        }
      });
    }
    bar->SetActive(false);
    return std::pair<Node*, std::pair<engine::Button*, engine::Button*>>(bar, {made[0], made[1]});
  };
  // The order of the two types matters: the first gets index 0 and the second index 1, and the
  // setters receive that index. Swapping them here would put the back hair's icon on the button
  // that opens the front.
  auto hairBar = addBar("HairBar", SkinType::HairFront, SkinType::HairBack, true);
  view->hairBar = engine::Handle<Node>(hairBar.first);
  view->buttonFrontHair = engine::Handle<engine::Button>(hairBar.second.first);
  view->buttonBackHair = engine::Handle<engine::Button>(hairBar.second.second);
  auto shirtBar = addBar("ShirtBar", SkinType::Shirt, SkinType::Collar, false);
  view->shirtBar = engine::Handle<Node>(shirtBar.first);
  view->buttonShirt = engine::Handle<engine::Button>(shirtBar.second.first);
  view->buttonShirtCollar = engine::Handle<engine::Button>(shirtBar.second.second);

  // The panel starts 12 to the right of the item window, which ends at 1004, and ends at 1268, in
  // line with the tabs above.
  Node* colors = AddArea(*screen, "Colors", 1016.0f, 250.0f, 252.0f, 458.0f);
  AddPanel(*colors, kCream);
  Node* swatches = AddFullScreen(*colors, "Swatches", {0.0f, 0.0f});
  auto* swatchGrid = swatches->AddComponent<engine::GridLayout>();
  swatchGrid->SetCellSize({68.0f, 68.0f});
  swatchGrid->SetSpacing({10.0f, 10.0f});
  swatchGrid->SetColumns(3);
  // Three swatches of 68, two gaps of 10 and 14 of padding on each side add up to 252, the full
  // width of the panel.
  swatchGrid->SetPadding({14.0f, 14.0f}, {14.0f, 16.0f});
  view->panelColor = engine::Handle<Node>(swatches);
  // The view gets the swatch grid and the frame around it separately; hiding the frame hides the
  // grid as well.
  view->colorFrame = engine::Handle<Node>(colors);
  view->specialColor = {"IconStar", "Badge"};
  view->listSkinIconBodySize = {"LoadingFigure", "LoadingFigure", "LoadingFigure"};
  colors->SetActive(false);
  return view;
}

// --- the roster ---

MultiCharacterSelection* BuildRoster(Node& root, engine::Engine* eng) {
  Node* screen = AddFullScreen(root, "Roster");
  screen->SetActive(false);  // the refresh runs when it is shown, once everything is in place
  AddImage(*AddFullScreen(*screen, "Background"), "", creator_ui::kSkyPale);
  Node* window = AddArea(*screen, "Panels", 0.0f, 130.0f, 1280.0f, 500.0f);
  // AddArea gives a fixed width of 1280, so the anchors are now stretched from the left to the
  // right edge. The size and position have to be set again, because they are measured from the
  // anchors: a width delta of 0 fills the screen.
  RectTransform::Ensure(*window).SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  RectTransform::Ensure(*window).SetSizeDelta({0.0f, 500.0f});
  RectTransform::Ensure(*window).SetAnchoredPosition({0.0f, -130.0f});
  AddImage(*window, "", engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
  Node* pages = window->CreateChild("Pages");
  RectTransform& pagesRect = RectTransform::Ensure(*pages);
  pagesRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  // The strip is tied to the window's left edge with its pivot there, so pages added later extend
  // it to the right.
  pagesRect.SetPivot({0.0f, 0.5f});
  auto* paged = window->AddComponent<engine::PagedScrollView>();
  paged->SetContent(&pagesRect);
  paged->SetHorizontal(true);
  paged->SetVertical(false);
  // Pages are 400 apart, so page 2 begins 800 along the strip. A 1280 screen has room for about
  // three at a time, and with clipping off the neighbours are not cut.
  paged->SetPageWidth(400.0f);
  paged->SetClipContent(false);

  auto* roster = screen->AddComponent<MultiCharacterSelection>();
  roster->scrollSnap = engine::Handle<engine::PagedScrollView>(paged);
  roster->clickSound = ClickOf(eng);
  roster->track = TrackOf(eng);
  roster->passGateShopBack = [eng] {
    if (TransitionGate* gate = TransitionGate::OpenIn(*eng)) gate->ShowInterstitial(InterstitialType::ShopBack);
  };
  engine::Handle<MultiCharacterSelection> handle(roster);

  Node* title = AddElement(*screen, "Title", {0.5f, 1.0f}, {0.0f, -70.0f}, {700.0f, 90.0f});
  AddText(*title, "My friends", 60.0f, kInk);
  AddRound(*screen, "ButtonBack", {0.0f, 1.0f}, {76.0f, -76.0f}, kRound, "ButtonBack", "", [eng] {
    // This button does not go through the roster, so it plays its own click.
    ClickOf(eng)();
    if (TransitionGate* gate = TransitionGate::OpenIn(*eng)) {
      // The destination is set before the interstitial is asked for, so it is already in place
      // when the gate moves on.
      gate->SetNextScene(std::string(scene_keys::kSelectMap));
      gate->ShowInterstitial(InterstitialType::Back);
    }
  });
  AddRound(*screen, "ButtonLeft", {0.0f, 0.5f}, {76.0f, 0.0f}, kRound, "ButtonRound", "ArrowLeft", [handle] {
    if (MultiCharacterSelection* r = handle.Get()) {
      r->PlayClick();
      // From panel 0 this asks for -1. The range is left to ScrollToCharacter, and the right
      // button relies on that in the same way.
      r->ScrollToCharacter(r->SelectedPanel() - 1);
    }
  });
  AddRound(*screen, "ButtonRight", {1.0f, 0.5f}, {-76.0f, 0.0f}, kRound, "ButtonRound", "ArrowRight", [handle] {
    if (MultiCharacterSelection* r = handle.Get()) {
      r->PlayClick();
      r->ScrollToCharacter(r->SelectedPanel() + 1);
    }
  });
  engine::Button* remove = AddRound(*screen, "ButtonDelete", {1.0f, 0.0f}, {-90.0f, 80.0f}, kRound, "ButtonRoundCoral",
                                    "IconTrash", [handle] {
                                      if (MultiCharacterSelection* r = handle.Get()) r->AskDelete();
                                    });
  // The roster gets the button's node, so the disc and the icon are switched together.
  roster->deleteButton = engine::Handle<Node>(&remove->node());

  // "Really?": the delete is on the left of the panel, far from the delete button, and wakes a
  // moment after the panel opens; the big keep button sits where a second tap would land.
  Node* confirm = AddFullScreen(*screen, "DeleteConfirm");
  // Added after the other roster elements, the tinted cover lies over them while the question is
  // open.
  AddImage(*confirm, "", engine::Color{0.239f, 0.169f, 0.208f, 0.55f});
  Node* box = AddElement(*confirm, "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 360.0f});
  AddPanel(*box, kCream);
  AddText(*AddElement(*box, "Question", {0.5f, 1.0f}, {0.0f, -70.0f}, {560.0f, 90.0f}), "Say goodbye?", 52.0f, kInk);
  // The delete button spans -215 to -85 and the keep button 75 to 225, which puts 160 between
  // them.
  AddRound(*box, "Yes", {0.5f, 0.5f}, {-150.0f, -50.0f}, 130.0f, "ButtonRoundCoral", "IconTrash", [handle] {
    if (MultiCharacterSelection* r = handle.Get()) r->DeleleCharacter();
  });
  AddRound(*box, "No", {0.5f, 0.5f}, {150.0f, -50.0f}, 150.0f, "ButtonBack", "", [handle] {
    if (MultiCharacterSelection* r = handle.Get()) {
      r->PlayClick();
      r->CancelDelete();
    }
  });
  confirm->SetActive(false);
  roster->deleteConfirm = engine::Handle<Node>(confirm);
  return roster;
}

}  // namespace

// Builds the roster before the creator, so the creator is the later child of the canvas and lies
// on top. Neither is opened until both exist and know each other.
void BuildCustomizeScene(engine::Scene& scene) {
  engine::Engine* eng = &scene.GetEngine();
  Node* root = AddCanvas(scene);
  root->AddComponent<LoadSceneButton>()->interstitialType = static_cast<std::int32_t>(InterstitialType::Back);
  auto* service = scene.CreateNode("SkinCustom")->AddComponent<SkinCustom>();
  MultiCharacterSelection* roster = BuildRoster(*root, eng);
  SkinCustom_View* view = BuildCreator(scene, *root, *service);
  // Each side needs the other, so the links are made after both are built and before the roster is
  // shown, since showing it starts its refresh.
  roster->creator = engine::Handle<SkinCustom_View>(view);
  view->multiCharacterSelection = engine::Handle<MultiCharacterSelection>(roster);
  // Opened from a room on a character: straight into the creator on it.
  const std::int32_t asked = CreatorRequest::Of(*eng).Take();
  // A request counts only if its id is in range, the store is there and the character has been
  // created. Anything else, such as -1, opens the roster.
  if (const engine::PlainStore* plain = scene_keys::PlainOf(*eng);
      asked >= 0 && asked <= roster_keys::kLastCreatedId && plain != nullptr && roster_keys::IsCreated(*plain, asked)) {
    // The roster's selection is set first so that it matches the character the creator opens on.
    // The roster's own screen is not activated on this path.
    roster->currentIDSelect = asked;
    roster->ChangeToCustomSceneWithThisCharacter(asked);
  } else {
    roster->node().SetActive(true);
  }
}

// Looks through the whole scene and keeps the created character with the smallest sideways
// distance from the room camera. Height plays no part. Without a GameManager or a matching
// character the result is -1.
int CharacterInView(engine::Scene& scene) {
  GameManager* store = GameManager::OpenIn(scene.GetEngine());
  if (store == nullptr) return -1;
  const engine::Camera* camera = store->RoomCamera();
  // Without a camera, distances are measured from x 0.
  const float middle = camera == nullptr ? 0.0f : camera->node().Position().x;
  int best = -1;
  float bestDistance = 0.0f;
  for (const auto& root : scene.Roots()) {
    for (const CharacterObject* character : root->GetComponentsInChildren<CharacterObject>()) {
      const int id = character->IdCharacter();
      // Ids outside the created range are passed over, so characters the creator cannot open are
      // not offered.
      if (id < 0 || id > roster_keys::kLastCreatedId) continue;
      const float distance = std::abs(character->node().Position().x - middle);
      // The first candidate is taken at any distance, because best is still -1. With the middle at
      // 5 and characters at 3 and 6, the distances are 2 and 1, so the second wins; on a tie the
      // earlier one stays.
      if (best < 0 || distance < bestDistance) {
        best = id;
        bestDistance = distance;
      }
    }
  }
  return best;
}

// Builds the closed panel on canvasRoot and its opening button on roomUI. The canvas should
// already carry its LoadSceneButton, since it is looked up once, here.
void AddRoomCast(engine::Scene& scene, engine::Node& canvasRoot, engine::Node& roomUI, float edge, float buttonSize) {
  engine::Engine* eng = &scene.GetEngine();
  auto* cast = scene.CreateNode("SceneSocialControl")->AddComponent<SceneSocialControl>();

  Node* panel = AddFullScreen(canvasRoot, "Contacts");
  AddImage(*panel, "", engine::Color{0.239f, 0.169f, 0.208f, 0.35f});
  // The box hangs from the right edge: its centre is 330 in and half its width is 310, which
  // leaves 20 free.
  Node* box = AddElement(*panel, "Box", {1.0f, 0.5f}, {-330.0f, 0.0f}, {620.0f, 680.0f});
  AddPanel(*box, kCream);
  AddText(*AddElement(*box, "Mine", {0.5f, 1.0f}, {-40.0f, -40.0f}, {440.0f, 60.0f}), "My friends", 40.0f, kInk);
  GridWindow mine = AddGridWindow(*box, "MyContacts", 20.0f, 100.0f, 580.0f, 310.0f);
  mine.grid->SetCellSize({120.0f, 120.0f});
  mine.grid->SetSpacing({14.0f, 14.0f});
  // Four cells of 120, three gaps of 14 and 16 of padding on each side take 554 of the 580 width.
  mine.grid->SetColumns(4);
  mine.grid->SetPadding({16.0f, 16.0f}, {16.0f, 16.0f});
  AddText(*AddElement(*box, "Neighbours", {0.5f, 1.0f}, {0.0f, -440.0f}, {560.0f, 60.0f}), "Neighbours", 40.0f, kInk);
  // The lower window ends at 662 inside a box 680 high, so there are 18 left below it.
  GridWindow theirs = AddGridWindow(*box, "NeighbourContacts", 20.0f, 472.0f, 580.0f, 190.0f);
  theirs.grid->SetCellSize({120.0f, 120.0f});
  theirs.grid->SetSpacing({14.0f, 14.0f});
  theirs.grid->SetColumns(4);
  theirs.grid->SetPadding({16.0f, 16.0f}, {16.0f, 16.0f});

  auto* view = panel->AddComponent<ContactControl_View>();
  view->myContactContent = engine::Handle<Node>(mine.content);
  view->randomContactContent = engine::Handle<Node>(theirs.content);
  view->clickSound = ClickOf(eng);
  engine::Handle<LoadSceneButton> load(canvasRoot.GetComponent<LoadSceneButton>());
  view->openCreator = [load] {
    if (LoadSceneButton* l = load.Get()) {
      // The current scene is saved before the load begins, because afterwards the room is no
      // longer the scene to come back to.
      l->SaveLastSceneBeforeCustom();
      l->LoadScene(std::string(scene_keys::kCustomize));
    }
  };
  cast->contactView = engine::Handle<ContactControl_View>(view);
  engine::Handle<Node> panelHandle(panel);
  AddRound(*box, "ButtonClose", {1.0f, 1.0f}, {-52.0f, -48.0f}, 96.0f, "ButtonClose", "", [panelHandle] {
    if (Node* p = panelHandle.Get()) p->SetActive(false);
  });
  // A tap beside the list closes it too; the list's own ground keeps its taps.
  AddClick(*panel, [panelHandle] {
    if (Node* p = panelHandle.Get()) p->SetActive(false);
  });
  // An empty action is enough to make the box a click target, which stops a tap on it from
  // reaching the closing click of the panel behind.
  AddClick(*box, {});
  panel->SetActive(false);

  // The extra 130 sets the button lower than the corner: with an edge of 80 it sits at -80, -210
  // from the top right.
  AddRound(roomUI, "ButtonContacts", {1.0f, 1.0f}, {-edge, -edge - 130.0f}, buttonSize, "ButtonRoundCoral",
           "IconFriends", [panelHandle] {
             if (Node* p = panelHandle.Get()) p->SetActive(true);  // refreshes the list
           });
}
