#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// A bone of one figure: its local pose (set by animations or code) and its world transform,
// computed by Skeleton::UpdateWorldTransform. "World" is the skeleton's own space: the figure's
// node transform maps it into the scene.
class Bone {
 public:
  explicit Bone(const BoneData& data);

  const BoneData& Data() const { return *data_; }
  std::int32_t ParentIndex() const { return data_->parent; }

  float X() const { return x_; }
  float Y() const { return y_; }
  float Rotation() const { return rotation_; }
  float ScaleX() const { return scaleX_; }
  float ScaleY() const { return scaleY_; }
  void SetX(float x) { x_ = x; }
  void SetY(float y) { y_ = y; }
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  void SetRotation(float degrees) { rotation_ = degrees; }
  void SetScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  void SetToSetupPose();

  // World transform: the 2x2 matrix [a b; c d] and the origin.
  float A() const { return a_; }
  float B() const { return b_; }
  float C() const { return c_; }
  float D() const { return d_; }
  float WorldX() const { return worldX_; }
  float WorldY() const { return worldY_; }
  glm::vec2 WorldPosition() const { return {worldX_, worldY_}; }
  // Direction of the bone's x axis, degrees anticlockwise.
  float WorldRotation() const;
  // Length of the bone's axes in the world. WorldScaleY is negative when the figure is mirrored,
  // so that rotation, scale and the mirror together give back the world matrix.
  float WorldScaleX() const;
  float WorldScaleY() const;
  glm::vec2 LocalToWorld(glm::vec2 local) const { return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_}; }
  glm::vec2 WorldToLocal(glm::vec2 world) const;

 private:
  friend class Skeleton;

  const BoneData* data_;
  float x_ = 0.0f, y_ = 0.0f, rotation_ = 0.0f, scaleX_ = 1.0f, scaleY_ = 1.0f;
  float a_ = 1.0f, b_ = 0.0f, c_ = 0.0f, d_ = 1.0f, worldX_ = 0.0f, worldY_ = 0.0f;
};

// A slot of one figure: the attachment it shows and its colour (RGBA, settable: a glass's water,
// a tinted hair part).
class Slot {
 public:
  explicit Slot(const SlotData& data);

  const SlotData& Data() const { return *data_; }
  const std::string& Name() const { return data_->name; }
  std::int32_t Index() const { return data_->index; }
  std::int32_t BoneIndex() const { return data_->bone; }

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  const RegionAttachment* Attachment() const { return attachment_.get(); }
  const std::shared_ptr<const RegionAttachment>& SharedAttachment() const { return attachment_; }
  void SetAttachment(std::shared_ptr<const RegionAttachment> attachment) { attachment_ = std::move(attachment); }

 private:
  const SlotData* data_;
  Color color_;
  std::shared_ptr<const RegionAttachment> attachment_;
};

// One figure made from shared skeleton data: the bones' pose, the slots, the draw order, the
// worn skin, and the figure's own position, scale and tint. Cheap to make; copyable and movable.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data = SkeletonData::Empty());

  const SkeletonData& Data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& SharedData() const { return data_; }

  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }
  // Slot indices from back to front.
  const std::vector<std::int32_t>& DrawOrder() const { return drawOrder_; }
  void SetDrawOrder(const std::vector<std::int32_t>& order);  // empty: the setup order

  Bone* FindBone(std::string_view name);
  const Bone* FindBone(std::string_view name) const;
  Slot* FindSlot(std::string_view name);
  const Slot* FindSlot(std::string_view name) const;
  std::int32_t FindSlotIndex(std::string_view name) const { return data_->FindSlotIndex(name); }
  Bone* RootBone() { return bones_.empty() ? nullptr : &bones_.front(); }

  // Slot colours by index or name; an index or name that does not exist is logged and ignored.
  void SetSlotColor(std::int32_t slotIndex, const Color& color);
  void SetSlotColor(std::string_view slotName, const Color& color);

  // --- skins ---
  // Attachments of the new skin take the place of the old skin's where those were attached;
  // without an old skin, the setup attachments of the new skin appear. Null removes the skin
  // (attachments then come from the default skin only).
  void SetSkin(std::shared_ptr<const Skin> skin);
  void SetSkin(std::nullptr_t) { SetSkin(std::shared_ptr<const Skin>()); }
  // A skin of the data by name; false (logged) when there is none and the skin is kept.
  bool SetSkin(std::string_view name);
  const Skin* GetSkin() const { return skin_.get(); }
  const std::shared_ptr<const Skin>& SharedSkin() const { return skin_; }

  // The attachment shown for a name in a slot: from the worn skin, else the default skin.
  const std::shared_ptr<const RegionAttachment>* FindAttachment(std::int32_t slotIndex, std::string_view name) const;
  // Shows the named attachment in a slot ("" hides it). False (logged) for an unknown slot or an
  // attachment neither skin has; the slot is then left as it was.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

  // --- the figure as a whole ---
  float X() const { return x_; }
  float Y() const { return y_; }
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  // A figure faces the other way with a negative x scale.
  float ScaleX() const { return scaleX_; }
  float ScaleY() const { return scaleY_; }
  void SetScaleX(float sx) { scaleX_ = sx; }
  void SetScaleY(float sy) { scaleY_ = sy; }
  void SetScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  // Multiplies every slot's colour when drawn.
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

  // --- setup pose ---
  void SetToSetupPose();
  void SetBonesToSetupPose();
  // Colours, setup attachments (through the worn skin) and the setup draw order.
  void SetSlotsToSetupPose();
  void UpdateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<std::int32_t> drawOrder_;
  std::shared_ptr<const Skin> skin_;
  float x_ = 0.0f, y_ = 0.0f, scaleX_ = 1.0f, scaleY_ = 1.0f;
  Color color_;
};

}  // namespace engine
