/*
 * Turns a posed skeleton into coloured world quads, then into draw items for the renderer. Build
 * replaces the quads of the last call, walking the slots in draw order; AppendDrawItems resolves
 * each quad's sprite and adds to `out` without clearing it. Quads point at the skeleton's
 * attachments, so build again after the pose changes.
 */
#include "engine/skeleton/SkeletonGeometry.h"

#include "engine/render/Sprites.h"

namespace engine {

void SkeletonGeometry::Build(const Skeleton& skeleton, const glm::mat4& localToWorld) {
  quads_.clear();
  const Color& tint = skeleton.GetColor();
  const auto& slots = skeleton.Slots();
  const auto& bones = skeleton.Bones();
  for (std::int32_t index : skeleton.DrawOrder()) {
    const Slot& slot = slots[static_cast<std::size_t>(index)];
    const RegionAttachment* attachment = slot.Attachment();
    if (attachment == nullptr) continue;
    const Color& own = slot.GetColor();
    const Color& art = attachment->GetColor();
    const Color color{tint.r * own.r * art.r, tint.g * own.g * art.g, tint.b * own.b * art.b, tint.a * own.a * art.a};
    // One zero alpha among the three is enough: 1 x 0 x 0.8 drops the slot.
    if (color.a <= 0.0f) continue;
    const Bone& bone = bones[static_cast<std::size_t>(slot.BoneIndex())];
    SkeletonQuad quad;
    quad.slotIndex = index;
    quad.attachment = attachment;
    quad.color = color;
    for (std::size_t i = 0; i < 4; ++i) {
      // The bone takes the corner into skeleton space at z 0, then localToWorld takes it into the
      // scene.
      const glm::vec2 local = bone.LocalToWorld(attachment->Corners()[i]);
      quad.corners[i] = glm::vec3(localToWorld * glm::vec4(local, 0.0f, 1.0f));
    }
    quads_.push_back(quad);
  }
}

void SkeletonGeometry::AppendDrawItems(Sprites& sprites, SpriteMaskInteraction maskInteraction, bool lit,
                                       std::vector<DrawItem>& out) const {
  for (const SkeletonQuad& quad : quads_) {
    const Sprite* sprite = sprites.Find(quad.attachment->Sprite());
    if (sprite == nullptr) continue;
    DrawItem item;
    item.texture = sprite->texture.get();
    item.corners = quad.corners;
    item.uvs = sprite->Uvs();
    item.region = {sprite->x, sprite->y, sprite->width, sprite->height};
    item.color = quad.color;
    item.maskInteraction = maskInteraction;
    item.lit = lit;
    out.push_back(item);
  }
}

}  // namespace engine
