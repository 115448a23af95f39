/*
 * Holds the live pose of a skeleton: local bone values, the world matrices derived from them, and
 * what each slot shows. Bones and slots are built in the order of the shared data, so an index
 * found there also serves here. Setters change local values or slots only; UpdateWorldTransform
 * then has to run before world positions reflect a changed bone. Attachment names are resolved
 * through the active skin first and the default skin second.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
}  // namespace

Bone::Bone(const BoneData& data) : data_(&data) { SetToSetupPose(); }

void Bone::SetToSetupPose() {
  x_ = data_->x;
  y_ = data_->y;
  rotation_ = data_->rotation;
  scaleX_ = data_->scaleX;
  scaleY_ = data_->scaleY;
}

// Angle of the bone's x axis, the matrix column (a, c). It comes back within half a turn either
// way, so a local rotation of 450 on an unscaled root reads as 90.
float Bone::WorldRotation() const { return std::atan2(c_, a_) * kDegrees; }

float Bone::WorldScaleX() const { return std::sqrt(a_ * a_ + c_ * c_); }

// A mirrored bone has a negative determinant, and the sign is reported on y since the x scale is a
// plain length. An unrotated root scaled (-1, 1) therefore reads as scale (1, -1) with a half turn
// of rotation.
float Bone::WorldScaleY() const {
  const float length = std::sqrt(b_ * b_ + d_ * d_);
  return a_ * d_ - b_ * c_ < 0.0f ? -length : length;
}

glm::vec2 Bone::WorldToLocal(glm::vec2 world) const {
  const float det = a_ * d_ - b_ * c_;
  // A bone scaled to zero on an axis has no inverse, so every point maps to its origin.
  if (det == 0.0f) return {0.0f, 0.0f};
  const float dx = world.x - worldX_;
  const float dy = world.y - worldY_;
  return {(d_ * dx - b_ * dy) / det, (a_ * dy - c_ * dx) / det};
}

Slot::Slot(const SlotData& data) : data_(&data), color_(data.color) {}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(data ? std::move(data) : SkeletonData::Empty()) {
  bones_.reserve(data_->Bones().size());
  for (const BoneData& bone : data_->Bones()) bones_.emplace_back(bone);
  slots_.reserve(data_->Slots().size());
  for (const SlotData& slot : data_->Slots()) slots_.emplace_back(slot);
  // The slot constructor sets only the colour; this adds the attachments and the draw order. No
  // skin is active yet, so names resolve through the default skin.
  SetSlotsToSetupPose();
  UpdateWorldTransform();
}

// A list of any other length, the empty one included, restores the data's order: three slots give
// 0, 1, 2.
void Skeleton::SetDrawOrder(const std::vector<std::int32_t>& order) {
  if (order.size() == slots_.size()) {
    drawOrder_ = order;
    return;
  }
  drawOrder_.resize(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) drawOrder_[i] = static_cast<std::int32_t>(i);
}

Bone* Skeleton::FindBone(std::string_view name) {
  const std::int32_t index = data_->FindBoneIndex(name);
  return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
  const std::int32_t index = data_->FindBoneIndex(name);
  return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const std::int32_t index = data_->FindSlotIndex(name);
  return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
  const std::int32_t index = data_->FindSlotIndex(name);
  return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

void Skeleton::SetSlotColor(std::int32_t slotIndex, const Color& color) {
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) {
    LogLine() << "SKELETON: " << data_->Name() << ": no slot with index " << slotIndex;
    return;
  }
  slots_[static_cast<std::size_t>(slotIndex)].SetColor(color);
}

void Skeleton::SetSlotColor(std::string_view slotName, const Color& color) {
  Slot* slot = FindSlot(slotName);
  if (slot == nullptr) {
    LogLine() << "SKELETON: " << data_->Name() << ": no slot '" << slotName << "'";
    return;
  }
  slot->SetColor(color);
}

void Skeleton::SetSkin(std::shared_ptr<const Skin> skin) {
  if (skin == skin_) return;
  // A null skin changes only later lookups; slots keep showing what they have.
  if (skin) {
    if (skin_) {
      for (const Skin::Entry& entry : skin_->Entries()) {
        if (entry.slotIndex < 0 || static_cast<std::size_t>(entry.slotIndex) >= slots_.size()) continue;
        Slot& slot = slots_[static_cast<std::size_t>(entry.slotIndex)];
        // Compared by pointer, so a slot that has since been emptied or given another attachment
        // is not overwritten by the change of skin.
        if (slot.Attachment() != entry.attachment.get()) continue;
        // Without a counterpart in the new skin, the old attachment stays on the slot.
        if (const auto* replacement = skin->Find(entry.slotIndex, entry.name)) slot.SetAttachment(*replacement);
      }
    } else {
      // With no earlier skin to compare against, slots are matched by their setup attachment name,
      // and a match replaces whatever the slot shows now.
      for (Slot& slot : slots_) {
        const std::string& name = slot.Data().attachmentName;
        if (name.empty()) continue;
        if (const auto* found = skin->Find(slot.Index(), name)) slot.SetAttachment(*found);
      }
    }
  }
  skin_ = std::move(skin);
}

bool Skeleton::SetSkin(std::string_view name) {
  auto skin = data_->FindSkin(name);
  if (!skin) {
    LogLine() << "SKELETON: " << data_->Name() << ": no skin '" << name << "'";
    return false;
  }
  SetSkin(std::move(skin));
  return true;
}

// Null means neither skin has the name for this slot.
const std::shared_ptr<const RegionAttachment>* Skeleton::FindAttachment(std::int32_t slotIndex, std::string_view name) const {
  if (skin_) {
    if (const auto* found = skin_->Find(slotIndex, name)) return found;
  }
  if (const Skin* fallback = data_->DefaultSkin()) return fallback->Find(slotIndex, name);
  return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (slot == nullptr) {
    LogLine() << "SKELETON: " << data_->Name() << ": no slot '" << slotName << "'";
    return false;
  }
  // An empty name is a request to hide the slot and counts as success, whereas an unknown name
  // fails and leaves the slot as it was.
  if (attachmentName.empty()) {
    slot->SetAttachment(nullptr);
    return true;
  }
  const auto* found = FindAttachment(slot->Index(), attachmentName);
  if (found == nullptr) {
    LogLine() << "SKELETON: " << data_->Name() << ": slot '" << slotName << "' has no attachment '" << attachmentName << "'";
    return false;
  }
  slot->SetAttachment(*found);
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  SetDrawOrder({});
  for (Slot& slot : slots_) {
    slot.SetColor(slot.Data().color);
    const std::string& name = slot.Data().attachmentName;
    // A setup name found in neither skin leaves the slot empty, without a log line.
    const auto* found = name.empty() ? nullptr : FindAttachment(slot.Index(), name);
    slot.SetAttachment(found == nullptr ? nullptr : *found);
  }
}

// One forward pass, which relies on parents standing before their children in the data; otherwise
// a child would use its parent's previous matrix. With an unscaled skeleton at the origin, a root
// at x 10 turned 90 degrees puts a child with local x 5 at (10, 5).
void Skeleton::UpdateWorldTransform() {
  for (Bone& bone : bones_) {
    const float radians = bone.rotation_ * kRadians;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    const float la = cosR * bone.scaleX_;
    const float lb = -sinR * bone.scaleY_;
    const float lc = sinR * bone.scaleX_;
    const float ld = cosR * bone.scaleY_;
    // A root bone takes the skeleton's own scale and position as its parent. The scale applies to
    // its offset too: scale 2 and position 3 put a root with x 1 at 5.
    float pa = scaleX_, pb = 0.0f, pc = 0.0f, pd = scaleY_, px = x_, py = y_;
    if (bone.data_->parent >= 0) {
      const Bone& parent = bones_[static_cast<std::size_t>(bone.data_->parent)];
      pa = parent.a_;
      pb = parent.b_;
      pc = parent.c_;
      pd = parent.d_;
      px = parent.worldX_;
      py = parent.worldY_;
    }
    bone.a_ = pa * la + pb * lc;
    bone.b_ = pa * lb + pb * ld;
    bone.c_ = pc * la + pd * lc;
    bone.d_ = pc * lb + pd * ld;
    bone.worldX_ = pa * bone.x_ + pb * bone.y_ + px;
    bone.worldY_ = pc * bone.x_ + pd * bone.y_ + py;
  }
}

}  // namespace engine
