#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

// Keeps its node on a bone of a skeletal figure (a held item on a hand), in LateUpdate, after the
// figure has posed for the frame. Position always (the node keeps its own z); rotation and scale
// when asked. Without a figure set, the nearest SkeletonAnimation on this node or above is used.
// A node that is a direct child of the figure's node is placed in local values; any other node
// through world values.
class BoneFollower : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("skeletonAnimation", &BoneFollower::figure_)
        .Field("bone", &BoneFollower::bone_)
        .Field("followRotation", &BoneFollower::followRotation_)
        .Field("followScale", &BoneFollower::followScale_);
  }

  SkeletonAnimation* Figure() const;
  void SetFigure(SkeletonAnimation* figure) { figure_ = figure; }
  const std::string& BoneName() const { return bone_; }
  // A name the skeleton does not have is logged once and the node stays where it is.
  void SetBone(std::string bone) { bone_ = std::move(bone); }
  bool FollowRotation() const { return followRotation_; }
  void SetFollowRotation(bool follow) { followRotation_ = follow; }
  bool FollowScale() const { return followScale_; }
  void SetFollowScale(bool follow) { followScale_ = follow; }

  // Moves the node now (LateUpdate does it every frame).
  void Follow();

 protected:
  void LateUpdate() override { Follow(); }

 private:
  Handle<SkeletonAnimation> figure_;
  std::string bone_;
  bool followRotation_ = false;
  bool followScale_ = false;
  std::string reported_;
};

}  // namespace engine
