#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

// A node of the scene graph: name, tag, physics layer, activation, transform, ordered children and
// components. A node owns its children and components; the scene owns its root nodes.
//
// Rotation is Euler angles in degrees applied z, then x, then y (facing right is a rotation of 180
// about y). World values are cached and recomputed lazily after a change anywhere above.
class Node : public Object {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  // --- identity ---
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; out of range is logged and ignored

  // --- activation ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy ---
  Scene* GetScene() const { return scene_; }
  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* GetChild(std::size_t index) const;  // null when out of range
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Node* Root();
  bool IsChildOf(const Node* ancestor) const;  // true for the node itself too

  // Direct child by name, or a path of names separated by '/' ("Body/Hand/Holder").
  Node* Find(std::string_view path) const;
  // Depth-first search of the whole subtree (not the node itself).
  Node* FindInDescendants(std::string_view name) const;
  // "Root/Body/Hand" from the root of this node's tree.
  std::string Path() const;

  Node* CreateChild(std::string name);
  // Takes ownership of a detached node (see Scene::Adopt for detached trees).
  Node* AddChild(std::unique_ptr<Node> child);
  // Moves this node under newParent (null: a root of its scene). Keeps the world position,
  // rotation and scale when worldPositionStays, else keeps the local values.
  void SetParent(Node* newParent, bool worldPositionStays = true);
  // Detaches this node from its parent or scene and hands back ownership.
  std::unique_ptr<Node> Detach();

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // self first, then depth-first
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;  // self first, then upwards
  Component* AddComponentPtr(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // The Component::TriggerHook bits that some component here may handle (enabled or not): none
  // means the physics module need not send that kind to this node at all.
  std::uint8_t TriggerHooksHandled() const { return triggerHooksStale_ ? RefreshTriggerHooks() : triggerHooks_; }
  // Grows whenever any node's TriggerHooksHandled may have changed (main thread only).
  static std::uint64_t TriggerHooksEpoch() { return triggerHooksEpoch_; }

  // --- transform: local ---
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::vec3& LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::quat LocalRotation() const;
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  void SetLocal(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale);

  // --- transform: world ---
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& worldPosition);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& worldRotation);
  glm::vec3 EulerAngles() const;  // world rotation as Euler degrees
  void SetEulerAngles(const glm::vec3& worldDegrees);
  glm::vec3 LossyScale() const;
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;

  // Grows whenever this node's world transform may have changed (its own or an ancestor's change):
  // colliders and renderers compare it with what they last saw.
  std::uint64_t TransformVersion() const { return transformVersion_; }

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;

  void MarkWorldDirty();
  void UpdateWorld() const;
  void RefreshHierarchyState();
  void SetSceneRecursive(Scene* scene);
  void WakeSubtree();
  void MarkSubtreeForDestroy();
  Node* FindChild(std::string_view name) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // own flag and every ancestor's

  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  glm::vec3 localPosition_{0.0f};
  glm::vec3 localEuler_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldDirty_ = true;
  std::uint64_t transformVersion_ = 1;
  std::uint8_t RefreshTriggerHooks() const;
  void MarkTriggerHooksStale() {
    triggerHooksStale_ = true;
    ++triggerHooksEpoch_;
  }
  static inline std::uint64_t triggerHooksEpoch_ = 1;
  mutable std::uint8_t triggerHooks_ = 0;
  mutable bool triggerHooksStale_ = true;  // a component came, or one said it ignores a hook
};

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  AddComponentPtr(std::move(owned));
  return raw;
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsMarkedForDestroy()) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  }
  return nullptr;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto visit = [&](const Node& n, auto& self) -> void {
    if (!includeInactive && !n.activeInHierarchy_) return;
    for (const auto& c : n.components_) {
      if (c->IsMarkedForDestroy()) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    for (const auto& child : n.children_) self(*child, self);
  };
  visit(*this, visit);
  return out;
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (T* found = n->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
