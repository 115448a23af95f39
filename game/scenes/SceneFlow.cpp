#include "game/scenes/SceneFlow.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/save/PlainStore.h"
#include "engine/save/Preferences.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/creator/CreatorRequest.h"
#include "game/creator/CreatorRewards.h"
#include "game/objects/families/FestiveSwitch.h"
#include "game/scenes/ControlUI.h"
#include "game/scenes/CustomizeScene.h"
#include "game/scenes/DoorMainController.h"
#include "game/scenes/EmoteRing.h"
#include "game/scenes/HighlightButton.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/LoadSceneButton.h"
#include "game/scenes/PanelKit.h"
#include "game/scenes/ParentsCorner.h"
#include "game/scenes/RateUs_Control.h"
#include "game/scenes/SFXInvoke.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/ServiceScreens.h"
#include "game/scenes/ShopUICallback.h"
#include "game/scenes/SoundManager.h"
#include "game/scenes/SoundSwitch.h"
#include "game/scenes/StairObject.h"
#include "game/scenes/TransitionGate.h"
#include "game/scenes/UIPopInOut.h"
#include "game/scenes/VolumeUI.h"
#include "game/scenes/WorldReset.h"
#include "game/scenes/map/SelectMapScene.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/Rewards.h"
#include "game/world/SDKManager.h"
#include "game/world/WorldLinks.h"

namespace {

using engine::Color;
using engine::Node;
using engine::RectTransform;

// The pieces and palette of the game's art, shared with the services' screens.
using panel_kit::AddElement;
using panel_kit::AddFullScreen;
using panel_kit::AddImage;
using panel_kit::AddText;
using panel_kit::kCream;
using panel_kit::kInk;
using panel_kit::kLeaf;
using panel_kit::kPlumLight;
using panel_kit::kRoundButton;
using panel_kit::kSky;
using panel_kit::kSun;
using panel_kit::kWhite;

const Color kSkyPale{0.812f, 0.902f, 0.969f, 1.0f};

// At 1280 x 720 on a six-inch phone a reference pixel is about 1/11 mm: the 112-pixel round
// button is about 10 mm across, above the 48 dp (7.6 mm) a finger needs; play is bigger still.
constexpr float kPlayButton = 220.0f;

const char* const kMusicTitle = "audio/music-title";
const char* const kMusicRooms = "audio/music-rooms";
const char* const kClick = "audio/ui-click";

// A round button: the base disc, an icon on it, the click sound through the run-long player, and
// a pop when it appears.
engine::Button* AddRoundButton(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float size,
                               const std::string& base, const std::string& icon, std::function<void()> onClick,
                               float popDelay = 0.0f) {
  Node* node = AddElement(parent, name, anchor, position, {size, size});
  engine::UiImage* disc = AddImage(*node, base, kWhite);
  disc->SetAlphaHitThreshold(0.3f);
  if (!icon.empty()) {
    Node* iconNode = AddElement(*node, "Icon", {0.5f, 0.5f}, {0.0f, 0.04f * size}, {size * 0.55f, size * 0.55f});
    AddImage(*iconNode, icon, kWhite)->SetRaycastTarget(false);
  }
  auto* button = node->AddComponent<engine::Button>();
  button->SetPressedSprite(engine::AssetRef{"ButtonRound-Pressed"});
  if (onClick) button->AddClickListener(std::move(onClick)).Release();
  auto* pop = node->AddComponent<UIPopInOut>();
  pop->delay = popDelay;
  return button;
}

// Every scene the flow builds brings the run-long SDKManager, as the rooms do; later copies
// remove themselves.
Node* AddCanvasRoot(engine::Scene& scene) {
  scene.CreateNode("SDKManager")->AddComponent<SDKManager>();
  Node* camera = scene.CreateNode("Main Camera");
  camera->SetTag(engine::Camera::kMainCameraTag);
  camera->SetLocalPosition({0.0f, 0.0f, -20.0f});
  camera->AddComponent<engine::Camera>()->SetBackgroundColor(kSkyPale);
  Node* root = scene.CreateNode("Canvas");
  root->AddComponent<engine::Canvas>();
  return root;
}

LoadSceneButton* AddLoader(Node& root) {
  auto* loader = root.AddComponent<LoadSceneButton>();
  loader->interstitialType = static_cast<std::int32_t>(InterstitialType::Back);
  return loader;
}

// Whether the player has been told this run that a damaged save was tidied up.
struct SalvageNotice final : engine::EngineModule {
  explicit SalvageNotice(engine::Engine& /*engine*/) {}
  bool told = false;
};

// A small note that pops in over a screen and goes away when touched: what the entries of the
// services still to come answer.
Node* AddSoonNote(Node& root, const std::string& name, const std::string& text) {
  Node* note = AddElement(root, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 220.0f});
  engine::UiImage* panel = AddImage(*note, "Panel", kCream, engine::UiImageType::Sliced);
  panel->SetBorder({24.0f, 24.0f}, {24.0f, 24.0f});
  Node* label = note->CreateChild("Label");
  RectTransform::Ensure(*label).StretchToParent({20.0f, 20.0f}, {20.0f, 20.0f});
  AddText(*label, text, 36.0f, kInk);
  auto* pop = note->AddComponent<UIPopInOut>();
  auto* close = note->AddComponent<engine::Button>();
  engine::Handle<UIPopInOut> popHandle(pop);
  close
      ->AddClickListener([popHandle] {
        if (UIPopInOut* p = popHandle.Get()) p->GoOut();
      })
      .Release();
  note->SetActive(false);
  return note;
}

