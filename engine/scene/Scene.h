#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Engine;

// A loaded scene: a named set of root nodes. Components wake when their node enters a scene.
class Scene {
 public:
  Scene(Engine& engine, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return *engine_; }

  Node* CreateNode(std::string name);
  // Takes a detached tree (built by a template or by hand) as a new root and wakes its components
  // in tree order.
  Node* Adopt(std::unique_ptr<Node> root);
  // Adds several roots first and wakes them after, so that each can see all the others in Awake.
  void AdoptAll(std::vector<std::unique_ptr<Node>> roots);
  const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
  std::size_t RootCount() const { return roots_.size(); }

  // A root by name, or a path from a root ("House/Kitchen/Stove").
  Node* Find(std::string_view path) const;
  // Any node with this name, depth-first over the roots in order.
  Node* FindByName(std::string_view name) const;

  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& root : roots_) {
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : roots_) {
      auto part = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

 private:
  friend class Node;
  friend class Engine;

  Node* AddRoot(std::unique_ptr<Node> root, bool wake = true);
  std::unique_ptr<Node> RemoveRoot(Node* root);

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
