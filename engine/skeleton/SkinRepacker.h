#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "engine/skeleton/Skin.h"

namespace engine {

class Sprites;
class Texture;

// Where the repacker reads a sprite's pixels: a region of an image.
class SpritePixelSource {
 public:
  struct View {
    const Image* image = nullptr;
    int x = 0;  // region in the image, from its top-left corner
    int y = 0;
    int width = 0;
    int height = 0;
  };
  virtual ~SpritePixelSource() = default;
  virtual std::optional<View> Find(std::string_view sprite) const = 0;
};

// The sprites the renderer knows (atlas pages and sprites made in memory).
class SpritesPixelSource final : public SpritePixelSource {
 public:
  explicit SpritesPixelSource(const Sprites& sprites) : sprites_(sprites) {}
  std::optional<View> Find(std::string_view sprite) const override;

 private:
  const Sprites& sprites_;
};

struct RepackOptions {
  int maxSize = 1024;  // the page is at most maxSize x maxSize pixels
  int padding = 2;     // free pixels around every region, page edges included
  std::string skinName = "Repacked skin";
  // Packed sprites are named prefix + their old key; give each figure its own prefix when several
  // figures repack into pages of their own.
  std::string spritePrefix = "repacked/";
};

struct PackedRegion {
  std::string sprite;  // new key
  std::string source;  // the key it was copied from
  int x = 0;           // in the page, from its top-left corner
  int y = 0;
  int width = 0;
  int height = 0;
};

struct RepackedSkin {
  // A copy of the skin, same slots, names and order, whose attachments show the packed sprites.
  std::shared_ptr<Skin> skin;
  Image page;  // 8-bit RGBA, power-of-two sides
  std::vector<PackedRegion> regions;  // one per distinct sprite of the skin
};

// Copies every sprite a skin's attachments show into one page (attachments sharing a sprite share
// its region) and makes the skin that draws from it: a figure then draws from one texture. The
// page is the smallest power-of-two size that holds them, up to options.maxSize. Errors (a sprite
// without pixels, more than fits) name the skin and leave nothing made.
Result<RepackedSkin> RepackSkin(const Skin& skin, const SpritePixelSource& pixels, const RepackOptions& options = {});

// Makes the page a texture and adds every packed region to the renderer's sprites under its new
// key, so that the repacked skin draws. Returns the texture (kept alive by the sprites as well).
std::shared_ptr<Texture> AddRepackedSprites(Sprites& sprites, const RepackedSkin& repacked);

}  // namespace engine
