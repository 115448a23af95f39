/*
 * Lists what the interface currently shows, writes that list as JSON and finds in it the element a
 * tap should hit. ListInterface takes a snapshot of the laid-out canvases from the topmost element
 * down, and both WriteInterfaceDump and FindTapTarget work on that snapshot alone. The order
 * matters to the search, which takes the first match. Entries are copies, so they do not follow
 * later changes of the interface.
 */
#include "app/InterfaceDump.h"

#include "engine/core/Json.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {

// The node's own text wins; otherwise the first text below it that is not empty is used, as for a
// button whose label is a child node. Empty when there is none.
std::string FirstText(const engine::Node& node) {
  if (const auto* own = node.GetComponent<engine::Text>(); own != nullptr && !own->GetText().empty())
    return own->GetText();
  for (const engine::Text* text : node.GetComponentsInChildren<engine::Text>()) {
    if (!text->GetText().empty()) return text->GetText();
  }
  return {};
}

}  // namespace

std::vector<InterfaceEntry> ListInterface(engine::Engine& engine) {
  std::vector<InterfaceEntry> out;
  engine::Canvases* canvases = engine.FindModule<engine::Canvases>();
  if (canvases == nullptr) return out;
  // The rectangles read below depend on the layout, so it is brought up to date first.
  canvases->EnsureLayout();
  const std::vector<engine::Canvas*>& order = canvases->InDrawOrder();
  // Drawn last is on top: walk the canvases and their elements backwards.
  for (auto canvas = order.rbegin(); canvas != order.rend(); ++canvas) {
    const auto& elements = (*canvas)->Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
      const engine::UiElement& element = *it;
      if (element.node == nullptr || element.rect == nullptr) continue;
      const auto* button = element.node->GetComponent<engine::Button>();
      const auto* text = element.node->GetComponent<engine::Text>();
      const bool showsText = text != nullptr && text->IsActiveAndEnabled() && !text->GetText().empty();
      // A button is listed even without text, and a text even without a button; plain decoration
      // is left out.
      if (button == nullptr && !showsText) continue;
      InterfaceEntry entry;
      entry.path = element.node->Path();
      entry.name = element.node->Name();
      entry.text = FirstText(*element.node);
      const engine::UiRect rect = element.rect->ScreenRect();
      entry.min = rect.min;
      entry.size = rect.Size();
      // Hidden elements stay in the list with `visible` false. An element 0.5 pixels wide and 40
      // high counts as hidden, as does one faded to an alpha of 0.01.
      entry.visible =
          element.node->ActiveInHierarchy() && element.alpha > 0.01f && entry.size.x >= 1.0f && entry.size.y >= 1.0f;
      entry.interactable =
          button != nullptr && button->IsInteractable() && element.interactable && element.blocksRaycasts;
      out.push_back(std::move(entry));
    }
  }
  return out;
}

// Writes a key and its array into an object the caller has already opened and closes afterwards.
void WriteInterfaceDump(const std::vector<InterfaceEntry>& entries, engine::JsonWriter& w) {
  w.Key("ui");
  w.StartArray();
  for (const InterfaceEntry& e : entries) {
    w.StartObject();
    w.Key("path");
    w.String(e.path);
    w.Key("name");
    w.String(e.name);
    w.Key("text");
    w.String(e.text);
    w.Key("x");
    w.Float(e.min.x);
    w.Key("y");
    w.Float(e.min.y);
    w.Key("w");
    w.Float(e.size.x);
    w.Key("h");
    w.Float(e.size.y);
    w.Key("visible");
    w.Bool(e.visible);
    w.Key("interactable");
    w.Bool(e.interactable);
    w.EndObject();
  }
  w.EndArray();
}

// "Play" matches the path "Menu/Play" but not "Menu/Replay", because the suffix starts with the
// slash. The size check comes before the subtraction, which would wrap around for a path shorter
// than the suffix.
std::optional<InterfaceEntry> FindTapTarget(const std::vector<InterfaceEntry>& entries, std::string_view what) {
  if (what.empty()) return std::nullopt;
  const std::string suffix = "/" + std::string(what);
  for (const InterfaceEntry& e : entries) {
    if (!e.visible || !e.interactable) continue;
    const bool endsWith =
        e.path.size() >= suffix.size() && e.path.compare(e.path.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (e.name == what || e.path == what || endsWith) return e;
  }
  return std::nullopt;
}
