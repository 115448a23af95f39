/*
 * Implements the scene graph node: a tree whose links own the children, with activation, scene
 * membership and world transforms derived from it. Changes to the tree or to the active flag end
 * in RefreshHierarchyState, which works downward from the changed node and lets components react.
 * Transform changes end in MarkWorldDirty, which also works downward, while UpdateWorld pulls
 * fresh values from the ancestors only when someone asks. A cached world value can thus be used
 * only through the getters, and code that writes a local field directly has to mark the node dirty
 * afterwards.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

// Members are destroyed in reverse order of declaration, which would take components_ before
// children_. The explicit clears turn that round, so the node's own components still exist while
// its subtree is torn down.
Node::~Node() {
  // Children first, then own components; the hooks ran already when the node was destroyed.
  children_.clear();
  components_.clear();
}

void Node::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    LogLine() << "NODE: layer " << layer << " out of range on '" << Path() << "'";
    return;
  }
  layer_ = layer;
}

// --- activation ---

void Node::SetActive(bool active) {
  // Compares the node's own flag only. Under an inactive parent the flag still changes, but
  // activeInHierarchy_ stays false until the parent becomes active.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshHierarchyState();
}

// The parent's flag must be up to date first, which is why the walk goes from the top down. It
// doesn't stop when the flag is unchanged, so a subtree that was just attached has its components
// refreshed as well.
void Node::RefreshHierarchyState() {
  activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // Hooks may add, remove or reorder components and children: walk snapshots of handles.
  std::vector<Handle<Component>> comps;
  comps.reserve(components_.size());
  for (const auto& c : components_) comps.emplace_back(c.get());
  for (const auto& h : comps) {
    // A hook that ran earlier in this loop may have destroyed the component or taken it off this
    // node, so both are checked again before each call.
    if (Component* c = h.Get(); c != nullptr && c->node_ == this) c->RefreshState();
  }
  std::vector<Handle<Node>> kids;
  kids.reserve(children_.size());
  for (const auto& child : children_) kids.emplace_back(child.get());
  for (const auto& h : kids) {
    if (Node* child = h.Get(); child != nullptr && child->parent_ == this) child->RefreshHierarchyState();
  }
}

void Node::WakeSubtree() { RefreshHierarchyState(); }

void Node::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (const auto& child : children_) child->SetSceneRecursive(scene);
}

// --- hierarchy ---

Node* Node::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

int Node::GetSiblingIndex() const {
  // The last branch only gives the reference something to bind to; a node with neither parent nor
  // scene returns 0 before the list is read.
  const auto& siblings = parent_ != nullptr ? parent_->children_
                         : scene_ != nullptr ? scene_->roots_
                                             : children_;  // detached: no siblings
  if (parent_ == nullptr && scene_ == nullptr) return 0;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (parent_ == nullptr && scene_ == nullptr) return;
  auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  // The clamp runs after the removal, so the index is the final position. With four siblings,
  // index 10 is clamped to 3 and puts the node last; a negative index puts it first.
  const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, std::move(self));
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n;
}

// A null ancestor gives false, since the loop ends before comparing with null. SetParent relies on
// the node counting as its own child to refuse parenting a node to itself.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (n == ancestor) return true;
  }
  return false;
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

// Consumes one name per turn: "Body/Hand" looks up "Body", drops five characters, then looks up
// "Hand" and stops. Empty parts are skipped, so "Body//Hand" finds the same node and an empty path
// returns this node.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) {
      current = current->FindChild(part);
      if (current == nullptr) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(current);
}

// A match deep under the first child wins over a direct child that comes later, because each
// subtree is finished before the next sibling is tried.
Node* Node::FindInDescendants(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (Node* deeper = child->FindInDescendants(name)) return deeper;
  }
  return nullptr;
}

std::string Node::Path() const {
  std::string path = name_;
  for (const Node* n = parent_; n != nullptr; n = n->parent_) path = n->name_ + "/" + path;
  return path;
}

Node* Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

Node* Node::AddChild(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  // Scene, parent and transform state are all in place before the refresh below, because that is
  // where component hooks can run and look at them.
  raw->SetSceneRecursive(scene_);
  raw->MarkWorldDirty();
  raw->RefreshHierarchyState();
  return raw;
}

std::unique_ptr<Node> Node::Detach() {
  std::unique_ptr<Node> self;
  auto take = [&](std::vector<std::unique_ptr<Node>>& list) {
    // From the back: the nodes moved most (objects just spawned or picked up) were added last.
    auto it = std::find_if(list.rbegin(), list.rend(), [this](const auto& n) { return n.get() == this; });
    if (it != list.rend()) {
      self = std::move(*it);
      // A reverse iterator's base() points one element further on, hence the step first. For the
      // last of three nodes, next(it).base() is begin() + 2, the node itself.
      list.erase(std::next(it).base());
    }
  };
  if (parent_ != nullptr) {
    take(parent_->children_);
  } else if (scene_ != nullptr) {
    take(scene_->roots_);
  }
  // Only the parent link is cleared; scene_ keeps its value until SetSceneRecursive is called for
  // the new place.
  parent_ = nullptr;
  MarkWorldDirty();
  return self;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent != nullptr && newParent->IsChildOf(this)) {
    LogLine() << "NODE: cannot parent '" << Path() << "' under its own descendant '" << newParent->Path() << "'";
    return;
  }
  Scene* targetScene = newParent != nullptr ? newParent->scene_ : scene_;
  if (targetScene == nullptr && newParent == nullptr) return;  // detached root stays detached

  glm::vec3 worldPos{};
  glm::quat worldRot{};
  glm::vec3 worldScale{};
  // World values have to be read before Detach, which clears parent_ and makes the next read come
  // out relative to no parent.
  if (worldPositionStays) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }

  std::unique_ptr<Node> self = Detach();
  if (!self) return;  // not owned by anyone we know: nothing to move
  if (newParent != nullptr) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    targetScene->roots_.push_back(std::move(self));
  }
  SetSceneRecursive(targetScene);

  if (worldPositionStays) {
    const glm::quat parentRot = parent_ != nullptr ? parent_->Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 parentScale = parent_ != nullptr ? parent_->LossyScale() : glm::vec3(1.0f);
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPos) : worldPos;
    SetLocalRotation(glm::inverse(parentRot) * worldRot);
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5. On an axis where the
    // parent's scale is 0 no local value can restore the world scale, so it is kept undivided.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
  }
  MarkWorldDirty();
  RefreshHierarchyState();
}

// --- components ---

Component* Node::AddComponentPtr(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->node_ = this;
  components_.push_back(std::move(component));
  MarkTriggerHooksStale();
  raw->RefreshState();
  return raw;
}

// A hook bit stays set if at least one component doesn't ignore it. If one component ignores Stay
// and another ignores Enter and Stay, the result is Enter and Exit. Without components it is 0.
// The result is cached until MarkTriggerHooksStale.
std::uint8_t Node::RefreshTriggerHooks() const {
  constexpr std::uint8_t kAll = Component::kTriggerEnter | Component::kTriggerStay | Component::kTriggerExit;
  std::uint8_t hooks = 0;
  for (const auto& c : components_) hooks |= static_cast<std::uint8_t>(kAll & ~c->ignoredTriggerHooks_);
  triggerHooks_ = hooks;
  triggerHooksStale_ = false;
  return hooks;
}

// --- transform ---

glm::quat Node::EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // The rightmost factor acts first. QuatToEuler extracts in the same Y, X, Z order, and the two
  // must stay matched for angles to survive a round trip.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Node::QuatToEuler(const glm::quat& q) {
  float y = 0;
  float x = 0;
  float z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  auto wrap = [](float radians) {
    float d = glm::degrees(radians);
    d = std::fmod(d, 360.0f);
    // Brings angles into 0 to 360: -90 becomes 270. A tiny negative such as -0.0005 becomes
    // 359.9995, which the next step turns into 0.
    if (d < 0.0f) d += 360.0f;
    // Snap values that are a rounding error away from a whole turn.
    if (std::fabs(d - 360.0f) < 1e-3f || std::fabs(d) < 1e-4f) d = 0.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

void Node::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkWorldDirty();
}

void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
  // The degrees are stored as given, so 450 reads back as 450. Going through SetLocalRotation
  // instead would read back as about 90.
  localEuler_ = degrees;
  localRotation_ = EulerToQuat(degrees);
  MarkWorldDirty();
}

glm::quat Node::LocalRotation() const { return localRotation_; }

void Node::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  localEuler_ = QuatToEuler(localRotation_);
  MarkWorldDirty();
}

void Node::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkWorldDirty();
}

void Node::SetLocal(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
  localPosition_ = position;
  localEuler_ = eulerDegrees;
  localRotation_ = EulerToQuat(eulerDegrees);
  localScale_ = scale;
  MarkWorldDirty();
}

// The version must grow across the whole subtree on every change, even when the world values
// haven't been recomputed since the last one.
void Node::MarkWorldDirty() {
  ++transformVersion_;
  if (worldDirty_) {
    // Descendants of a dirty node are dirty already, but observers compare versions.
    for (const auto& child : children_) child->MarkWorldDirty();
    return;
  }
  worldDirty_ = true;
  for (const auto& child : children_) child->MarkWorldDirty();
}

void Node::UpdateWorld() const {
  if (!worldDirty_) return;
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
  local = glm::scale(local, localScale_);
  if (parent_ != nullptr) {
    world_ = parent_->LocalToWorld() * local;
    // Rotation is composed separately from the matrix, which also contains scale and so can't be
    // read as a pure rotation.
    worldRotation_ = parent_->Rotation() * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

// The reference is to the node's own cache, so its contents change when the world transform is
// next recomputed; copy it to keep an old value.
const glm::mat4& Node::LocalToWorld() const {
  UpdateWorld();
  return world_;
}

glm::mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Node::SetPosition(const glm::vec3& worldPosition) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
  MarkWorldDirty();
}

glm::quat Node::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Node::SetRotation(const glm::quat& worldRotation) {
  const glm::quat parentRot = parent_ != nullptr ? parent_->Rotation() : glm::quat(1, 0, 0, 0);
  // World rotation is parent times local, so the parent's inverse on the left leaves the local
  // part.
  SetLocalRotation(glm::inverse(parentRot) * worldRotation);
}

glm::vec3 Node::EulerAngles() const { return QuatToEuler(Rotation()); }

void Node::SetEulerAngles(const glm::vec3& worldDegrees) { SetRotation(EulerToQuat(worldDegrees)); }

// Multiplies scales axis by axis up the tree and ignores rotations, so it is only approximate when
// a rotated node sits under a non-uniformly scaled one.
glm::vec3 Node::LossyScale() const {
  return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Uses rotation alone, so position and scale have no effect and the vector keeps its length.
glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

// Only sets marks and frees nothing. Component lookups such as GetComponent skip marked components
// from then on, though the objects still exist.
void Node::MarkSubtreeForDestroy() {
  MarkForDestroy();
  for (const auto& c : components_) c->MarkForDestroy();
  for (const auto& child : children_) child->MarkSubtreeForDestroy();
}

}  // namespace engine
