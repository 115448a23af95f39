/*
 * Tests that texture pages are decoded before their first draw, from a single page up to whole
 * atlases and scene files. Decoders that count, block or note their runs show how often and when a
 * decode happens, while red values tell which pixels came out. The threaded tests hold work at
 * promises, so the order under test is forced rather than left to timing. The atlas tests change
 * the files on disk between the decode and the draw, which shows which of the two read them. The
 * last test covers the step before all this, collecting a scene's sprite keys.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/ScenePages.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

engine::Image Filled(std::uint8_t red) {
  engine::Image image(2, 2);
  image.Fill(red, 0, 0, 255);
  return image;
}

// A page made from a decoder that counts its runs, as an atlas page read from its file is.
struct CountedPage {
  // The decoder captures this, so the struct has to stay where it was built; the atomic member
  // already rules out copying and moving it.
  explicit CountedPage(bool fails = false)
      : page(2, 2, [this, fails] {
          // Counted before the result is chosen, so a failed decode counts as a run too.
          ++decodes;
          return fails ? engine::Image{} : Filled(7);
        }) {}
  // Declared before the page so that it outlives the page, whose decoder writes to it.
  std::atomic<int> decodes{0};
  engine::Texture page;
};

// Decoding ahead is the decode the first draw would have done, never one more: not twice, not
// after a backend took its own copy (that would only take the memory back), not again after a
// failure.
TEST(PagesAhead, DecodingAheadIsTheDecodeTheDrawWouldHaveDone) {
  enum Step { Ahead, Draw, LetGo };
  struct Case {
    const char* name;
    bool fails;
    std::vector<Step> steps;
    int decodes;
    bool drawsNothing;  // what the last Draw got
  };
  // Traced for "let go, ahead, drawn again": the first Draw decodes (1), LetGo drops the pixels,
  // Ahead adds nothing, and the last Draw has to decode again (2). In the last row the first Ahead
  // fails (1) and none of the later steps runs the decoder.
  const Case cases[] = {
      {"ahead, then drawn", false, {Ahead, Draw}, 1, false},
      {"ahead twice, then drawn", false, {Ahead, Ahead, Draw}, 1, false},
      {"drawn, then ahead", false, {Draw, Ahead, Draw}, 1, false},
      {"let go after drawing, then ahead", false, {Draw, LetGo, Ahead}, 1, false},
      {"let go, ahead, drawn again", false, {Draw, LetGo, Ahead, Draw}, 2, false},
      {"a page that fails ahead draws nothing", true, {Ahead, Draw}, 1, true},
      {"a page that failed is not tried again", true, {Ahead, Ahead, LetGo, Ahead, Draw}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountedPage counted(c.fails);
    bool drawsNothing = false;
    for (Step step : c.steps) {
      if (step == Ahead) counted.page.DecodeAhead();
      if (step == Draw) drawsNothing = counted.page.Pixels().Empty();
      if (step == LetGo) counted.page.ReleasePixels();
    }
    EXPECT_EQ(counted.decodes.load(), c.decodes);
    EXPECT_EQ(drawsNothing, c.drawsNothing);
  }
}

TEST(PagesAhead, APageDrawnWhileItIsDecodedAheadWaitsForThatDecode) {
  std::promise<void> started;
  std::promise<void> finish;
  std::shared_future<void> finishing = finish.get_future().share();
  std::atomic<int> decodes{0};
  engine::Texture page(2, 2, [&] {
    // Only the first run blocks. A wrong second decode would pass straight through and show up as
    // a count of 2, instead of hanging or setting the promise twice, which throws.
    if (decodes++ == 0) {
      started.set_value();
      finishing.wait();
    }
    return Filled(9);
  });
  std::thread ahead([&page] { page.DecodeAhead(); });
  // The draw thread may start only once the decode ahead is inside the decoder; otherwise the draw
  // could be the one that decodes.
  started.get_future().wait();
  std::atomic<bool> drawn{false};
  // A plain int is enough: it is read only after the join. -1 cannot be a channel value, so it
  // marks an empty image.
  int red = -1;
  std::thread draw([&] {
    const engine::Image& pixels = page.Pixels();
    red = pixels.Empty() ? -1 : pixels.Pixel(0, 0)[0];
    drawn = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // EXPECT rather than ASSERT, since returning here would destroy joinable threads and end the
  // process.
  EXPECT_FALSE(drawn.load()) << "the draw waits for the decode under way";
  // Has to come before the joins, as both threads are held up until the decoder may go on.
  finish.set_value();
  ahead.join();
  draw.join();
  EXPECT_EQ(red, 9);
  EXPECT_EQ(decodes.load(), 1) << "decoded once, by the decode ahead";
}

// Work handed to the workers ahead runs before the loads already waiting, in the order asked.
TEST(PagesAhead, WorkAheadGoesBeforeQueuedLoadsInTheOrderAsked) {
  testsupport::TempDir dir;
  testsupport::EngineFixture f(dir.Path());
  engine::AssetManager& assets = f.engine.Assets();
  // Both workers held while the queue fills; then one is let go and works through it alone.
  std::promise<void> releaseOne;
  std::promise<void> releaseOther;
  std::shared_future<void> one = releaseOne.get_future().share();
  std::shared_future<void> other = releaseOther.get_future().share();
  std::atomic<int> holding{0};
  for (const std::shared_future<void>* gate : {&one, &other}) {
    // The pointer is captured by value because the loop variable ends with each pass; the futures
    // it points to live on.
    assets.RunAhead([&holding, gate] {
      ++holding;
      gate->wait();
    });
  }
  while (holding.load() < 2) std::this_thread::yield();
  // Guards the order list, which is appended to from jobs off the test's thread.
  std::mutex mutex;
  std::vector<std::string> order;
  auto note = [&](std::string what) {
    std::lock_guard lock(mutex);
    order.push_back(std::move(what));
  };
  assets.RegisterDecoder<engine::TextAsset>(
      [&](const std::filesystem::path&, const std::string& key) -> engine::Result<std::shared_ptr<void>> {
        note(key);
        return std::shared_ptr<void>(std::make_shared<engine::TextAsset>());
      });
  // Queued before the two jobs ahead, yet expected last.
  auto load = assets.LoadAsync<engine::TextAsset>("queued load");
  assets.RunAhead([&] { note("first ahead"); });
  assets.RunAhead([&] { note("second ahead"); });
  // Just one gate opens: with two workers running, the notes could land in either order.
  releaseOne.set_value();
  while (!load.IsDone()) assets.WaitAll();
  releaseOther.set_value();
  // The jobs refer to locals that are destroyed before the engine fixture, so they must be over
  // before the test returns.
  assets.WaitDecoded();
  EXPECT_TRUE(load.Ok());
  EXPECT_EQ(order, (std::vector<std::string>{"first ahead", "second ahead", "queued load"}));
}

class SpritesAhead : public ::testing::Test {
 protected:
  SpritesAhead() {
    EXPECT_TRUE(engine::WritePng(Filled(7), dir_.Path() / "atlases" / "a.png").ok());
    EXPECT_TRUE(engine::WritePng(Filled(8), dir_.Path() / "atlases" / "b.png").ok());
    // Two sprites share a.png, which makes one page behind several keys; OnB alone sits on b.png.
    dir_.Write("atlases/Props.json", R"({"format": 1, "pages": ["a.png", "b.png"],
      "sprites": {"OnA": {"x": 0, "y": 0, "w": 2, "h": 2}, "AlsoOnA": {"x": 0, "y": 0, "w": 1, "h": 1},
                  "OnB": {"page": 1, "x": 0, "y": 0, "w": 2, "h": 2}}})");
    fx_.f.engine.SetAssetRoot(dir_.Path());
  }
  engine::Sprites& Sprites() { return fx_.sprites(); }
  // Stands in for a draw: asking for the pixels decodes the page if nothing has yet. The key must
  // be in a loaded atlas, as the lookup is dereferenced unchecked; -1 means the page came out
  // empty.
  int RedOf(const char* key) {
    const engine::Image& pixels = Sprites().TryFind(key)->texture->Pixels();
    return pixels.Empty() ? -1 : pixels.Pixel(0, 0)[0];
  }

  // Declared before the engine's fixture, so the directory is removed only after the engine is
  // gone.
  testsupport::TempDir dir_;
  rendertest::RenderFixture fx_;
};

// The pages behind the keys are decoded on the workers, each once, unknown keys passed over; what
// the draw then gets is what was decoded ahead (the files change here to tell the two apart).
TEST_F(SpritesAhead, ThePagesBehindTheKeysAreDecodedOnTheWorkers) {
  ASSERT_TRUE(Sprites().LoadAtlasNow("atlases/Props").ok());
  engine::LogCapture log;
  // Five keys but one page: OnA and AlsoOnA both lie on a.png, and no other key adds a page.
  EXPECT_EQ(Sprites().DecodePagesAhead({"OnA", "AlsoOnA", "Unknown", "", "Props/OnA"}), 1u);
  // Without this wait a worker might read the files rewritten below and find 70 instead of 7.
  fx_.f.engine.Assets().WaitDecoded();
  EXPECT_TRUE(log.Lines().empty()) << "unknown keys are not reported from here";
  ASSERT_TRUE(engine::WritePng(Filled(70), dir_.Path() / "atlases" / "a.png").ok());
  ASSERT_TRUE(engine::WritePng(Filled(80), dir_.Path() / "atlases" / "b.png").ok());
  EXPECT_EQ(RedOf("OnA"), 7) << "decoded ahead";
  EXPECT_EQ(RedOf("OnB"), 80) << "not asked for: decoded when first drawn";
}

TEST_F(SpritesAhead, APageThatFailsToDecodeAheadDrawsNothingSaidOnce) {
  ASSERT_TRUE(Sprites().LoadAtlasNow("atlases/Props").ok());
  // Spoiled only after the atlas has loaded, so the load succeeds and just the page decode fails.
  dir_.Write("atlases/a.png", "not a picture any more");
  engine::LogCapture log;
  // Counts the pages handed over, not those that decode: the broken one is included.
  EXPECT_EQ(Sprites().DecodePagesAhead({"OnA", "OnB"}), 2u);
  fx_.f.engine.Assets().WaitDecoded();
  EXPECT_EQ(RedOf("OnA"), -1);
  EXPECT_EQ(RedOf("OnB"), 8);
  // Checked after the draws, so it also shows that drawing the failed page adds no second line.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("its sprites draw as nothing"));
}

// Which sprites a scene file draws from its first frame.
TEST(PagesAhead, ASceneFileNamesTheSpritesOfItsActiveNodesAndEnabledComponents) {
  struct Case {
    const char* name;
    const char* nodes;
    std::vector<std::string> keys;
  };
  // In the first row, Room's children come before its sibling Canvas, so Lamp precedes ui/Home,
  // and the second rooms/Wall is dropped. In the second row B goes as well, though its own node is
  // not marked inactive.
  const Case cases[] = {
      {"renderers and images, nested, each once, in file order",
       R"([{"name": "Room", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "rooms/Wall"}}],
            "children": [{"name": "Lamp", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Lamp"}}]},
                         {"name": "Again", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "rooms/Wall"}}]}]},
           {"name": "Canvas", "children": [{"name": "Button", "components": [{"type": "UiImage", "fields": {"sprite": "ui/Home"}}]}]}])",
       {"rooms/Wall", "Lamp", "ui/Home"}},
      {"an inactive node and what is under it draw nothing",
       R"([{"name": "Hidden", "active": false, "components": [{"type": "SpriteRenderer", "fields": {"sprite": "A"}}],
            "children": [{"name": "Under", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "B"}}]}]},
           {"name": "Shown", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "C"}}]}])",
       {"C"}},
      {"a disabled component draws nothing; its enabled neighbour does",
       R"([{"name": "N", "components": [{"type": "SpriteRenderer", "enabled": false, "fields": {"sprite": "A"}},
                                        {"type": "UiImage", "enabled": true, "fields": {"sprite": "B"}}]}])",
       {"B"}},
      {"no sprite, an empty one or one that is not text",
       R"([{"name": "N", "components": [{"type": "Camera", "fields": {"size": 5}},
                                        {"type": "SpriteRenderer", "fields": {"sprite": ""}},
                                        {"type": "SpriteRenderer", "fields": {"sprite": 3}},
                                        {"type": "SpriteRenderer"}]}])",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TemplateData scene;
    // The rows hold just the node array; this wraps it into the object a scene document is.
    auto doc = engine::ParseJson(std::string(R"({"nodes": )") + c.nodes + "}", "scene");
    ASSERT_TRUE(doc.ok()) << doc.error();
    scene.doc = *doc;
    EXPECT_EQ(engine::SpriteKeysDrawnBy(scene), c.keys);
  }
}

}  // namespace
