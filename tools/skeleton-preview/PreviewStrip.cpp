/*
 * Renders an animation as a row of square cells, one per sampled time. The same times are walked
 * twice: the first pass poses the skeleton only to find the extent of the whole motion, and the
 * second poses it again and draws. A single scale and centre from the first pass serve all cells,
 * so movement between frames stays visible. One skeleton and one geometry buffer are reused
 * throughout, so each frame must be posed, then built, then read.
 */
#include "tools/skeleton-preview/PreviewStrip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include <stb_image.h>

#include "engine/core/Format.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGeometry.h"

namespace preview {
namespace {

// Owns pixels allocated by stb_image, which is why the deleter is stbi_image_free. Null pixels in
// the cache mean that the file could not be loaded.
struct LoadedImage {
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint8_t, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

// A steady, light colour per sprite name, so that parts tell apart without art.
glm::vec4 BoxColour(const std::string& sprite) {
  // A whole degree from 0 to 359. std::hash promises equal results only within one run of the
  // program, so colours may differ between builds or libraries.
  const float hue = static_cast<float>(std::hash<std::string>{}(sprite) % 360u);
  const float h = hue / 60.0f;
  // The channel that ramps between its two neighbours. Hue 90 gives h = 1.5 and x = 0.5, so case 1
  // yields (0.5, 1, 0), and the final mapping gives (0.625, 0.9, 0.35).
  const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
  glm::vec3 rgb;
  switch (static_cast<int>(h)) {
    case 0: rgb = {1, x, 0}; break;
    case 1: rgb = {x, 1, 0}; break;
    case 2: rgb = {0, 1, x}; break;
    case 3: rgb = {0, x, 1}; break;
    case 4: rgb = {x, 0, 1}; break;
    default: rgb = {1, 0, x}; break;
  }
  return glm::vec4(0.35f + 0.55f * rgb, 1.0f);
}

// Spreads the frames over the duration. A loop leaves out the end time, which would repeat the
// start: 4 frames over 2 seconds fall at 0, 0.5, 1 and 1.5. Without looping the last frame lands
// on the end: 0, 0.67, 1.33 and 2. A count below 1 is treated as 1, so the result is never empty.
std::vector<float> FrameTimes(float duration, const StripOptions& options) {
  std::vector<float> times;
  const int n = std::max(1, options.frames);
  for (int i = 0; i < n; ++i) {
    const float span = options.loop ? static_cast<float>(n) : static_cast<float>(std::max(1, n - 1));
    times.push_back(n == 1 ? 0.0f : duration * static_cast<float>(i) / span);
  }
  return times;
}

// Goes back to the setup pose first, so that nothing carries over from the frame posed before.
// World transforms come last because they depend on what the animation has just set.
void Pose(engine::Skeleton& skeleton, const engine::Animation& animation, float time, bool loop) {
  skeleton.SetBonesToSetupPose();
  skeleton.SetSlotsToSetupPose();
  animation.Apply(skeleton, time, loop);
  skeleton.UpdateWorldTransform();
}

}  // namespace

// The data pointer must not be null. An unknown animation or skin name is reported before anything
// is drawn, and the animation error lists the names that would work.
engine::Result<Canvas> RenderStrip(const std::shared_ptr<const engine::SkeletonData>& data, const StripOptions& options) {
  const engine::Animation* animation = data->FindAnimation(options.animation);
  if (animation == nullptr) {
    std::string known;
    for (const auto& a : data->Animations()) known += (known.empty() ? "" : ", ") + a.Name();
    return engine::Error{engine::Concat("no animation '", options.animation, "' (the skeleton has: ", known, ")")};
  }
  engine::Skeleton skeleton(data);
  if (!options.skin.empty()) {
    auto skin = data->FindSkin(options.skin);
    if (!skin) return engine::Error{engine::Concat("no skin '", options.skin, "'")};
    skeleton.SetSkin(skin);
  }
  const std::vector<float> times = FrameTimes(animation->Duration(), options);

  // One frame for every cell: the extent of every pose, parts and bones.
  glm::vec2 low(std::numeric_limits<float>::max());
  // The limits start inverted so that the first point replaces both. lowest() is needed here, as
  // min() for a float is the smallest positive value.
  glm::vec2 high(std::numeric_limits<float>::lowest());
  engine::SkeletonGeometry geometry;
  for (float t : times) {
    Pose(skeleton, *animation, t, options.loop);
    geometry.Build(skeleton, glm::mat4(1.0f));
    for (const auto& quad : geometry.Quads()) {
      for (const glm::vec3& c : quad.corners) {
        low = glm::min(low, glm::vec2(c));
        high = glm::max(high, glm::vec2(c));
      }
    }
    // Bones count towards the extent even when they are not drawn, so switching them on or off
    // does not change the scale.
    for (const engine::Bone& bone : skeleton.Bones()) {
      const glm::vec2 tip = bone.LocalToWorld({bone.Data().length, 0.0f});
      low = glm::min(low, glm::min(bone.WorldPosition(), tip));
      high = glm::max(high, glm::max(bone.WorldPosition(), tip));
    }
  }
  // Still inverted means there were neither parts nor bones; a single point at the origin keeps
  // the centre finite.
  if (low.x > high.x) low = high = glm::vec2(0.0f);
  const float size = static_cast<float>(options.size);
  const float margin = size * 0.08f;
  const glm::vec2 extent = glm::max(high - low, glm::vec2(1e-3f));
  // The tighter direction wins, which keeps proportions. The 6 pixels taken from the height leave
  // room for the progress bar. With size 200 the margin is 16, so an extent of 2 x 3 gives min(168
  // / 2, 162 / 3) = 54 pixels per unit.
  const float scale = std::min((size - 2.0f * margin) / extent.x, (size - 2.0f * margin - 6.0f) / extent.y);
  const glm::vec2 centre = (low + high) * 0.5f;

  std::map<std::string, LoadedImage> images;
  auto imageFor = [&](const std::string& sprite) -> const LoadedImage* {
    if (options.images.empty()) return nullptr;
    // The entry is made before loading, so a missing file is tried once and then remembered as
    // null. Map entries do not move, so pointers handed out earlier stay valid as more images
    // arrive.
    auto [it, added] = images.try_emplace(sprite);
    if (added) {
      const std::filesystem::path file = options.images / (sprite + ".png");
      int channels = 0;
      // Asking for 4 channels makes stb expand any format to the RGBA layout that TextureQuad
      // reads; the file's own channel count is not used.
      it->second.pixels.reset(stbi_load(file.string().c_str(), &it->second.width, &it->second.height, &channels, 4));
    }
    return it->second.pixels ? &it->second : nullptr;
  };

  Canvas canvas(options.size * static_cast<int>(times.size()), options.size);
  canvas.Fill({0.93f, 0.93f, 0.91f, 1.0f});
  for (std::size_t frame = 0; frame < times.size(); ++frame) {
    const float cellX = static_cast<float>(frame) * size;
    auto toPixels = [&](glm::vec2 world) {
      const glm::vec2 p = (world - centre) * scale;
      // Flips y, since world y points up and canvas rows run down. The 3 pixels are half of the
      // height kept for the bar: in the second cell of size 200, the centre of the extent lands at
      // (300, 97).
      return glm::vec2(cellX + size * 0.5f + p.x, size * 0.5f - 3.0f - p.y);
    };
    if (frame > 0) Line(canvas, {cellX, 0.0f}, {cellX, size}, 1.0f, {0.7f, 0.7f, 0.68f, 1.0f});
    // Posed afresh because the measuring pass left the skeleton at its last sampled time.
    Pose(skeleton, *animation, times[frame], options.loop);
    geometry.Build(skeleton, glm::mat4(1.0f));
    for (const auto& quad : geometry.Quads()) {
      std::array<glm::vec2, 4> corners;
      for (std::size_t i = 0; i < 4; ++i) corners[i] = toPixels(glm::vec2(quad.corners[i]));
      const glm::vec4 tint(quad.color.r, quad.color.g, quad.color.b, quad.color.a);
      if (const LoadedImage* image = imageFor(quad.attachment->Sprite())) {
        TextureQuad(canvas, corners, Texture{image->width, image->height, image->pixels.get(), 0, 0, image->width, image->height}, tint);
      } else {
        // Without an image the part becomes a tinted box, slightly see-through so that overlapping
        // parts show, with a darker edge in the same hue.
        const glm::vec4 colour = BoxColour(quad.attachment->Sprite()) * tint;
        FillQuad(canvas, corners, {colour.r, colour.g, colour.b, 0.8f * colour.a});
        OutlineQuad(canvas, corners, {colour.r * 0.45f, colour.g * 0.45f, colour.b * 0.45f, colour.a});
      }
    }
    // Drawn after the parts so that they stay on top; the dot marks the end where the bone starts.
    if (options.bones) {
      for (const engine::Bone& bone : skeleton.Bones()) {
        const glm::vec2 from = toPixels(bone.WorldPosition());
        const glm::vec2 to = toPixels(bone.LocalToWorld({bone.Data().length, 0.0f}));
        Line(canvas, from, to, 2.0f, {0.15f, 0.15f, 0.2f, 0.85f});
        Dot(canvas, from, 2.5f, {0.8f, 0.1f, 0.1f, 1.0f});
      }
    }
    // How far into the animation this frame is.
    const float progress = animation->Duration() > 0.0f ? times[frame] / animation->Duration() : 0.0f;
    const float barY = size - 4.0f;
    Line(canvas, {cellX + 4.0f, barY}, {cellX + size - 4.0f, barY}, 3.0f, {0.8f, 0.8f, 0.78f, 1.0f});
    // The filled part of the bar. At progress 0 its ends coincide and Line draws a small dot
    // instead. A loop of 4 frames stops at 0.75, as its end time is not sampled.
    Line(canvas, {cellX + 4.0f, barY}, {cellX + 4.0f + (size - 8.0f) * progress, barY}, 3.0f, {0.3f, 0.4f, 0.7f, 1.0f});
  }
  return canvas;
}

}  // namespace preview
