/*
 * Distributes sprites over pages with stb_rect_pack and draws each with its edge pixels repeated
 * around it. Each round offers the sprites still waiting to one empty page of the maximum size,
 * records where they landed and carries the rest over to the next round. A page's image is
 * allocated only once its used extent is known, and then the sprites are copied in.
 */
#include "tools/atlas/AtlasPacker.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cstring>

namespace atlas {
namespace {

// Gives 64 for 64 and 128 for 65; anything up to 1 gives 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

void BlitExtruded(Image& page, const Image& sprite, int x, int y, int extrude) {
  for (int dy = -extrude; dy < sprite.height + extrude; ++dy) {
    const int py = y + dy;
    if (py < 0 || py >= page.height) continue;
    // Clamping maps the border onto the nearest edge pixel: with height 10 and extrude 2, dy runs
    // from -2 to 11, where -2 reads row 0 and 11 reads row 9. The sprite must be at least 1 x 1,
    // or the clamp range is inverted.
    const int sy = std::clamp(dy, 0, sprite.height - 1);
    for (int dx = -extrude; dx < sprite.width + extrude; ++dx) {
      const int px = x + dx;
      if (px < 0 || px >= page.width) continue;
      const int sx = std::clamp(dx, 0, sprite.width - 1);
      std::memcpy(page.At(px, py), sprite.At(sx, sy), 4);
    }
  }
}

engine::Result<PackedAtlas> PackSprites(const std::vector<const Image*>& sprites, const std::vector<std::string>& names,
                                        const PackOptions& options) {
  // With extrude 2 and spacing 2 this is 6, so a 60 px wide sprite reserves 66 px.
  const int border = 2 * options.extrude + options.spacing;
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Image& s = *sprites[i];
    if (s.width + border > options.maxPageSize || s.height + border > options.maxPageSize) {
      return engine::Error{"ATLAS: " + names[i] + ": " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                           " px is bigger than a page (" + std::to_string(options.maxPageSize) + " px with " +
                           std::to_string(border) + " px of border)"};
    }
  }

  PackedAtlas out;
  out.placements.resize(sprites.size());
  std::vector<int> remaining(sprites.size());
  for (std::size_t i = 0; i < sprites.size(); ++i) remaining[i] = static_cast<int>(i);

  std::vector<stbrp_node> nodes(static_cast<std::size_t>(options.maxPageSize));
  while (!remaining.empty()) {
    stbrp_context context;
    stbrp_init_target(&context, options.maxPageSize, options.maxPageSize, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(remaining.size());
    for (std::size_t r = 0; r < remaining.size(); ++r) {
      const Image& s = *sprites[static_cast<std::size_t>(remaining[r])];
      // The id carries the input index through the packer, so results are matched by id and not by
      // position.
      rects[r].id = remaining[r];
      // The spacing sits on the right and bottom; the page edge gives the first row and column theirs.
      rects[r].w = s.width + border;
      rects[r].h = s.height + border;
      rects[r].x = rects[r].y = 0;
      rects[r].was_packed = 0;
    }
    stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));

    const int page = static_cast<int>(out.pages.size());
    int usedW = 0;
    int usedH = 0;
    std::vector<int> next;
    for (const stbrp_rect& r : rects) {
      if (!r.was_packed) {
        next.push_back(r.id);
        continue;
      }
      const Image& s = *sprites[static_cast<std::size_t>(r.id)];
      Placement& p = out.placements[static_cast<std::size_t>(r.id)];
      p.page = page;
      p.x = r.x + options.extrude;
      p.y = r.y + options.extrude;
      p.w = s.width;
      p.h = s.height;
      // The trailing spacing is left out of the extent. A lone 60 px sprite with extrude 2 uses 64
      // px and gets a 64 px page; counting the spacing would make it 66 and double the page to
      // 128.
      usedW = std::max(usedW, r.x + s.width + 2 * options.extrude);
      usedH = std::max(usedH, r.y + s.height + 2 * options.extrude);
    }
    // Without this exit a round that places nothing would repeat forever.
    if (next.size() == remaining.size()) {
      return engine::Error{"ATLAS: " + names[static_cast<std::size_t>(remaining.front())] + ": does not fit an empty page"};
    }
    // Keep the packer's order out of the result: the pages come out the same for the same input.
    std::sort(next.begin(), next.end());
    remaining = std::move(next);

    // The cap matters when maxPageSize is not a power of two: an extent of 600 rounds up to 1024
    // but is cut to a maximum of 1000, which still holds it.
    Image pageImage(std::min(NextPowerOfTwo(usedW), options.maxPageSize), std::min(NextPowerOfTwo(usedH), options.maxPageSize));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      const Placement& p = out.placements[i];
      // Sprites not yet placed still carry the default page 0, so on the first page only their
      // zero width tells them apart.
      if (p.page != page || p.w == 0) continue;
      BlitExtruded(pageImage, *sprites[i], p.x, p.y, options.extrude);
    }
    out.pages.push_back(std::move(pageImage));
  }
  return out;
}

}  // namespace atlas
