#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/skeleton/SkeletonData.h"
#include "tools/skeleton-preview/PreviewRaster.h"

namespace preview {

struct StripOptions {
  std::string animation;
  std::string skin;          // "" keeps the default skin
  int frames = 8;
  int size = 256;            // each frame is size x size pixels
  bool loop = false;         // frames over one loop (the last frame is not the first again)
  std::filesystem::path images;  // sprite "a/b" is images/a/b.png; "" or a missing file: a coloured box
  bool bones = true;         // draw the bones over the figure
};

// Poses the animation at evenly spaced times and draws each pose into its cell, all cells framed
// alike so that motion reads across the strip. A bar under each cell shows how far in it is.
engine::Result<Canvas> RenderStrip(const std::shared_ptr<const engine::SkeletonData>& data, const StripOptions& options);

}  // namespace preview
