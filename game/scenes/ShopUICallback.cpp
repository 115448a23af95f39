/*
 * Runs the pack screen from opening to removal. Open puts the component on a new node in the
 * active scene, Awake builds the view and Start greys the packs whose flags are stored. Taking a
 * pack merges both and, when online, leads through a short delay to the first room; Back fades the
 * screen out and destroys its node. The delayed parts are static routines that hold a handle and
 * resolve it again after each wait, because the screen may be gone by then.
 */
#include "game/scenes/ShopUICallback.h"

#include <string>

#include "engine/save/PlainStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/PanelKit.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/TransitionGate.h"
#include "game/services/ServiceKeys.h"
#include "game/world/SDKManager.h"

namespace {

constexpr double kLoadDelay = 1.0;

// Only the key's presence counts, not its value. While the preferences are closed, a pack reads as
// not taken.
bool HasFlag(engine::Engine& engine, std::string_view key) {
  const engine::PlainStore* plain = scene_keys::PlainOf(engine);
  return plain != nullptr && plain->HasKey(key);
}

}  // namespace

// The node must be in a scene; there is no check for a missing one.
engine::Engine& ShopUICallback::GetEngine() const { return node().GetScene()->GetEngine(); }

// Returns null when there is no active scene. The new node belongs to that scene, so callers
// shouldn't keep the pointer beyond it.
ShopUICallback* ShopUICallback::Open(engine::Engine& engine) {
  engine::Scene* scene = engine.ActiveScene();
  if (scene == nullptr) return nullptr;
  return scene->CreateNode("ShopUI")->AddComponent<ShopUICallback>();
}

void ShopUICallback::Awake() {
  // A group that is already linked means the view exists, and building again would double it.
  if (!canvasGroup.Get()) BuildView();
}

void ShopUICallback::BuildView() {
  using namespace panel_kit;
  engine::Node& root = node();
  engine::RectTransform::Ensure(root);
  root.AddComponent<engine::Canvas>()->SetSortOrder(104);
  canvasGroup = engine::Handle<engine::CanvasGroup>(root.AddComponent<engine::CanvasGroup>());
  AddImage(*AddFullScreen(root, "Background"), "", engine::Color{0.949f, 0.482f, 0.400f, 1.0f});
  engine::Node* title = AddElement(root, "Title", {0.5f, 1.0f}, {0.0f, -90.0f}, {1000.0f, 110.0f});
  AddText(*title, "Lunar New Year gifts", 64.0f, kCream);
  engine::Handle<ShopUICallback> self(this);
  // Both "Take!" buttons share this action, so either one takes both packs.
  auto take = [self] {
    if (ShopUICallback* me = self.Get()) me->BuyFree();
  };
  struct Pack {
    const char* name;
    const char* words;
    float x;
    engine::Handle<engine::CanvasGroup>* group;
  };
  // The group pointers let one loop fill both handle fields. The panels stand 560 apart and are
  // 500 wide, which leaves a gap of 60 between them.
  const Pack packs[] = {
      {"PackFree", "Red lanterns\nand lucky money", -280.0f, &cgBuyFree},
      {"PackPremium", "A peach blossom tree\nand paper fans", 280.0f, &cgBuyPremium},
  };
  for (const Pack& p : packs) {
    engine::Node* panel = AddElement(root, p.name, {0.5f, 0.5f}, {p.x, -20.0f}, {500.0f, 420.0f});
    AddPanel(*panel, kCream);
    *p.group = engine::Handle<engine::CanvasGroup>(panel->AddComponent<engine::CanvasGroup>());
    engine::Node* picture = AddElement(*panel, "Picture", {0.5f, 1.0f}, {0.0f, -110.0f}, {150.0f, 150.0f});
    AddImage(*picture, "IconGift", kWhite)->SetRaycastTarget(false);
    engine::Node* words = AddElement(*panel, "Words", {0.5f, 0.5f}, {0.0f, -20.0f}, {460.0f, 110.0f});
    AddText(*words, p.words, 36.0f, kInk);
    AddWordButton(*panel, "ButtonTake", {0.5f, 0.0f}, {0.0f, 80.0f}, {280.0f, 112.0f}, "Take!", kLeaf, take);
  }
  AddRoundButton(root, "ButtonBack", {0.0f, 1.0f}, {100.0f, -100.0f}, kRoundButton, "ButtonBack", "", [self] {
    if (ShopUICallback* me = self.Get()) me->Back();
  });
  // The busy panel: opaque, over everything but the back button (M20: it never traps the child).
  engine::Node* busy = AddFullScreen(root, "Processing");
  auto* busyGroup = busy->AddComponent<engine::CanvasGroup>();
  AddImage(*busy, "", engine::Color{0.949f, 0.482f, 0.400f, 1.0f});
  AddText(*AddElement(*busy, "Words", {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 120.0f}), "Wrapping your gifts...", 52.0f,
          kCream);
  ShowGroup(busyGroup, false);
  cgProcessing = engine::Handle<engine::CanvasGroup>(busyGroup);
  // The back button was added before the busy panel and would lie under it, so it is moved to the
  // last place among the children.
  if (engine::Node* back = root.Find("ButtonBack")) back->SetSiblingIndex(static_cast<int>(root.ChildCount()) - 1);
}

