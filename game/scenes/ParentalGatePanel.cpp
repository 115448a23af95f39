/*
 * Holds back an action until a grown-up has kept the dots pressed long enough. Ask finds the
 * scene's one panel and Open stores the action; from then on Update feeds the button's state to
 * the hold gate each frame, and a completed hold closes the panel and runs the action.
 */
#include "game/scenes/ParentalGatePanel.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneSingleton.h"
#include "game/scenes/PanelKit.h"

ParentalGatePanel* ParentalGatePanel::OpenIn(const engine::Engine& engine) {
  return engine::SceneSingleton<ParentalGatePanel>::OpenIn(engine);
}

bool ParentalGatePanel::Ask(engine::Engine& engine, std::function<void()> onPassed, const std::string& why) {
  ParentalGatePanel* panel = OpenIn(engine);
  if (panel == nullptr) return false;
  // True tells the caller that the question is on screen, not that it was passed.
  panel->Open(std::move(onPassed), why);
  return true;
}

void ParentalGatePanel::Awake() {
  if (!engine::SceneSingleton<ParentalGatePanel>::Claim(*this)) {
    // Another panel already holds the scene's place, so this one removes itself.
    engine::Destroy(&node());
    return;
  }
  panel_kit::ShowGroup(canvasGroup.Get(), false);
}

void ParentalGatePanel::OnDestroy() { engine::SceneSingleton<ParentalGatePanel>::Release(*this); }

void ParentalGatePanel::Open(std::function<void()> onPassed, const std::string& why) {
  // Asking again while the panel is open replaces the waiting action, and the earlier one never
  // runs.
  onPassed_ = std::move(onPassed);
  if (engine::Text* text = reason.Get()) text->SetText(why);
  gate_.Reset();
  open_ = true;
  if (engine::UiImage* bar = progress.Get()) bar->SetFillAmount(0.0f);
  panel_kit::ShowGroup(canvasGroup.Get(), true);
}

void ParentalGatePanel::Close() {
  open_ = false;
  onPassed_ = {};
  gate_.Reset();
  panel_kit::ShowGroup(canvasGroup.Get(), false);
}

void ParentalGatePanel::Update() {
  if (!open_) return;
  const double now = node().GetScene()->GetEngine().GetTime().realtimeSinceStartup;
  const engine::Button* button = dots.Get();
  // A missing button counts as not held.
  const bool passed = gate_.Update(button != nullptr && button->IsPressed(), now);
  if (engine::UiImage* bar = progress.Get()) bar->SetFillAmount(static_cast<float>(gate_.Progress(now)));
  if (!passed) return;
  // Taken out first because Close empties onPassed_. It runs last, with the panel already reset,
  // so it may itself ask again or leave the scene.
  std::function<void()> then = std::move(onPassed_);
  Close();
  if (then) then();
}
