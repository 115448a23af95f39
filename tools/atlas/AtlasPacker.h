#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "tools/atlas/Image.h"

namespace atlas {

struct PackOptions {
  int maxPageSize = 2048;  // pages are at most this wide and high
  int extrude = 2;         // edge pixels repeated around each sprite, so bilinear sampling never bleeds
  int spacing = 2;         // clear pixels between the extruded borders of neighbours
};

// Where one sprite went: its page and the top-left of its own pixels (inside the extruded border).
struct Placement {
  int page = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct PackedAtlas {
  std::vector<Placement> placements;  // one per input, in input order
  std::vector<Image> pages;
};

// Packs sprites onto as few pages as it can; each page is cropped to the smallest power-of-two
// size that holds what it got. Fails, naming the sprite, when one cannot fit an empty page.
engine::Result<PackedAtlas> PackSprites(const std::vector<const Image*>& sprites, const std::vector<std::string>& names,
                                        const PackOptions& options);

// Copies a sprite onto a page at (x, y) and repeats its edge pixels `extrude` pixels outwards.
void BlitExtruded(Image& page, const Image& sprite, int x, int y, int extrude);

}  // namespace atlas
