/*
 * Packs the sprites of a skin into one page in three steps: collect each distinct sprite once, try
 * page sizes in a fixed order until the shelf packer fits them, then copy the pixels and build a
 * skin with the new sprite names. Errors return before any output is built. The repacked skin
 * refers to its sprites by key, so AddRepackedSprites has to register those keys before it can
 * draw.
 */
#include "engine/skeleton/SkinRepacker.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/core/Format.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct Item {
  std::string source;
  SpritePixelSource::View view;
  int x = 0;
  int y = 0;
};

// Shelves, tallest first: each region keeps `padding` free pixels to every neighbour and edge.
bool PackShelves(std::vector<Item*>& items, int width, int height, int padding) {
  int x = padding;
  int y = padding;
  int shelf = 0;
  for (Item* item : items) {
    const int w = item->view.width;
    const int h = item->view.height;
    // A region too wide for an empty shelf has to be refused here, because the width is not
    // checked again after the wrap below.
    if (w + 2 * padding > width) return false;
    // At width 64 with padding 2, a 30 pixel region sits at x 2 and moves x to 34; a second one
    // would need 66, so it opens a new shelf.
    if (x + w + padding > width) {
      y += shelf + padding;
      x = padding;
      shelf = 0;
    }
    if (y + h + padding > height) return false;
    item->x = x;
    item->y = y;
    x += w + padding;
    // Sorted input makes the first region of a shelf its tallest; the maximum keeps shelves from
    // overlapping in any order.
    shelf = std::max(shelf, h);
  }
  return true;
}

}  // namespace

std::optional<SpritePixelSource::View> SpritesPixelSource::Find(std::string_view sprite) const {
  const Sprite* found = sprites_.TryFind(sprite);
  if (found == nullptr || !found->texture) return std::nullopt;
  // The view borrows the texture's image without owning it, so it is for use while the texture
  // lives.
  return View{&found->texture->Pixels(), found->x, found->y, found->width, found->height};
}

Result<RepackedSkin> RepackSkin(const Skin& skin, const SpritePixelSource& pixels, const RepackOptions& options) {
  const std::string where = Concat("SKELETON: skin '", skin.Name(), "'");
  std::map<std::string, Item, std::less<>> bySprite;
  for (const Skin::Entry& entry : skin.Entries()) {
    // Entries are never null here, since SetAttachment ignores null attachments.
    const std::string& sprite = entry.attachment->Sprite();
    if (bySprite.contains(sprite)) continue;
    auto view = pixels.Find(sprite);
    // The region must lie wholly inside its image, or the row copies below would read out of
    // bounds.
    if (!view || view->image == nullptr || view->width <= 0 || view->height <= 0 || view->x < 0 || view->y < 0 ||
        view->x + view->width > view->image->width || view->y + view->height > view->image->height) {
      return Error{Concat(where, ": no pixels for sprite '", sprite, "'")};
    }
    bySprite.emplace(sprite, Item{sprite, *view});
  }

  std::vector<Item*> order;
  // Map nodes do not move and nothing is inserted after this, so the pointers stay valid and
  // PackShelves can write positions through them.
  for (auto& [key, item] : bySprite) order.push_back(&item);
  // Tallest first, then widest, then by key: the same skin always packs the same way.
  std::sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
    if (a->view.height != b->view.height) return a->view.height > b->view.height;
    if (a->view.width != b->view.width) return a->view.width > b->view.width;
    return a->source < b->source;
  });

  // Candidate pages from the smallest area up, squarer first among equals.
  std::vector<std::pair<int, int>> sizes;
  // Sides double from 1, so a maxSize of 1000 allows at most 512.
  for (int w = 1; w <= options.maxSize; w *= 2) {
    for (int h = 1; h <= options.maxSize; h *= 2) sizes.emplace_back(w, h);
  }
  std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
    const long areaA = static_cast<long>(a.first) * a.second;
    const long areaB = static_cast<long>(b.first) * b.second;
    if (areaA != areaB) return areaA < areaB;
    const int skewA = std::abs(a.first - a.second);
    const int skewB = std::abs(b.first - b.second);
    if (skewA != skewB) return skewA < skewB;
    // Of two mirrored sizes the wider goes first, which leaves no ties and makes the choice
    // repeatable.
    return a.first > b.first;
  });
  // A lower bound on the area, counting each region with its right and bottom padding, to skip
  // hopeless pages. A 30 x 10 region with padding 2 needs 32 * 12 = 384, yet the first page that
  // fits is 64 x 16, as the left and top edges need padding too. An empty skin needs 0 and gets a
  // 1 x 1 page.
  long needed = 0;
  for (const Item* item : order) {
    needed += static_cast<long>(item->view.width + options.padding) * (item->view.height + options.padding);
  }
  std::optional<std::pair<int, int>> chosen;
  for (auto [w, h] : sizes) {
    if (static_cast<long>(w) * h < needed) continue;
    // A failed try leaves some positions written, but the next one starts over, and stopping at
    // the first success keeps the positions of the chosen page.
    if (PackShelves(order, w, h, options.padding)) {
      chosen = std::pair{w, h};
      break;
    }
  }
  if (!chosen) {
    return Error{Concat(where, ": its ", order.size(), " sprites do not fit one ", options.maxSize, " x ", options.maxSize,
                        " page")};
  }

  RepackedSkin out;
  out.page = Image(chosen->first, chosen->second);
  std::map<std::string, std::string, std::less<>> renamed;
  for (const Item* item : order) {
    const auto& view = item->view;
    for (int row = 0; row < view.height; ++row) {
      std::memcpy(out.page.Pixel(item->x, item->y + row), view.image->Pixel(view.x, view.y + row),
                  static_cast<std::size_t>(view.width) * 4);
    }
    PackedRegion region{options.spritePrefix + item->source, item->source, item->x, item->y, view.width, view.height};
    renamed.emplace(item->source, region.sprite);
    out.regions.push_back(std::move(region));
  }
  out.skin = std::make_shared<Skin>(options.skinName);
  for (const Skin::Entry& entry : skin.Entries()) {
    // The lookup cannot miss, because renamed was filled from the sprites of these same entries.
    const std::string& packed = renamed.find(entry.attachment->Sprite())->second;
    // Each entry gets a new attachment, so the source skin still shows its old sprites.
    out.skin->SetAttachment(entry.slotIndex, entry.name,
                            std::make_shared<const RegionAttachment>(entry.attachment->WithSprite(packed)));
  }
  return out;
}

std::shared_ptr<Texture> AddRepackedSprites(Sprites& sprites, const RepackedSkin& repacked) {
  auto texture = std::make_shared<Texture>(repacked.page);
  for (const PackedRegion& region : repacked.regions) {
    Sprite sprite;
    sprite.name = region.sprite;
    sprite.texture = texture;
    sprite.x = region.x;
    sprite.y = region.y;
    sprite.width = region.width;
    sprite.height = region.height;
    sprites.AddSprite(region.sprite, std::move(sprite));
  }
  return texture;
}

}  // namespace engine
