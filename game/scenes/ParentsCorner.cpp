/*
 * Builds the grown-ups' screen in code on a fresh node of the open scene and destroys that node on
 * closing. AskAndOpen puts the hold check in front; once that is passed, Open adds the component,
 * whose Awake lays out the view and fills in the texts. The sound and log buttons change the state
 * where it lives and then call Refresh, which reads it back, so the screen keeps no copy of its
 * own.
 */
#include "game/scenes/ParentsCorner.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/InstanceBgm.h"
#include "game/scenes/PanelKit.h"
#include "game/scenes/ParentalGatePanel.h"
#include "game/services/EventLog.h"

engine::Engine& ParentsCorner::GetEngine() const { return node().GetScene()->GetEngine(); }

void ParentsCorner::AskAndOpen(engine::Engine& engine) {
  engine::Engine* eng = &engine;
  // The action may run many frames later, so the engine must still be there then. The scene is
  // looked up at that moment, inside Open, not when the question is asked.
  ParentalGatePanel::Ask(
      engine, [eng] { Open(*eng); }, "The parents' corner");
}

ParentsCorner* ParentsCorner::Open(engine::Engine& engine) {
  engine::Scene* scene = engine.ActiveScene();
  if (scene == nullptr) return nullptr;
  return scene->CreateNode("ParentsCorner")->AddComponent<ParentsCorner>();
}

void ParentsCorner::Awake() {
  // Has to come first: it sets the text handles that Refresh writes through. The other way round,
  // Refresh would find them empty and the sound and log texts would stay blank.
  BuildView();
  Refresh();
}

void ParentsCorner::BuildView() {
  using namespace panel_kit;
  engine::Node& root = node();
  engine::RectTransform::Ensure(root);
  root.AddComponent<engine::Canvas>()->SetSortOrder(106);
  AddImage(*AddFullScreen(root, "Background"), "", engine::Color{0.812f, 0.902f, 0.969f, 1.0f});
  AddText(*AddElement(root, "Title", {0.5f, 1.0f}, {0.0f, -70.0f}, {900.0f, 90.0f}), "For grown-ups", 56.0f, kInk);
  engine::Handle<ParentsCorner> self(this);
  // Wraps a method as a click action. The button's listener is released from any owner, so it
  // holds a handle instead of this: once the screen is destroyed the handle gives null and the
  // click does nothing.
  auto call = [self](void (ParentsCorner::*what)()) {
    return [self, what] {
      if (ParentsCorner* me = self.Get()) (me->*what)();
    };
  };
  engine::Button* sound = AddWordButton(root, "ButtonSound", {0.5f, 1.0f}, {-300.0f, -200.0f}, {460.0f, 112.0f}, "",
                                        kSun, call(&ParentsCorner::ToggleSound), 36.0f);
  // The button is made with an empty word, and its text is kept here so that Refresh can write
  // "Sound: on" or "Sound: off".
  soundText_ = engine::Handle<engine::Text>(sound->node().Find("Label")->GetComponent<engine::Text>());
  AddWordButton(root, "ButtonClearLog", {0.5f, 1.0f}, {300.0f, -200.0f}, {460.0f, 112.0f}, "Delete the event log",
                kPlumLight, call(&ParentsCorner::ClearEventLog), 36.0f);
  engine::Node* logLine = AddElement(root, "EventLogSize", {0.5f, 1.0f}, {300.0f, -290.0f}, {520.0f, 50.0f});
  logText_ = engine::Handle<engine::Text>(AddText(*logLine, "", 28.0f, kInk));
  engine::Node* recent = AddElement(root, "RecentEvents", {0.5f, 1.0f}, {300.0f, -380.0f}, {520.0f, 120.0f});
  recentText_ = engine::Handle<engine::Text>(AddText(*recent, "", 22.0f, kInk));
  // Decided once, while the view is built: an action registered later shows up at the next
  // opening.
  if (ParentsCornerActions::Of(GetEngine()).WorldReset()) {
    AddWordButton(root, "ButtonResetWorld", {0.5f, 1.0f}, {-300.0f, -330.0f}, {460.0f, 112.0f}, "Start the world anew",
                  kCoral, call(&ParentsCorner::ResetWorld), 36.0f);
  }
  engine::Node* statement = AddElement(root, "Statement", {0.5f, 0.0f}, {0.0f, 170.0f}, {1080.0f, 220.0f});
  AddPanel(*statement, kCream);
  engine::Node* words = statement->CreateChild("Words");
  engine::RectTransform::Ensure(*words).StretchToParent({28.0f, 20.0f}, {28.0f, 20.0f});
  engine::Text* text = AddText(*words, kStatement, 30.0f, kInk);
  text->SetAlignment(engine::TextAnchor::MiddleLeft);
  AddRoundButton(root, "ButtonClose", {1.0f, 1.0f}, {-90.0f, -90.0f}, kRoundButton, "ButtonClose", "",
                 call(&ParentsCorner::Close));
}

void ParentsCorner::Refresh() {
  engine::Engine& eng = GetEngine();
  if (engine::Text* t = soundText_.Get()) t->SetText(InstanceBgm::IsSoundOn(eng) ? "Sound: on" : "Sound: off");
  if (engine::Text* t = logText_.Get()) {
    // Gives "1 event kept on this device." for one line and "5 events kept on this device." for
    // five; an empty log has its own sentence.
    const std::size_t n = EventLog::Of(eng).Lines().size();
    t->SetText(n == 0 ? std::string("The event log is empty.")
                      : std::to_string(n) + (n == 1 ? " event" : " events") + " kept on this device.");
  }
  if (engine::Text* t = recentText_.Get()) {
    // The latest few, newest last; the whole log is "events.log" in the game's data folder.
    const auto& lines = EventLog::Of(eng).Lines();
    std::string text;
    // With 5 lines it starts at index 2 and shows 2, 3 and 4; with 2 lines it starts at 0. The
    // size is compared before the subtraction because an unsigned 2 - 3 would wrap to a huge
    // index.
    for (std::size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i) {
      if (!text.empty()) text += "\n";
      text += lines[i];
    }
    t->SetText(text);
  }
}

void ParentsCorner::ToggleSound() {
  engine::Engine& eng = GetEngine();
  InstanceBgm::SetSoundOn(eng, !InstanceBgm::IsSoundOn(eng));
  Refresh();
}

void ParentsCorner::ClearEventLog() {
  EventLog::Of(GetEngine()).Clear();
  // Brings both the count and the recent lines up to date.
  Refresh();
}

void ParentsCorner::ResetWorld() {
  // Copied into a local before Close gives up this node, so the call afterwards needs nothing from
  // the component. The action is looked up again at the click and skipped if it is empty by then.
  const std::function<void()> reset = ParentsCornerActions::Of(GetEngine()).WorldReset();
  Close();
  if (reset) reset();
}

// Every element was built under this node, so the whole screen goes with it.
void ParentsCorner::Close() { engine::Destroy(&node()); }