void ClickAll(Node& root) {
  auto* clicks = root.AddComponent<SFXInvoke>();
  for (engine::Button* button : root.GetComponentsInChildren<engine::Button>(true)) {
    clicks->listButton.emplace_back(button);
  }
}

// --- the title ---

engine::Status BuildHome(engine::Scene& scene) {
  Node* root = AddCanvasRoot(scene);
  LoadSceneButton* loader = AddLoader(*root);
  engine::Handle<LoadSceneButton> load(loader);

  Node* defaultBG = AddFullScreen(*root, "DefaultBG");
  AddImage(*defaultBG, "", kSkyPale);
  Node* hills = AddElement(*defaultBG, "Hills", {0.5f, 0.0f}, {0.0f, -40.0f}, {1600.0f, 260.0f});
  RectTransform::Ensure(*hills).SetPivot({0.5f, 0.0f});
  AddImage(*hills, "Panel", kLeaf, engine::UiImageType::Sliced)->SetBorder({24.0f, 24.0f}, {24.0f, 24.0f});
  Node* tetBG = AddFullScreen(*root, "TetBG");
  AddImage(*tetBG, "", Color{0.95f, 0.48f, 0.40f, 1.0f});
  tetBG->SetActive(false);
  auto* home = root->AddComponent<HomeScene>();
  home->defaultBG = engine::Handle<Node>(defaultBG);
  home->tetBG = engine::Handle<Node>(tetBG);

  Node* title = AddElement(*root, "Title", {0.5f, 1.0f}, {60.0f, -150.0f}, {760.0f, 170.0f});
  AddText(*title, "Plumvale", 128.0f, Color{0.557f, 0.353f, 0.608f, 1.0f});
  Node* plum = AddElement(*root, "TitlePlum", {0.5f, 1.0f}, {-400.0f, -150.0f}, {150.0f, 165.0f});
  AddImage(*plum, "LoadingFigure", kWhite)->SetRaycastTarget(false);
  plum->AddComponent<UIPopInOut>()->delay = 0.3f;

  AddRoundButton(*root, "ButtonPlay", {0.5f, 0.5f}, {0.0f, -40.0f}, kPlayButton, "ButtonRoundGreen", "IconPlay",
                 [load] {
                   if (LoadSceneButton* l = load.Get()) l->LoadScene(std::string(scene_keys::kSelectMap));
                 });
  AddRoundButton(
      *root, "ButtonCustomize", {0.0f, 0.0f}, {110.0f, 110.0f}, kRoundButton, "ButtonRound", "IconHanger",
      [load] {
        if (LoadSceneButton* l = load.Get()) {
          l->SaveLastSceneBeforeCustom();
          l->LoadScene(std::string(scene_keys::kCustomize));
        }
      },
      0.1f);
  engine::Engine* eng = &scene.GetEngine();
  AddRoundButton(
      *root, "ButtonRate", {1.0f, 0.0f}, {-250.0f, 110.0f}, kRoundButton, "ButtonRoundCoral", "IconStar",
      [eng] { RateUs_Control::Open(*eng); }, 0.15f)
      ->node()
      .AddComponent<RateButton>();
  AddRoundButton(
      *root, "ButtonPacks", {1.0f, 0.0f}, {-110.0f, 110.0f}, kRoundButton, "ButtonRound", "IconGift",
      [eng] { ShopUICallback::Open(*eng); }, 0.2f);
  AddRoundButton(
      *root, "ButtonParents", {0.0f, 1.0f}, {110.0f, -110.0f}, kRoundButton, "ButtonRound", "IconSettings",
      [eng] { ParentsCorner::AskAndOpen(*eng); }, 0.25f);
  engine::Button* sound = AddRoundButton(*root, "ButtonSound", {1.0f, 1.0f}, {-110.0f, -110.0f}, kRoundButton,
                                         "ButtonRound", "IconSound", {}, 0.25f);
  auto* soundSwitch = sound->node().AddComponent<SoundSwitch>();
  soundSwitch->icon = engine::Handle<engine::UiImage>(sound->node().Find("Icon")->GetComponent<engine::UiImage>());
  soundSwitch->spriteOn = engine::AssetRef{"IconSound"};
  soundSwitch->spriteOff = engine::AssetRef{"IconSoundOff"};
  // A save file found damaged at start was moved aside and rebuilt from what still read: the
  // player hears it once a run, gently, on the title.
  Node* salvageNote = AddSoonNote(*root, "SalvageNote", "A few saved things\ngot mixed up.\nWe tidied up. Play on!");
  engine::Engine& engine = scene.GetEngine();
  const engine::Preferences* prefs = engine.FindModule<engine::Preferences>();
  if (SalvageNotice& notice = engine.Module<SalvageNotice>();
      prefs != nullptr && prefs->IsOpen() && prefs->WasSalvaged() && !notice.told) {
    notice.told = true;
    salvageNote->SetActive(true);
  }
  // The notes go on top of everything else.
  salvageNote->SetSiblingIndex(static_cast<int>(root->ChildCount()) - 1);
  ClickAll(*root);
  return {};
}

