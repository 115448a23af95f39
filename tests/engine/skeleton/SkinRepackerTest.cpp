/*
 * Checks that repacking copies the sprites a skin uses onto one page and returns a skin whose
 * attachments point at the copies. Most tests feed RepackSkin from SheetSource, which is filled
 * with Add, closed with Finish and only then searched through Find. Its pixel values can be
 * recomputed from sprite and position, so a copied page is checked without keeping the originals.
 * The last test takes the whole path instead: registered sprites are repacked, added back as a
 * texture, put on a skeleton and turned into draw items.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/render/Sprites.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "engine/skeleton/SkinRepacker.h"
#include "tests/engine/skeleton/TestFigure.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Image;
using engine::RegionAttachment;
using engine::Skin;

// Sprites as regions of one source sheet, each pixel telling its sprite and place apart.
class SheetSource : public engine::SpritePixelSource {
 public:
  // Stacks the sprites downwards from x 0 with one empty row between them: after a sprite 90
  // pixels high at y 0, the next one starts at y 91. Every row it fills is new and empty, so
  // pushing pixels back puts column 0 at index 0.
  void Add(const std::string& key, int width, int height) {
    const int y = nextY_;
    nextY_ += height + 1;
    regions_[key] = {x_, y, width, height};
    // This also creates the gap row left by the previous sprite, which stays empty.
    sheet_.resize(static_cast<std::size_t>(y + height));
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) sheet_[static_cast<std::size_t>(y + row)].push_back(Pixel(key, col, row));
    }
  }
  // Rows differ in length, so the image takes the width of the longest one and each row is copied
  // only as far as it goes. Call it after the last Add, because later sprites would have a region
  // but no pixels in the image.
  void Finish() {
    int width = 0;
    for (const auto& row : sheet_) width = std::max<int>(width, static_cast<int>(row.size()));
    image_ = Image(width, static_cast<int>(sheet_.size()));
    for (std::size_t row = 0; row < sheet_.size(); ++row) {
      for (std::size_t col = 0; col < sheet_[row].size(); ++col) {
        // The four bytes are copied as they lie in memory and read back the same way in the test,
        // so byte order does not affect the comparison.
        std::memcpy(image_.Pixel(static_cast<int>(col), static_cast<int>(row)), &sheet_[row][col], 4);
      }
    }
  }
  // The view points into this source's own image, so the source must outlive it. An unknown sprite
  // gives nullopt, which RepackSkin has to turn into an error.
  std::optional<View> Find(std::string_view sprite) const override {
    auto it = regions_.find(std::string(sprite));
    if (it == regions_.end()) return std::nullopt;
    return View{&image_, it->second[0], it->second[1], it->second[2], it->second[3]};
  }
  // Within a sprite the values differ as long as it has at most 977 rows: (0, 976) adds 976 and
  // (1, 0) adds 977. The hash of the key shifts the whole range from sprite to sprite. It is
  // static so that tests can work out the expected pixel without a source.
  static std::uint32_t Pixel(const std::string& key, int col, int row) {
    return static_cast<std::uint32_t>(std::hash<std::string>{}(key) * 31 + static_cast<std::size_t>(col * 977 + row)) | 0xff000000u;
  }

 private:
  int x_ = 0;
  int nextY_ = 0;
  std::map<std::string, std::array<int, 4>> regions_;
  std::vector<std::vector<std::uint32_t>> sheet_;
  Image image_;
};

std::shared_ptr<const RegionAttachment> Part(const std::string& name, const std::string& sprite, float x = 0.0f) {
  RegionAttachment::Params params;
  params.name = name;
  params.sprite = sprite;
  params.x = x;
  params.width = 0.5f;
  params.height = 0.25f;
  return std::make_shared<const RegionAttachment>(params);
}

// One clear side is enough. With a gap of 2, a region at x 2 that is 120 wide ends at 122, so a
// neighbour to its right must start at 124 or later.
bool Apart(const engine::PackedRegion& a, const engine::PackedRegion& b, int gap) {
  return a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x || a.y + a.height + gap <= b.y ||
         b.y + b.height + gap <= a.y;
}

TEST(SkinRepacker, PacksEverySpriteOnceWithPaddingAndKeepsTheSkinsOrder) {
  SheetSource source;
  source.Add("shirt/torso", 120, 90);
  source.Add("shirt/sleeve", 40, 100);
  source.Add("hair/front", 200, 30);
  source.Add("eye/left", 12, 12);
  source.Finish();
  Skin skin("character-combined");
  skin.SetAttachment(3, "torso", Part("torso", "shirt/torso", 0.1f));
  skin.SetAttachment(4, "sleeve_left", Part("sleeve_left", "shirt/sleeve"));
  skin.SetAttachment(5, "sleeve_right", Part("sleeve_right", "shirt/sleeve"));  // the same sprite again
  // The slots run 3, 4, 5, 1, 2, so a result sorted by slot index would fail the order check
  // below.
  skin.SetAttachment(1, "hair", Part("hair", "hair/front"));
  skin.SetAttachment(2, "eye", Part("eye", "eye/left"));

  auto packed = engine::RepackSkin(skin, source);
  ASSERT_TRUE(packed.ok()) << packed.error();
  const Image& page = packed->page;
  EXPECT_LE(page.width, 1024);
  EXPECT_LE(page.height, 1024);
  // A power of two shares no bit with the number below it: 512 & 511 is 0, while 384 & 383 is 256.
  EXPECT_EQ(page.width & (page.width - 1), 0);
  EXPECT_EQ(page.height & (page.height - 1), 0);
  // The limit is on the area, so a 256 x 512 page would pass as well.
  EXPECT_LE(page.width * page.height, 512 * 256) << "no bigger than needed";

  // Five attachments use four different sprites, because both sleeves share one region.
  ASSERT_EQ(packed->regions.size(), 4u);
  for (std::size_t i = 0; i < packed->regions.size(); ++i) {
    const auto& r = packed->regions[i];
    SCOPED_TRACE(r.source);
    EXPECT_EQ(r.sprite, "repacked/" + r.source);
    EXPECT_GE(r.x, 2);
    EXPECT_GE(r.y, 2);
    EXPECT_LE(r.x + r.width + 2, page.width);
    EXPECT_LE(r.y + r.height + 2, page.height);
    // Starting at i + 1 tests each pair once and never a region against itself.
    for (std::size_t k = i + 1; k < packed->regions.size(); ++k) EXPECT_TRUE(Apart(r, packed->regions[k], 2)) << packed->regions[k].source;
    // Every pixel came across, in place.
    for (int row = 0; row < r.height; ++row) {
      for (int col = 0; col < r.width; ++col) {
        std::uint32_t got = 0;
        std::memcpy(&got, page.Pixel(r.x + col, r.y + row), 4);
        // An assert stops at the first wrong pixel. The torso alone has 10800, and each could
        // otherwise report its own failure.
        ASSERT_EQ(got, SheetSource::Pixel(r.source, col, row)) << "at " << col << ", " << row;
      }
    }
  }

  const Skin& out = *packed->skin;
  EXPECT_EQ(out.Name(), "Repacked skin");
  EXPECT_EQ(out.SlotIndicesOfAttachments(), skin.SlotIndicesOfAttachments());
  for (std::size_t i = 0; i < out.Entries().size(); ++i) {
    const auto& before = skin.Entries()[i];
    const auto& after = out.Entries()[i];
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.attachment->Sprite(), "repacked/" + before.attachment->Sprite());
    // Only the source of the pixels may change. Equal corners mean that the part keeps its size
    // and place on the bone, including the torso's 0.1 offset.
    EXPECT_EQ(after.attachment->Corners(), before.attachment->Corners());
  }

  // The same skin always packs the same way.
  auto again = engine::RepackSkin(skin, source);
  ASSERT_TRUE(again.ok());
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(again->regions[i].x, packed->regions[i].x);
    EXPECT_EQ(again->regions[i].y, packed->regions[i].y);
  }
}

TEST(SkinRepacker, PicksTheSmallestPageThatHoldsThePaddedSprites) {
  struct Case {
    int width;
    int height;
    int pageWidth;
    int pageHeight;
  };
  // One sprite plus 2 pixels on every side.
  const Case cases[] = {{28, 28, 32, 32}, {29, 28, 64, 32}, {30, 30, 64, 64}, {1020, 10, 1024, 16}, {1020, 1020, 1024, 1024}};
  // Each side is rounded up to a power of two on its own: 28 + 4 is exactly 32, while 29 + 4 is 33
  // and needs 64, with the height still at 32. At 1020 the padded side is exactly 1024, the
  // largest that fits.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    SheetSource source;
    source.Add("s", c.width, c.height);
    source.Finish();
    Skin skin("one");
    skin.SetAttachment(0, "s", Part("s", "s"));
    auto packed = engine::RepackSkin(skin, source);
    ASSERT_TRUE(packed.ok()) << packed.error();
    EXPECT_EQ(packed->page.width, c.pageWidth);
    EXPECT_EQ(packed->page.height, c.pageHeight);
  }
}

TEST(SkinRepacker, RefusesSkinsThatDoNotFitOrLackPixels) {
  SheetSource source;
  // Four of these cover 1,200,000 pixels even without padding, more than the 1,048,576 of a full
  // page, so no arrangement can hold them.
  for (const char* key : {"a", "b", "c", "d"}) source.Add(key, 600, 500);
  // With padding this is 1025 wide, one pixel over the limit.
  source.Add("wide", 1021, 4);
  source.Finish();
  Skin big("big");
  // Entries are told apart by slot and name together, so all four can share slot 0.
  for (const char* key : {"a", "b", "c", "d"}) big.SetAttachment(0, key, Part(key, key));
  auto tooMany = engine::RepackSkin(big, source);
  ASSERT_FALSE(tooMany.ok());
  EXPECT_EQ(tooMany.error(), "SKELETON: skin 'big': its 4 sprites do not fit one 1024 x 1024 page");

  Skin wide("wide");
  wide.SetAttachment(0, "wide", Part("wide", "wide"));
  EXPECT_FALSE(engine::RepackSkin(wide, source).ok());

  Skin missing("hat");
  missing.SetAttachment(0, "a", Part("a", "a"));
  // The other sprite has pixels, yet a single missing one fails the whole repack. The error names
  // the sprite, not the attachment.
  missing.SetAttachment(1, "brim", Part("brim", "hats/brim"));
  auto none = engine::RepackSkin(missing, source);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "SKELETON: skin 'hat': no pixels for sprite 'hats/brim'");
}

TEST(SkinRepacker, ARepackedFigureDrawsFromOneTexture) {
  testsupport::EngineFixture f;
  auto& sprites = f.engine.Module<engine::Sprites>();
  sprites.AddSolidSprite("figure/body", 60, 100, engine::Color{1, 0, 0, 1});
  sprites.AddSolidSprite("figure/arm", 50, 10, engine::Color{0, 1, 0, 1});
  sprites.AddSolidSprite("figure/eye_open", 10, 10, engine::Color{0, 0, 1, 1});
  sprites.AddSolidSprite("hats/red", 40, 20, engine::Color{1, 1, 0, 1});
  auto data = skeletontest::LoadTestFigure();
  engine::Skeleton skeleton(data);
  auto look = std::make_shared<Skin>("character-combined");
  look->AddSkin(*data->DefaultSkin());
  look->AddSkin(*data->FindSkin("Hat/Red"));
  Skin drawn("drawn");
  for (const auto& entry : look->Entries()) {
    // No pixels were registered for the closed eye, so keeping it would make the repack fail.
    if (entry.attachment->Sprite() != "figure/eye_closed") drawn.SetAttachment(entry.slotIndex, entry.name, entry.attachment);
  }

  engine::RepackOptions options;
  options.spritePrefix = "repacked/figure1/";
  // The prefix set in the options takes the place of the plain "repacked/" seen in the earlier
  // tests.
  auto packed = engine::RepackSkin(drawn, engine::SpritesPixelSource(sprites), options);
  ASSERT_TRUE(packed.ok()) << packed.error();
  auto texture = engine::AddRepackedSprites(sprites, *packed);
  skeleton.SetSkin(packed->skin);
  // The order matters: with the new skin in place, the setup pose makes the slots look up their
  // attachments in it, and the world transforms must be current before the geometry is built.
  skeleton.SetSlotsToSetupPose();
  skeleton.UpdateWorldTransform();

  engine::SkeletonGeometry geometry;
  geometry.Build(skeleton, glm::mat4(1.0f));
  std::vector<engine::DrawItem> items;
  geometry.AppendDrawItems(sprites, engine::SpriteMaskInteraction::None, true, items);
  // One item for each of the four slots: body, arm, eye and hat.
  ASSERT_EQ(items.size(), 4u);
  for (const auto& item : items) EXPECT_EQ(item.texture, texture.get());
  const engine::Sprite* hat = sprites.TryFind("repacked/figure1/hats/red");
  ASSERT_NE(hat, nullptr);
  // The hat is the last slot and is therefore drawn last. Its region has the sprite's 40 x 20
  // pixels, not the 0.4 x 0.2 size of the attachment.
  EXPECT_EQ(items[3].region, glm::ivec4(hat->x, hat->y, 40, 20));
  const std::uint8_t* pixel = texture->Pixels().Pixel(hat->x + 5, hat->y + 5);
  // Yellow belongs to the hat alone among the registered sprites, so this pixel shows that the
  // right one was copied there.
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 255);
  EXPECT_EQ(pixel[2], 0);
}

}  // namespace
