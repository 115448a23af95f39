/*
 * Copies a bone's pose onto the follower's node each time it is asked to follow. The figure is
 * looked up afresh on every call, and without a figure, its data or a bone name the node is left
 * untouched.
 */
#include "engine/skeleton/BoneFollower.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

SkeletonAnimation* BoneFollower::Figure() const {
  if (SkeletonAnimation* set = figure_.Get()) return set;
  return node().GetComponentInParent<SkeletonAnimation>();
}

void BoneFollower::Follow() {
  SkeletonAnimation* figure = Figure();
  if (figure == nullptr || bone_.empty() || !figure->HasData()) return;
  // Must come before the bone is read, because its getters work from stored world values.
  figure->EnsureWorldTransform();
  const Skeleton& skeleton = figure->Skeleton();
  const Bone* bone = skeleton.FindBone(bone_);
  if (bone == nullptr) {
    // Remembers the last missing name, so a different bad name is logged again.
    if (reported_ != bone_) {
      reported_ = bone_;
      LogLine() << "SKELETON: " << skeleton.Data().Name() << ": bone follower '" << node().Name() << "' names no bone '"
                << bone_ << "'";
    }
    return;
  }
  Node& self = node();
  Node& figureNode = figure->node();
  const glm::vec2 position = bone->WorldPosition();
  const float rotation = bone->WorldRotation();
  // Bone values are relative to the figure's node, so a direct child can take them as local values
  // unchanged.
  if (self.Parent() == &figureNode) {
    self.SetLocalPosition({position.x, position.y, self.LocalPosition().z});
    if (followRotation_) self.SetLocalEulerAngles({0.0f, 0.0f, rotation});
  } else {
    const glm::vec3 world = figureNode.TransformPoint({position.x, position.y, 0.0f});
    self.SetPosition({world.x, world.y, self.Position().z});
    if (followRotation_) self.SetRotation(figureNode.Rotation() * Node::EulerToQuat({0.0f, 0.0f, rotation}));
  }
  if (followScale_) {
    self.SetLocalScale({bone->WorldScaleX(), bone->WorldScaleY(), self.LocalScale().z});
  }
}

}  // namespace engine