// --- the character scene ---

engine::Status BuildCustomize(engine::Scene& scene) {
  BuildCustomizeScene(scene);  // its controls play their own click
  return {};
}

// --- the loader scene: opens the first house under the overlay ---

class LoadingSceneStart : public engine::Component {
 protected:
  void Start() override { Routines().Start(OpenHouse(engine::Handle<LoadingSceneStart>(this))); }

 private:
  static engine::Routine OpenHouse(engine::Handle<LoadingSceneStart> self) {
    co_await engine::WaitSeconds(0.1);
    LoadingSceneStart* me = self.Get();
    if (me == nullptr) co_return;
    engine::Engine& eng = me->node().GetScene()->GetEngine();
    if (InstanceLoading* loading = InstanceLoading::OpenIn(eng)) {
      loading->BeginSceneChange(std::string(scene_keys::kGameRoom1));
      loading->ShowOverlay();
    }
    eng.Scenes().LoadSceneAsync(std::string(scene_keys::kGameRoom1));
  }
};

engine::Status BuildLoadingScene(engine::Scene& scene) {
  Node* root = AddCanvasRoot(scene);
  Node* bg = AddFullScreen(*root, "Background");
  AddImage(*bg, "", kSkyPale);
  root->AddComponent<LoadingSceneStart>();
  return {};
}

// --- the interface of every room ---

// The room's buttons keep to the left and right edges (20 px in), so the wide band between them
// stays the wall a finger drags to walk along the house.
constexpr float kEdge = 20.0f + kRoundButton * 0.5f;