void ShopUICallback::Start() {
  engine::Engine& eng = GetEngine();
  if (HasFlag(eng, service_keys::kPackFree)) Grey(cgBuyFree.Get());
  if (HasFlag(eng, service_keys::kPackPremium)) Grey(cgBuyPremium.Get());
}

// Works one way: the old colours are not kept, so a greyed pack stays grey for as long as this
// view lives.
void ShopUICallback::Grey(engine::CanvasGroup* panel) const {
  if (panel == nullptr) return;
  for (engine::Graphic* g : panel->node().GetComponentsInChildren<engine::Graphic>(true)) g->SetColor(materialGray);
  panel->SetInteractable(false);
  panel->SetBlocksRaycasts(false);
}

void ShopUICallback::BuyFree() {
  engine::Engine& eng = GetEngine();
  panel_kit::ShowGroup(cgProcessing.Get(), true);
  // Both packs turn inert before the merge, so a second tap can't start it again.
  Grey(cgBuyFree.Get());
  Grey(cgBuyPremium.Get());
  // Each merge runs once (its flag), skips records the house has already, and is flagged only
  // once the house is stored: a kill at any point loses nothing and doubles nothing.
  if (SDKManager* sdk = SDKManager::OpenIn(eng)) {
    sdk->GetLunarPackFree();
    sdk->GetLunarPremium();
  }
  OnLevelWasLoaded();
}

void ShopUICallback::OnLevelWasLoaded() {
  engine::Engine& eng = GetEngine();
  TransitionGate* gate = TransitionGate::OpenIn(eng);
  // The merge came before this check, so being offline cancels only the trip to the house, not the
  // packs.
  if (gate != nullptr && !gate->HasInternet()) {
    // The busy panel goes, so that the back button can be reached (M20).
    panel_kit::ShowGroup(cgProcessing.Get(), false);
    gate->ShowNoInternet(true);
    return;
  }
  if (InstanceLoading* loading = InstanceLoading::OpenIn(eng)) {
    loading->BeginSceneChange(std::string(scene_keys::kGameRoom1));
    loading->ShowOverlay();
  }
  Routines().Start(LoadLater(engine::Handle<ShopUICallback>(this)));
}

engine::Routine ShopUICallback::LoadLater(engine::Handle<ShopUICallback> self) {
  co_await engine::WaitSeconds(kLoadDelay);
  if (ShopUICallback* me = self.Get()) me->LoadGameRoom1();
}

void ShopUICallback::LoadGameRoom1() {
  engine::Engine& eng = GetEngine();
  if (InstanceBgm* bgm = InstanceBgm::OpenIn(eng)) bgm->SetMusicOn(false);
  // With a gate, the target is set before the interstitial is asked for, and no load is started
  // here; without one, the room is loaded directly.
  if (TransitionGate* gate = TransitionGate::OpenIn(eng)) {
    gate->SetNextScene(std::string(scene_keys::kGameRoom1));
    gate->ShowInterstitial(InterstitialType::OpenHouse);
  } else {
    eng.Scenes().LoadSceneAsync(std::string(scene_keys::kGameRoom1));
  }
  panel_kit::PlayClick(eng);
}

void ShopUICallback::Back() {
  // The flag is never cleared, so repeated taps can't start a second fade or ask for a second
  // interstitial.
  if (closing_) return;
  closing_ = true;
  panel_kit::PlayClick(GetEngine());
  Routines().Start(FadeOut(engine::Handle<ShopUICallback>(this)));
}

engine::Routine ShopUICallback::FadeOut(engine::Handle<ShopUICallback> self) {
  ShopUICallback* me = self.Get();
  if (me == nullptr) co_return;
  // Stops the pack buttons from being used while the screen fades.
  if (engine::CanvasGroup* group = me->canvasGroup.Get()) group->SetInteractable(false);
  float t = 1.0f;
  while (t > 0.0f) {
    me = self.Get();
    if (me == nullptr) co_return;
    const float dt = me->GetEngine().GetTime().unscaledDeltaTime;  // a paused game still closes it
    // With fadeTime 0.3 and frames of 0.15 s, t goes 1, 0.5, 0. A fadeTime of zero or less takes
    // the whole step at once and avoids the division.
    t -= me->fadeTime > 0.0f ? dt / me->fadeTime : 1.0f;
    if (engine::CanvasGroup* group = me->canvasGroup.Get()) group->SetAlpha(t > 0.0f ? t : 0.0f);
    co_await engine::NextFrame();
  }
  me = self.Get();
  if (me == nullptr) co_return;
  if (engine::CanvasGroup* group = me->canvasGroup.Get()) group->SetAlpha(0.0f);
  co_await engine::NextFrame();
  me = self.Get();
  if (me == nullptr) co_return;
  if (TransitionGate* gate = TransitionGate::OpenIn(me->GetEngine()))
    gate->ShowInterstitial(InterstitialType::ShopBack);
  // Comes last, since the gate lookup above still needs the component to find its engine.
  engine::Destroy(&me->node());
}
