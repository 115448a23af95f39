/*
 * Builds the run-long service panels as node trees in code and connects them to the reward and
 * consent services. Each builder returns a detached root with its own Canvas;
 * InstallServiceScreens moves the four roots into the persistent scene and then gives the services
 * callbacks that show or hide the groups inside them. The callbacks hold handles and resolve them
 * on each call instead of keeping raw pointers. The services themselves start later, from a
 * listener that waits for the first of the game's own scenes to load.
 */
#include "game/scenes/ServiceScreens.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GiftPanel.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/PanelKit.h"
#include "game/scenes/ParentalGatePanel.h"
#include "game/scenes/ParentsCorner.h"
#include "game/scenes/RateUs_Control.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/ShopUICallback.h"
#include "game/scenes/TransitionGate.h"
#include "game/services/Consent.h"
#include "game/services/ServiceKeys.h"
#include "game/services/Services.h"

namespace {

using engine::Node;
using namespace panel_kit;

// The gift: a wrapped present (box and lid) and the star that comes out of it.
std::unique_ptr<Node> BuildGift() {
  auto root = std::make_unique<Node>("GiftPanel");
  engine::RectTransform::Ensure(*root);
  // The canvases built here are ordered by this number: reward notes 112, consent cover 113, gift
  // 115 and grown-ups' check 120. Keep the check the highest, so that it stays above a gift or a
  // note that is still open.
  root->AddComponent<engine::Canvas>()->SetSortOrder(115);
  auto* group = root->AddComponent<engine::CanvasGroup>();
  Node* dim = AddFullScreen(*root, "Dim");
  AddImage(*dim, "", kDim);
  auto* skip = dim->AddComponent<engine::Button>();  // a tap anywhere skips to the gift
  Node* star = AddElement(*root, "Star", {0.5f, 0.5f}, {0.0f, 60.0f}, {240.0f, 240.0f});
  // Star, box and lid ignore raycasts; otherwise a tap on one of them would stop there and not
  // reach the skip button on the dim behind.
  AddImage(*star, "IconStar", kWhite)->SetRaycastTarget(false);
  Node* box = AddElement(*root, "Box", {0.5f, 0.5f}, {0.0f, -80.0f}, {300.0f, 260.0f});
  AddImage(*box, "GiftBox", kWhite)->SetRaycastTarget(false);
  Node* lid = AddElement(*box, "Lid", {0.5f, 0.5f}, {0.0f, 110.0f}, {340.0f, 120.0f});
  AddImage(*lid, "GiftLid", kWhite)->SetRaycastTarget(false);
  Node* caption = AddElement(*root, "Caption", {0.5f, 0.0f}, {0.0f, 90.0f}, {900.0f, 80.0f});
  auto* text = AddText(*caption, "A gift for you!", 56.0f, kCream);
  // Added after the nodes it works on, because its handles are filled from them.
  auto* panel = root->AddComponent<GiftPanel>();
  panel->canvasGroup = engine::Handle<engine::CanvasGroup>(group);
  panel->box = engine::Handle<Node>(box);
  panel->lid = engine::Handle<Node>(lid);
  panel->star = engine::Handle<Node>(star);
  panel->caption = engine::Handle<engine::Text>(text);
  engine::Handle<GiftPanel> handle(panel);
  // The listener captures a handle, not the panel pointer, so a tap that comes after the panel is
  // gone does nothing.
  skip->AddClickListener([handle] {
        if (GiftPanel* p = handle.Get()) p->Skip();
      })
      .Release();
  return root;
}

// The grown-ups' check: the instruction, the three dots to hold, the bar that fills, a close.
std::unique_ptr<Node> BuildGate() {
  auto root = std::make_unique<Node>("ParentalGate");
  engine::RectTransform::Ensure(*root);
  root->AddComponent<engine::Canvas>()->SetSortOrder(120);
  auto* group = root->AddComponent<engine::CanvasGroup>();
  AddImage(*AddFullScreen(*root, "Dim"), "", kDim);
  Node* panel = AddElement(*root, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 500.0f});
  AddPanel(*panel, kCream);
  Node* reason = AddElement(*panel, "Reason", {0.5f, 1.0f}, {-30.0f, -75.0f}, {660.0f, 90.0f});
  auto* reasonText = AddText(*reason, "", 30.0f, kInk);
  Node* words = AddElement(*panel, "Instruction", {0.5f, 1.0f}, {0.0f, -185.0f}, {780.0f, 100.0f});
  AddText(*words, "For grown-ups: hold the three dots\nfor 3 seconds.", 38.0f, kPlum);
  Node* dotsNode = AddElement(*panel, "Dots", {0.5f, 0.0f}, {0.0f, 150.0f}, {360.0f, 120.0f});
  AddPanel(*dotsNode, kPlumLight);
  for (int i = 0; i < 3; ++i) {
    // The dots are named Dot1 to Dot3 and sit at x = -100, 0 and 100 for i = 0, 1 and 2, even
    // steps around the middle of the row.
    Node* dot = AddElement(*dotsNode, "Dot" + std::to_string(i + 1), {0.5f, 0.5f},
                           {-100.0f + 100.0f * static_cast<float>(i), 0.0f}, {64.0f, 64.0f});
    AddImage(*dot, "GateDot", kWhite)->SetRaycastTarget(false);
  }
  // The whole row is a single button. The three dots are only pictures and let raycasts through,
  // so a finger on a dot still presses the row.
  auto* dots = dotsNode->AddComponent<engine::Button>();
  Node* bar = AddElement(*panel, "Bar", {0.5f, 0.0f}, {0.0f, 60.0f}, {360.0f, 28.0f});
  AddImage(*bar, "", kGrey)->SetRaycastTarget(false);
  // The fill covers the whole bar, and its image type is Filled along the horizontal, so progress
  // is shown by how much of the image is drawn and not by resizing the node.
  Node* fill = AddFullScreen(*bar, "Fill");
  engine::UiImage* fillImage = AddImage(*fill, "", kLeaf, engine::UiImageType::Filled);
  fillImage->SetFillMethod(engine::UiFillMethod::Horizontal);
  fillImage->SetRaycastTarget(false);
  auto* gate = root->AddComponent<ParentalGatePanel>();
  gate->canvasGroup = engine::Handle<engine::CanvasGroup>(group);
  gate->dots = engine::Handle<engine::Button>(dots);
  gate->progress = engine::Handle<engine::UiImage>(fillImage);
  gate->reason = engine::Handle<engine::Text>(reasonText);
  engine::Handle<ParentalGatePanel> handle(gate);
  AddRoundButton(*panel, "ButtonClose", {1.0f, 1.0f}, {-20.0f, -20.0f}, kRoundButton, "ButtonClose", "", [handle] {
    if (ParentalGatePanel* g = handle.Get()) g->Close();
  });
  return root;
}