void AddRoomInterface(engine::Scene& scene) {
  Node* root = scene.CreateNode("Canvas");
  root->AddComponent<engine::Canvas>()->SetSortOrder(10);
  AddLoader(*root);
  engine::Engine* eng = &scene.GetEngine();
  Node* roomUI = AddFullScreen(*root, "RoomUI");
  roomUI->AddComponent<engine::CanvasGroup>();
  AddEmoteRing(*roomUI);
  AddRoundButton(*roomUI, "ButtonBack", {0.0f, 1.0f}, {kEdge, -kEdge}, kRoundButton, "ButtonBack", "", [eng] {
    if (TransitionGate* gate = TransitionGate::OpenIn(*eng)) {
      gate->SetNextScene(std::string(scene_keys::kSelectMap));
      gate->ShowInterstitial(InterstitialType::Back);
    }
  });
  engine::Handle<LoadSceneButton> load(root->GetComponent<LoadSceneButton>());
  AddRoundButton(
      *roomUI, "ButtonCustomize", {1.0f, 1.0f}, {-kEdge, -kEdge}, kRoundButton, "ButtonRound", "IconHanger",
      [load, eng] {
        if (LoadSceneButton* l = load.Get()) {
          if (engine::Scene* active = eng->ActiveScene()) CreatorRequest::Of(*eng).Ask(CharacterInView(*active));
          l->SaveLastSceneBeforeCustom();
          l->LoadScene(std::string(scene_keys::kCustomize));
        }
      },
      0.05f);
  AddRoomCast(scene, *root, *roomUI, kEdge, kRoundButton);

  engine::Button* hide = AddRoundButton(*root, "ButtonHideUI", {0.0f, 1.0f}, {kEdge, -kEdge - 130.0f}, kRoundButton,
                                        "ButtonRound", "IconCamera", {}, 0.15f);
  Node* state = AddElement(hide->node(), "State", {1.0f, 0.5f}, {120.0f, 0.0f}, {200.0f, 36.0f});
  engine::Text* stateText = AddText(*state, "", 26.0f, kInk);
  auto* control = hide->node().AddComponent<ControlUI>();
  control->txtHide = engine::Handle<engine::Text>(stateText);
  control->objCanvas1 = engine::Handle<Node>(roomUI);
  engine::Handle<ControlUI> controlHandle(control);
  hide->AddClickListener([controlHandle] {
        if (ControlUI* c = controlHandle.Get()) c->ClickShowHide();
      })
      .Release();
  ClickAll(*root);
}

// --- the run-long part ---

void BuildOverlay(Node& owner, InstanceLoading& instance) {
  owner.AddComponent<engine::Canvas>()->SetSortOrder(100);
  Node* overlay = AddFullScreen(owner, "Loading");
  overlay->SetActive(false);
  auto* group = overlay->AddComponent<engine::CanvasGroup>();
  auto* control = overlay->AddComponent<Loading_Control>();
  control->canvasGroup = engine::Handle<engine::CanvasGroup>(group);

  Node* sky = AddFullScreen(*overlay, "Sky");
  AddImage(*sky, "", kSky);
  // A strip of two tiles of soft hills that scrolls sideways one tile at a time.
  Node* strip = AddElement(*overlay, "BG", {0.0f, 0.0f}, {0.0f, 0.0f}, {2560.0f * 2.0f, 260.0f});
  RectTransform::Ensure(*strip).SetAnchoredPosition({0.0f, -40.0f});
  RectTransform::Ensure(*strip).SetPivot({0.0f, 0.0f});
  for (int i = 0; i < 8; ++i) {
    Node* hill = AddElement(*strip, "Hill" + std::to_string(i), {0.0f, 0.0f},
                            {320.0f + 640.0f * static_cast<float>(i), 0.0f}, {760.0f, (i % 2 == 0) ? 240.0f : 190.0f});
    RectTransform::Ensure(*hill).SetPivot({0.5f, 0.0f});
    AddImage(*hill, "Panel", i % 2 == 0 ? kLeaf : Color{0.384f, 0.624f, 0.420f, 1.0f}, engine::UiImageType::Sliced)
        ->SetBorder({24.0f, 24.0f}, {24.0f, 24.0f});
  }
  control->bg = engine::Handle<RectTransform>(&RectTransform::Ensure(*strip));

  Node* figure = AddElement(*overlay, "Figure", {0.5f, 0.5f}, {0.0f, 60.0f}, {220.0f, 220.0f});
  engine::UiImage* figureImage = AddImage(*figure, "LoadingFigure", kWhite);
  control->skeletonRenderer = engine::Handle<engine::Graphic>(figureImage);

  Node* frame = AddElement(*overlay, "Bar", {0.5f, 0.5f}, {0.0f, -110.0f}, {560.0f, 64.0f});
  AddImage(*frame, "LoadingBarFrame", kWhite, engine::UiImageType::Sliced)->SetBorder({30.0f, 30.0f}, {30.0f, 30.0f});
  Node* fill = AddFullScreen(*frame, "Fill");
  RectTransform::Ensure(*fill).StretchToParent({10.0f, 10.0f}, {10.0f, 10.0f});
  engine::UiImage* fillImage = AddImage(*fill, "", kSun, engine::UiImageType::Filled);
  fillImage->SetFillMethod(engine::UiFillMethod::Horizontal);
  control->fillLoading = engine::Handle<engine::UiImage>(fillImage);

  Node* version = AddElement(*overlay, "Version", {1.0f, 0.0f}, {-160.0f, 30.0f}, {300.0f, 40.0f});
  instance.versionText = engine::Handle<engine::Text>(AddText(*version, "", 24.0f, kCream));
  instance.loading = engine::Handle<Loading_Control>(control);
}

