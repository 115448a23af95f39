/*
 * Keeps a scene's root nodes and brings detached trees into it. Every addition goes through
 * AddRoot, which takes ownership, points the whole tree at this scene, marks its world transforms
 * stale and then wakes it, unless AdoptAll delays the waking until all its roots are in. Lookups
 * walk the roots in order, so the earlier match wins.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
  // Engine::UnloadScene ran the destroy hooks already; what is left here is plain memory.
  roots_.clear();
}

Node* Scene::CreateNode(std::string name) { return AddRoot(std::make_unique<Node>(std::move(name))); }

Node* Scene::Adopt(std::unique_ptr<Node> root) { return AddRoot(std::move(root)); }

Node* Scene::AddRoot(std::unique_ptr<Node> root, bool wake) {
  Node* raw = root.get();
  raw->parent_ = nullptr;
  roots_.push_back(std::move(root));
  raw->SetSceneRecursive(this);
  raw->MarkWorldDirty();
  if (wake) raw->RefreshHierarchyState();
  return raw;
}

void Scene::AdoptAll(std::vector<std::unique_ptr<Node>> roots) {
  // Waking one root may run code that destroys another, so handles are kept and a root that is
  // gone by its turn is skipped.
  std::vector<Handle<Node>> added;
  for (auto& root : roots) added.emplace_back(AddRoot(std::move(root), /*wake=*/false));
  for (auto& h : added) {
    if (Node* n = h.Get()) n->RefreshHierarchyState();
  }
}

std::unique_ptr<Node> Scene::RemoveRoot(Node* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == root) {
      std::unique_ptr<Node> owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  }
  return nullptr;
}

Node* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    // Root names need not be unique: with two roots "House", a path "House/Stove" that fails under
    // the first is still tried under the second.
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Node* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Node* Scene::FindByName(std::string_view name) const {
  for (const auto& root : roots_) {
    if (root->Name() == name) return root.get();
    if (Node* found = root->FindInDescendants(name)) return found;
  }
  return nullptr;
}

}  // namespace engine