// A reward's two notes: "getting your gift ready" while the wait lasts, and "no gift right now".
std::unique_ptr<Node> BuildRewardPanels(engine::CanvasGroup*& loading, engine::CanvasGroup*& notAvailable) {
  auto root = std::make_unique<Node>("RewardPanels");
  engine::RectTransform::Ensure(*root);
  root->AddComponent<engine::Canvas>()->SetSortOrder(112);
  Node* wait = AddFullScreen(*root, "LoadingAds");
  // Both out parameters point at components owned by the returned tree. They are good only while
  // that tree lives, so the caller wraps them in handles before storing them in callbacks.
  loading = wait->AddComponent<engine::CanvasGroup>();
  AddImage(*wait, "", kDim);
  AddText(*AddElement(*wait, "Words", {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 120.0f}), "Getting your gift ready...",
          48.0f, kCream);
  // These notes live for the whole run and each has a full-screen dim, so each must start hidden
  // or it would cover the game from the first frame.
  ShowGroup(loading, false);
  Node* none = AddFullScreen(*root, "NotAvailableLoadedAds");
  notAvailable = none->AddComponent<engine::CanvasGroup>();
  AddImage(*none, "", kDim);
  AddText(*AddElement(*none, "Words", {0.5f, 0.5f}, {0.0f, 50.0f}, {800.0f, 160.0f}),
          "No gift right now.\nPlease try again later.", 48.0f, kCream);
  engine::Handle<engine::CanvasGroup> noneHandle(notAvailable);
  // Closing hides the note's group and leaves its nodes in place, so the same note can be shown
  // again for a later reward.
  AddRoundButton(*none, "ButtonCloseNotAvailable", {0.5f, 0.5f}, {0.0f, -110.0f}, kRoundButton, "ButtonClose", "",
                 [noneHandle] { ShowGroup(noneHandle.Get(), false); });
  ShowGroup(notAvailable, false);
  return root;
}