void BuildRunLong(engine::Engine& eng) {
  engine::Scene& keep = eng.PersistentScene();
  std::vector<std::unique_ptr<Node>> roots;

  auto loadingRoot = std::make_unique<Node>("InstanceLoading");
  auto* instance = loadingRoot->AddComponent<InstanceLoading>();
  BuildOverlay(*loadingRoot, *instance);
  roots.push_back(std::move(loadingRoot));

  auto bgmRoot = std::make_unique<Node>("InstanceBgm");
  auto* bgm = bgmRoot->AddComponent<InstanceBgm>();
  bgm->bgm = engine::Handle<Node>(bgmRoot->CreateChild("BGM"));
  auto* click = bgmRoot->CreateChild("SFX")->AddComponent<engine::AudioSource>();
  bgm->sfx = engine::Handle<engine::AudioSource>(click);
  bgm->clickClip = engine::AssetRef{kClick};
  roots.push_back(std::move(bgmRoot));

  auto soundRoot = std::make_unique<Node>("SoundManager");
  auto* sound = soundRoot->AddComponent<SoundManager>();
  for (int i = 0; i < 6; ++i) {
    auto* player = soundRoot->CreateChild("Fx" + std::to_string(i))->AddComponent<engine::AudioSource>();
    sound->listFxSound.emplace_back(player);
  }
  sound->audioPickItems = {engine::AssetRef{"audio/pick-up"}};
  sound->audioHitObjectNotDestroy = engine::AssetRef{"audio/drop"};
  sound->audioTap = engine::AssetRef{"audio/pop"};
  sound->audioBackClosePopup = engine::AssetRef{kClick};
  roots.push_back(std::move(soundRoot));

  auto gateRoot = std::make_unique<Node>("MobileAdsController");
  auto* gate = gateRoot->AddComponent<TransitionGate>();
  gate->sceneLoad = engine::Handle<LoadSceneButton>(gateRoot->AddComponent<LoadSceneButton>());
  gateRoot->AddComponent<engine::Canvas>()->SetSortOrder(110);
  Node* notice = AddFullScreen(*gateRoot, "NoInternet");
  auto* noticeGroup = notice->AddComponent<engine::CanvasGroup>();
  noticeGroup->SetAlpha(0.0f);
  noticeGroup->SetBlocksRaycasts(false);
  noticeGroup->SetInteractable(false);
  AddImage(*notice, "", Color{0.239f, 0.169f, 0.208f, 0.6f});
  Node* words = AddElement(*notice, "Message", {0.5f, 0.5f}, {0.0f, 40.0f}, {700.0f, 200.0f});
  AddText(*words, "No connection.\nPlease check the internet.", 44.0f, kCream);
  engine::Handle<TransitionGate> gateHandle(gate);
  AddRoundButton(*notice, "ButtonCloseNoInternet", {0.5f, 0.5f}, {0.0f, -120.0f}, kRoundButton, "ButtonClose", "",
                 [gateHandle] {
                   if (TransitionGate* g = gateHandle.Get()) g->ShowNoInternet(false);
                 });
  gate->cgNoInternet = engine::Handle<engine::CanvasGroup>(noticeGroup);
  roots.push_back(std::move(gateRoot));

  keep.AdoptAll(std::move(roots));
}

}  // namespace

