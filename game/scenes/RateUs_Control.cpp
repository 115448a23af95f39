#include "game/scenes/RateUs_Control.h"

#include <string>

#include "engine/save/Preferences.h"
#include "engine/scene/Engine.h"
#include "engine/scene/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/InstanceLoading.h"
#include "game/scenes/PanelKit.h"
#include "game/scenes/ParentalGatePanel.h"
#include "game/services/EventTracking.h"
#include "game/services/Feedback.h"
#include "game/services/ServiceKeys.h"

namespace {

constexpr int kStarCount = 5;
constexpr int kHighRating = 3;  // more than this is a high rating

engine::PlainStore* PlainOf(engine::Engine& engine) {
  engine::Preferences* prefs = engine.FindModule<engine::Preferences>();
  return prefs != nullptr && prefs->IsOpen() ? &prefs->Plain() : nullptr;
}

}  // namespace

engine::Engine& RateUs_Control::GetEngine() const { return node().GetScene()->GetEngine(); }

RateUs_Control* RateUs_Control::Open(engine::Engine& engine) {
  engine::Scene* scene = engine.ActiveScene();
  if (scene == nullptr) return nullptr;
  engine::Node* root = scene->CreateNode("PopupRate");
  return root->AddComponent<RateUs_Control>();
}

void RateUs_Control::Awake() {
  if (!btnRate.Get()) BuildView();
}

void RateUs_Control::BuildView() {
  using namespace panel_kit;
  engine::Node& root = node();
  engine::RectTransform::Ensure(root);
  root.AddComponent<engine::Canvas>()->SetSortOrder(105);
  engine::Node* popup = AddFullScreen(root, "Popup");
  AddImage(*AddFullScreen(*popup, "Dim"), "", kDim);
  engine::Node* panel = AddElement(*popup, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {820.0f, 460.0f});
  AddPanel(*panel, kCream);
  engine::Node* title = AddElement(*panel, "Title", {0.5f, 1.0f}, {0.0f, -70.0f}, {740.0f, 90.0f});
  title_ = engine::Handle<engine::Text>(AddText(*title, "Do you like Plumvale?", 52.0f, kInk));
  engine::Handle<RateUs_Control> self(this);
  stars.clear();
  for (int i = 0; i < kStarCount; ++i) {
    const float x = -280.0f + 140.0f * static_cast<float>(i);
    engine::Node* slot = AddElement(*panel, "Star" + std::to_string(i + 1), {0.5f, 0.5f}, {x, 10.0f}, {124.0f, 124.0f});
    AddImage(*slot, "IconStarEmpty", kWhite);
    auto* button = slot->AddComponent<engine::Button>();
    button
        ->AddClickListener([self, i] {
          if (RateUs_Control* me = self.Get()) me->ChangeStar(i + 1);
        })
        .Release();
    engine::Node* lit = AddElement(*slot, "Lit", {0.5f, 0.5f}, {0.0f, 0.0f}, {124.0f, 124.0f});
    engine::UiImage* litImage = AddImage(*lit, "IconStar", kWhite);
    litImage->SetRaycastTarget(false);
    lit->SetActive(false);
    stars.emplace_back(litImage);
  }
  engine::Button* confirm =
      AddWordButton(*panel, "ButtonRate", {0.5f, 0.0f}, {0.0f, 90.0f}, {300.0f, 112.0f}, "Rate", kLeaf, [self] {
        if (RateUs_Control* me = self.Get()) me->Confirm();
      });
  btnRate = engine::Handle<engine::Button>(confirm);
  AddRoundButton(*panel, "ButtonClose", {1.0f, 1.0f}, {-20.0f, -20.0f}, kRoundButton, "ButtonClose", "", [self] {
    if (RateUs_Control* me = self.Get()) me->Close();
  });
  auto* pop = panel->AddComponent<UIPopInOut>();
  pop->isDestroy = true;
  popInOut = engine::Handle<UIPopInOut>(pop);
  popup_ = engine::Handle<engine::Node>(popup);
}

void RateUs_Control::OnEnable() {
  if (engine::Button* b = btnRate.Get()) b->SetInteractable(false);
  starLevel = 0;
  TrackEvent(GetEngine(), service_keys::kRateClick);
}

void RateUs_Control::ChangeStar(int star) {
  if (isClosing) return;
  if (engine::Button* b = btnRate.Get()) b->SetInteractable(true);
  starLevel = star;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (engine::UiImage* image = stars[i].Get()) image->node().SetActive(static_cast<std::int32_t>(i) < starLevel);
  }
}

void RateUs_Control::Confirm() {
  // The button is asleep until a star is chosen; a call without one does nothing.
  if (isClosing || starLevel <= 0) return;
  engine::Engine& eng = GetEngine();
  if (starLevel > kHighRating) {
    if (engine::Text* t = title_.Get()) t->SetText("Thank you!");
    TrackEvent(eng, service_keys::kRateShow);
    if (engine::PlainStore* plain = PlainOf(eng)) {
      plain->SetInt(service_keys::kPopupRateIsRated, 1);
      (void)plain->Save();
    }
    if (InstanceLoading* loading = InstanceLoading::OpenIn(eng)) loading->onRateDone.Emit();
    engine::Engine* e = &eng;
    ParentalGatePanel::Ask(
        eng, [e] { engine::UrlOpener::Of(*e).Open(kStorePage); },
        "Thank you! Grown-ups can rate Plumvale in the store.");
  } else {
    TrackEvent(eng, service_keys::kRateRate);
    engine::Engine* e = &eng;
    ParentalGatePanel::Ask(
        eng, [e] { engine::UrlOpener::Of(*e).Open(feedback::MailLink(feedback::kAddress, GameVersion())); },
        "Grown-ups can write to us and tell us what to make better.");
  }
  Close();
}

void RateUs_Control::Close() {
  if (isClosing) return;
  isClosing = true;
  panel_kit::PlayClick(GetEngine());
  if (UIPopInOut* pop = popInOut.Get()) {
    pop->GoOut();
  } else {
    engine::Destroy(&node());
  }
}

void RateUs_Control::Update() {
  // The pop-out removes the panel at its end; the prompt goes with it.
  if (isClosing && !popInOut.Get()) engine::Destroy(&node());
}

// --- the rate button ---

void RateButton::OnEnable() {
  engine::Engine& eng = node().GetScene()->GetEngine();
  if (InstanceLoading* loading = InstanceLoading::OpenIn(eng)) {
    engine::Handle<RateButton> self(this);
    onRateDone_ = loading->onRateDone.Connect([self] {
      if (RateButton* me = self.Get()) me->DoneRate();
    });
  }
  if (const engine::PlainStore* plain = PlainOf(eng);
      plain != nullptr && plain->GetInt(service_keys::kPopupRateIsRated, 0) != 0) {
    DoneRate();
  }
}

void RateButton::OnDisable() { onRateDone_ = {}; }

void RateButton::DoneRate() { engine::Destroy(&node()); }
