#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class JsonWriter;
}  // namespace engine

// What the interface shows, as a tool driving the game sees it: every element that takes a touch
// or shows text, topmost first, in screen pixels with the origin at the bottom-left corner.
struct InterfaceEntry {
  std::string path;
  std::string name;
  std::string text;  // its own text, or for a button the first text on it
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  bool visible = false;
  bool interactable = false;
};

std::vector<InterfaceEntry> ListInterface(engine::Engine& engine);
void WriteInterfaceDump(const std::vector<InterfaceEntry>& entries, engine::JsonWriter& w);
// The first visible, interactable entry whose name is `what`, or whose path is `what` or ends with
// "/" + `what`.
std::optional<InterfaceEntry> FindTapTarget(const std::vector<InterfaceEntry>& entries, std::string_view what);
