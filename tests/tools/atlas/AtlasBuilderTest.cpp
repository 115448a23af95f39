/*
 * Tests the atlas builder from SVG files to the written PNG pages and manifests, and then the
 * manifest reader alone. The builder tests fill a temporary art folder, run BuildAtlas with the
 * shared Options and check both the report and the files in out. The good build is also checked by
 * pixel, since a well-formed manifest could still point at the wrong place on a page.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Json.h"
#include "tests/support/TestSupport.h"
#include "tools/atlas/AtlasBuilder.h"
#include "tools/atlas/AtlasManifest.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Page {
  int w = 0;
  int h = 0;
  std::vector<unsigned char> rgba;
  // Rows run top to bottom with four bytes a pixel: on a page 100 wide, (3, 2) starts at byte 812.
  // It checks no range, so callers must.
  const unsigned char* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u; }
};

Page LoadPng(const fs::path& p) {
  Page page;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds. A file that cannot be opened leaves w at 0,
  // which the test checks before reading pixels.
  unsigned char* data = stbi_load(p.c_str(), &page.w, &page.h, &channels, 4);
  if (data != nullptr) {
    page.rgba.assign(data, data + static_cast<std::size_t>(page.w) * static_cast<std::size_t>(page.h) * 4u);
    stbi_image_free(data);
  }
  return page;
}

// A 2 x 1 world unit sprite: red on the left half, blue on the right.
const char* kRedBlue =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 100\" data-pivot=\"0.5 0.25\">"
    "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/><rect x=\"100\" width=\"100\" height=\"100\" fill=\"#0000ff\"/></svg>";
// The circle marks the pivot: 10 of 50 across is 0.2, and 40 of 50 down is 0.2 up from the bottom,
// so y is flipped.
const char* kGreen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 50 50\"><rect width=\"50\" height=\"50\" fill=\"#00ff00\"/>"
    "<circle id=\"pivot\" cx=\"10\" cy=\"40\" r=\"2\"/></svg>";
// Twenty drawing units are 0.2 world units, or 14.4 px at 72 px a unit, which comes out as 14.
const char* kSmall = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 20\"><circle cx=\"10\" cy=\"10\" r=\"10\"/></svg>";

// Scales and page size keep their defaults here; the first test relies on the default scales
// including 1 and 2.
atlas::BuildOptions Options(const testsupport::TempDir& dir) {
  atlas::BuildOptions o;
  o.name = "things";
  o.input = dir.Path() / "art";
  o.output = dir.Path() / "out";
  return o;
}

TEST(AtlasBuilder, WritesPagesAndManifestsWhoseRegionsHoldTheSpritesPixels) {
  testsupport::TempDir dir;
  dir.Write("art/RedBlue.svg", kRedBlue);
  // The sub-folder does not become part of the name: the sprite is Green. The text file must be
  // skipped, so two sprites are counted.
  dir.Write("art/nested/Green.svg", kGreen);
  dir.Write("art/notes.txt", "not art");
  const auto report = atlas::BuildAtlas(Options(dir));
  ASSERT_TRUE(report.Ok()) << report.errors.front();
  EXPECT_EQ(report.spriteCount, 2);

  struct ScaleCase {
    int scale;
    const char* manifest;
    const char* page;
  };
  for (const ScaleCase& c : {ScaleCase{1, "things.json", "things-0.png"}, ScaleCase{2, "things@2x.json", "things@2x-0.png"}}) {
    SCOPED_TRACE(c.manifest);
    // The manifest's members, as the renderer reads them.
    const std::string text = ReadAll(dir.Path() / "out" / c.manifest);
    auto doc = engine::ParseJson(text, c.manifest);
    ASSERT_TRUE(doc) << doc.error();
    const auto& root = **doc;
    std::vector<std::string> members;
    for (const auto& m : root.GetObject()) members.emplace_back(m.name.GetString());
    // Comparing vectors pins the order of the members as well as their names, so adding or moving
    // one fails here.
    EXPECT_EQ(members, (std::vector<std::string>{"format", "name", "scale", "pixelsPerUnit", "pages", "sprites"}));
    EXPECT_EQ(root["format"].GetInt(), 1);
    EXPECT_STREQ(root["name"].GetString(), "things");
    EXPECT_EQ(root["scale"].GetInt(), c.scale);
    EXPECT_EQ(root["pixelsPerUnit"].GetInt(), 72 * c.scale);
    ASSERT_EQ(root["pages"].Size(), 1u);
    EXPECT_STREQ(root["pages"][0].GetString(), c.page);
    std::vector<std::string> spriteMembers;
    for (const auto& m : root["sprites"]["RedBlue"].GetObject()) spriteMembers.emplace_back(m.name.GetString());
    EXPECT_EQ(spriteMembers, (std::vector<std::string>{"page", "x", "y", "w", "h", "pivot"}));

    auto manifest = atlas::ReadManifest(dir.Path() / "out" / c.manifest);
    ASSERT_TRUE(manifest) << manifest.error();
    ASSERT_EQ(manifest->sprites.count("RedBlue"), 1u);
    ASSERT_EQ(manifest->sprites.count("Green"), 1u);
    const auto& rb = manifest->sprites.at("RedBlue");
    const auto& g = manifest->sprites.at("Green");
    // Two world units at 72 px give 144, one gives 72, and Green's 50 drawing units give 36; scale
    // 2 doubles them.
    EXPECT_EQ(rb.w, 144 * c.scale);
    EXPECT_EQ(rb.h, 72 * c.scale);
    EXPECT_EQ(g.w, 36 * c.scale);
    EXPECT_DOUBLE_EQ(rb.pivot.x, 0.5);
    EXPECT_DOUBLE_EQ(rb.pivot.y, 0.25);
    EXPECT_DOUBLE_EQ(g.pivot.x, 0.2);
    EXPECT_DOUBLE_EQ(g.pivot.y, 0.2);

    const Page page = LoadPng(dir.Path() / "out" / c.page);
    ASSERT_GT(page.w, 0);
    const auto expect = [&](int x, int y, int r, int gg, int b, int a) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // This ASSERT leaves only the lambda, so a point off the page skips its own comparison and
      // the later points are still tried.
      ASSERT_TRUE(x >= 0 && y >= 0 && x < page.w && y < page.h);
      const unsigned char* p = page.At(x, y);
      EXPECT_EQ(p[0], r);
      EXPECT_EQ(p[1], gg);
      EXPECT_EQ(p[2], b);
      EXPECT_EQ(p[3], a);
    };
    // Inside the region: the drawing, corner to corner.
    expect(rb.x, rb.y, 255, 0, 0, 255);
    // The colour changes mid-sprite: at scale 1 column 71 is the last red one and column 72 the
    // first blue.
    expect(rb.x + rb.w / 2 - 1, rb.y + rb.h - 1, 255, 0, 0, 255);
    expect(rb.x + rb.w / 2, rb.y, 0, 0, 255, 255);
    expect(rb.x + rb.w - 1, rb.y + rb.h - 1, 0, 0, 255, 255);
    expect(g.x + g.w - 1, g.y + g.h - 1, 0, 255, 0, 255);
    // Just outside it: the extruded edge, the same colour as the edge it repeats.
    const int e = 2 * c.scale;
    // With e at 2 or 4 px these are the outermost border pixels, so a thinner border would not
    // reach them.
    expect(rb.x - e, rb.y + 3, 255, 0, 0, 255);
    expect(rb.x + rb.w + e - 1, rb.y + 3, 0, 0, 255, 255);
    expect(g.x + 3, g.y - e, 0, 255, 0, 255);
  }
}

TEST(AtlasBuilder, BadSourcesFailTheWholeAtlasAndNameTheirFiles) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> files;
    int pageSize;
    std::vector<std::string> expect;  // every one must appear in some error
  };
  // Some cases mix in a good sprite to show that one bad file stops the whole atlas. At 64 px a
  // page the 144 px wall is too big while the 14 px sprite fits.
  const Case cases[] = {
      {"two sprites of one name in sub-folders",
       {{"art/a/Cup.svg", kSmall}, {"art/b/Cup.svg", kSmall}, {"art/Plate.svg", kSmall}},
       2048,
       {"art/b/Cup.svg: sprite name 'Cup' is already used by ", "art/a/Cup.svg in atlas 'things'"}},
      {"an unparsable file among good ones",
       {{"art/Good.svg", kSmall}, {"art/Bad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 9 9\"><g>"}},
       2048,
       {"art/Bad.svg: not a readable SVG"}},
      {"every bad file is reported, not just the first",
       {{"art/Zero.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 0\"/>"}, {"art/Junk.svg", "junk"}},
       2048,
       {"art/Zero.svg: zero size", "art/Junk.svg: not a readable SVG"}},
      {"a sprite bigger than a page",
       {{"art/Small.svg", kSmall}, {"art/Wall.svg", kRedBlue}},
       64,
       {"art/Wall.svg: 144 x 72 px is bigger than a page"}},
      {"a folder without art", {{"art/readme.txt", "words"}}, 2048, {"art: has no SVG files"}},
      {"no folder at all", {}, 2048, {"art: not a folder"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    // With no files listed nothing creates art, so the last case meets a missing folder;
    // readme.txt in the case before it makes one without SVG files.
    for (const auto& [file, text] : c.files) dir.Write(file, text);
    auto options = Options(dir);
    options.pack.maxPageSize = c.pageSize;
    const auto report = atlas::BuildAtlas(options);
    ASSERT_FALSE(report.Ok());
    for (const auto& want : c.expect) {
      bool found = false;
      // The wanted text may be part of whichever error, so neither the order of the errors nor the
      // temporary folder's path in front matters.
      for (const auto& e : report.errors) found = found || e.find(want) != std::string::npos;
      EXPECT_TRUE(found) << "no error mentions: " << want << "\nfirst error: " << report.errors.front();
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "things.json"));
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "things@2x.json"));
  }
}

TEST(AtlasBuilder, SpillsOntoMorePagesAndRemovesPagesARebuildNoLongerNeeds) {
  testsupport::TempDir dir;
  for (int i = 0; i < 12; ++i) dir.Write("art/Dot" + std::to_string(i) + ".svg", kSmall);
  auto options = Options(dir);
  options.scales = {1};
  // A dot needs 14 + 2 + 2 = 18 px, and two side by side would need 36, so a 32 px page holds one.
  options.pack.maxPageSize = 32;  // one 14 px dot plus its border per row and column
  auto report = atlas::BuildAtlas(options);
  ASSERT_TRUE(report.Ok()) << report.errors.front();
  auto manifest = atlas::ReadManifest(dir.Path() / "out" / "things.json");
  ASSERT_TRUE(manifest) << manifest.error();
  ASSERT_GT(manifest->pages.size(), 2u);
  const std::size_t firstCount = manifest->pages.size();
  for (std::size_t p = 0; p < firstCount; ++p) EXPECT_TRUE(fs::exists(dir.Path() / "out" / manifest->pages[p]));

  // The output folder is reused, so the pages of the first build are still there for this one to
  // remove.
  options.pack.maxPageSize = 2048;
  report = atlas::BuildAtlas(options);
  ASSERT_TRUE(report.Ok());
  manifest = atlas::ReadManifest(dir.Path() / "out" / "things.json");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->pages.size(), 1u);
  EXPECT_EQ(manifest->sprites.size(), 12u);
  EXPECT_TRUE(fs::exists(dir.Path() / "out" / "things-0.png"));
  for (std::size_t p = 1; p < firstCount; ++p) {
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / atlas::PageFileName("things", 1, static_cast<int>(p)))) << p;
  }
}

TEST(AtlasManifest, ReadingRejectsManifestsTheRendererCouldNotUse) {
  struct Case {
    const char* name;
    const char* json;
    const char* expect;
  };
  // Each manifest breaks one rule. Page numbers start at 0, so with one page listed, page 1 is
  // already out of range; a missing pixelsPerUnit is reported like one that is not positive.
  const Case cases[] = {
      {"wrong format", R"({"format": 2, "name": "a", "scale": 1, "pixelsPerUnit": 72, "pages": [], "sprites": {}})", "format must be 1"},
      {"sprite on a page that is not listed",
       R"({"format": 1, "name": "a", "scale": 1, "pixelsPerUnit": 72, "pages": ["a-0.png"], "sprites": {"S": {"page": 1, "x": 0, "y": 0, "w": 1, "h": 1, "pivot": [0.5, 0]}}})",
       "sprite 'S' names page 1 of 1"},
      {"sprite without area",
       R"({"format": 1, "name": "a", "scale": 1, "pixelsPerUnit": 72, "pages": ["a-0.png"], "sprites": {"S": {"page": 0, "x": 0, "y": 0, "w": 0, "h": 1, "pivot": [0.5, 0]}}})",
       "sprite 'S' has no area"},
      {"pivot of one number",
       R"({"format": 1, "name": "a", "scale": 1, "pixelsPerUnit": 72, "pages": ["a-0.png"], "sprites": {"S": {"page": 0, "x": 0, "y": 0, "w": 1, "h": 1, "pivot": [0.5]}}})",
       "sprite 'S' needs a pivot"},
      {"no density", R"({"format": 1, "name": "a", "scale": 1, "pages": [], "sprites": {}})", "pixelsPerUnit must be positive"},
      {"not JSON", "{", "invalid JSON"},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("m.json", c.json);
    auto m = atlas::ReadManifest(dir.Path() / "m.json");
    ASSERT_FALSE(m);
    EXPECT_NE(m.error().find(c.expect), std::string::npos) << m.error();
  }
}

}  // namespace