void RegisterSceneComponents(engine::ComponentRegistry& registry) {
  registry.Register<InstanceLoading>("InstanceLoading");
  registry.Register<Loading_Control>("Loading_Control");
  registry.Register<LoadSceneButton>("LoadSceneButton");
  registry.Register<LoadSceneTrigger>("LoadSceneTrigger");
  registry.Register<DoorMainController>("DoorMainController");
  registry.Register<StairObject>("StairObject");
  registry.Register<TransitionGate>("MobileAdsController");
  registry.Register<InstanceBgm>("InstanceBgm");
  registry.Register<SoundManager>("SoundManager");
  registry.Register<SFXInvoke>("SFXInvoke");
  registry.Register<VolumeUI>("VolumeUI");
  registry.Register<SoundSwitch>("SoundSwitch");
  registry.Register<UIPopInOut>("UIPopInOut");
  registry.Register<UIJustPopOut>("UIJustPopOut");
  registry.Register<HighlightButton>("HighlightButton");
  registry.Register<ControlUI>("ControlUI");
  registry.Register<HomeScene>("HomeScene");
  RegisterServiceScreenComponents(registry);
  select_map::RegisterMapComponents(registry);
}

void InstallSceneFlow(engine::Engine& eng) {
  engine::SceneManager& scenes = eng.Scenes();
  scenes.RegisterBuilder(std::string(scene_keys::kHome), BuildHome);
  scenes.RegisterBuilder(std::string(scene_keys::kSelectMap), select_map::BuildSelectMap);
  scenes.RegisterBuilder(std::string(scene_keys::kCustomize), BuildCustomize);
  scenes.RegisterBuilder(std::string(scene_keys::kLoadingScene), BuildLoadingScene);
  BuildRunLong(eng);
  InstallServiceScreens(eng);

  engine::Engine* engine = &eng;
  // The creator's gifts (locked items and roster slots) open through the gift panel.
  CreatorRewards::Of(eng).request = [engine](CreatorRewards::Kind kind, std::string key, std::function<void()> done) {
    Rewards::Request(*engine,
                     kind == CreatorRewards::Kind::UnlockSkin ? RewardAdsType::UnlockSkin : RewardAdsType::UnlockSlot,
                     std::move(key), std::move(done));
  };
  // Festive decorations in the rooms follow the same "tetHoliday" setting as the title and the map.
  FestiveLinks::Of(eng).tetHoliday = [engine] { return RemoteConfigController::TetHoliday(*engine); };
  // The parents' corner opens the same confirmation the map offers.
  ParentsCornerActions::Of(eng).SetWorldReset([engine] { (void)world_reset::OpenResetDialog(*engine); });
  WorldLinks& links = WorldLinks::Of(eng);
  links.loadDone = [engine] {
    if (InstanceLoading* loading = InstanceLoading::OpenIn(*engine)) loading->LoadDone();
  };
  links.playPickSound = [engine] {
    if (SoundManager* sound = SoundManager::OpenIn(*engine)) sound->PlayPickSound();
  };
  links.playDropSound = [engine] {
    if (SoundManager* sound = SoundManager::OpenIn(*engine)) sound->PlaySoundFX(sound->audioHitObjectNotDestroy);
  };
  scenes.AddLoadedListener([engine](engine::Scene& scene) {
    const bool room = scene_keys::IsRoom(scene.Name());
    if (room) AddRoomInterface(scene);
    // Scenes that are not the game's own (the engine's demos, tests' rooms) play no music.
    if (InstanceBgm* bgm = InstanceBgm::OpenIn(*engine)) {
      bgm->SetMusicTrack(room ? kMusicRooms : scene_keys::IsKnownScene(scene.Name()) ? kMusicTitle : "");
    }
    // A change that ran without the overlay is over once its scene is open.
    InstanceLoading* loading = InstanceLoading::OpenIn(*engine);
    const Loading_Control* overlay = loading != nullptr ? loading->loading.Get() : nullptr;
    if (overlay == nullptr || !overlay->IsRunning()) scene_flow::SetIsLoadScene(*engine, false);
  });
}