// The cover while consent is resolved (cgLoadingConsent). It starts hidden: the consent answer
// of this build comes at once, and a cover that flashed up would only startle.
std::unique_ptr<Node> BuildConsentCover(engine::CanvasGroup*& cover) {
  auto root = std::make_unique<Node>("LoadingConsent");
  engine::RectTransform::Ensure(*root);
  root->AddComponent<engine::Canvas>()->SetSortOrder(113);
  cover = root->AddComponent<engine::CanvasGroup>();
  AddImage(*AddFullScreen(*root, "Cover"), "", kSky);
  ShowGroup(cover, false);
  return root;
}

}  // namespace

void RegisterServiceScreenComponents(engine::ComponentRegistry& registry) {
  registry.Register<GiftPanel>("GiftPanel");
  registry.Register<ParentalGatePanel>("ParentalGatePanel");
  registry.Register<RateUs_Control>("RateUs_Control");
  registry.Register<RateButton>("RateButton");
  registry.Register<ShopUICallback>("ShopUICallback");
  registry.Register<ParentsCorner>("ParentsCorner");
}

namespace {

// Whether this run's services have started.
struct ServicesStarted final : engine::EngineModule {
  explicit ServicesStarted(engine::Engine& /*engine*/) {}
  // Held in an engine module and not in a static, so each engine in a process starts its services
  // once for itself.
  bool started = false;
};

}  // namespace

// Call this once per engine: a second call would add another set of panels and another listener.
// InstanceLoading must exist by then, because the rating prompt is linked at the end and that step
// is skipped without it. TransitionGate is looked up only when a callback runs, so it may come
// later.
void InstallServiceScreens(engine::Engine& eng) {
  // The services start with the first of the game's own scenes, as the run-long controllers come
  // with it (the engine's demos and the tests' own scenes run without them).
  engine::Engine* starter = &eng;
  eng.Scenes().AddLoadedListener([starter](engine::Scene& scene) {
    ServicesStarted& once = starter->Module<ServicesStarted>();
    // The listener hears of every loaded scene. A scene with a name of its own, such as a demo,
    // leaves the flag alone; "Home" then starts the services, and a later "GameRoom1" returns
    // here.
    if (once.started || !scene_keys::IsKnownScene(scene.Name())) return;
    // Set before the call, so that a scene load reported from inside InstallServices can't start
    // them a second time.
    once.started = true;
    InstallServices(*starter);
  });
  std::vector<std::unique_ptr<Node>> roots;
  roots.push_back(BuildGift());
  roots.push_back(BuildGate());
  engine::CanvasGroup* loading = nullptr;
  engine::CanvasGroup* notAvailable = nullptr;
  roots.push_back(BuildRewardPanels(loading, notAvailable));
  engine::CanvasGroup* cover = nullptr;
  roots.push_back(BuildConsentCover(cover));
  // Moving the roots hands over ownership without moving the nodes, so the group pointers
  // collected above still point at the same components afterwards.
  eng.PersistentScene().AdoptAll(std::move(roots));

  engine::Engine* e = &eng;
  engine::Handle<engine::CanvasGroup> loadingHandle(loading);
  engine::Handle<engine::CanvasGroup> notAvailableHandle(notAvailable);
  RewardService& rewards = RewardService::Of(eng);
  rewards.SetProvider(std::make_unique<GiftRewardProvider>(eng));
  // The four callbacks go by position: show the waiting note, show the "no gift" note, ask whether
  // there is internet, show the no-internet notice. Without a gate the question is answered yes,
  // so a missing gate doesn't hold a reward back, and the notice does nothing.
  rewards.SetPanels({[loadingHandle](bool show) { ShowGroup(loadingHandle.Get(), show); },
                     [notAvailableHandle](bool show) { ShowGroup(notAvailableHandle.Get(), show); },
                     [e] {
                       const TransitionGate* gate = TransitionGate::OpenIn(*e);
                       return gate == nullptr || gate->HasInternet();
                     },
                     [e] {
                       if (TransitionGate* gate = TransitionGate::OpenIn(*e)) gate->ShowNoInternet(true);
                     }});
  engine::Handle<engine::CanvasGroup> coverHandle(cover);
  ConsentFlow::Of(eng).SetHideCover([coverHandle] {
    engine::LogLine() << service_keys::kLogHideInternetPanel;  // the consent panel's own line
    ShowGroup(coverHandle.Get(), false);
  });
  // The rating prompt the overlay offers once by itself is the same one the rate button opens.
  if (InstanceLoading* instance = InstanceLoading::OpenIn(eng)) instance->popupRate = engine::AssetRef{"ui/PopupRate"};
}
