/*
 * Runs the asset manager on small files in temporary folders: a test writes its files, builds an
 * engine on the folder, asks for assets by key without the extension, and examines the handle it
 * gets back. Asynchronous loads that read a file do their work elsewhere and reach the handle when
 * the main thread calls WaitAll or runs a frame, so the checks before and after that point differ
 * on purpose. LoadNow results are used straight away. Requests for one key share a counted asset,
 * which Release gives back one count at a time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/assets/AssetManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Template.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::AssetHandle;
using engine::TextAsset;

// The sleep gives a worker ample time to read the tiny file, so the second IsDone check shows that
// a finished read alone does not complete the handle: the main thread has to collect it. The
// callback is registered while the load is still pending and must have run by the time WaitAll
// returns. The ASSERT on Ok guards the later Get, which is dereferenced.
TEST(AssetManager, LoadsTextByKeyOffTheMainThreadAndCompletesBetweenFrames) {
  testsupport::TempDir dir;
  dir.Write("Data/GameRoom1.json", R"({"a":1})");
  testsupport::EngineFixture f(dir.Path());
  auto handle = f.engine.Assets().LoadText("Data/GameRoom1");
  EXPECT_FALSE(handle.IsDone()) << "completion waits for the main thread";
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(handle.IsDone());
  bool called = false;
  handle.OnDone([&] { called = true; });
  f.engine.Assets().WaitAll();
  ASSERT_TRUE(handle.Ok()) << handle.Error();
  EXPECT_TRUE(called);
  EXPECT_EQ(handle.Get()->text, R"({"a":1})");
}

// Two requests made before either has completed must end in one asset, hence the pointer
// comparison. The count then goes 2, 1, 0 as the handles are released. After the first release the
// other handle still reaches the asset; after the last, that handle stays usable but Get gives
// null, so callers have to test the pointer once they have given up their count.
TEST(AssetManager, SharesLoadsAndCountsReferences) {
  testsupport::TempDir dir;
  dir.Write("Data/Seed.txt", "seed");
  testsupport::EngineFixture f(dir.Path());
  auto& assets = f.engine.Assets();
  auto a = assets.LoadText("Data/Seed");
  auto b = assets.LoadText("Data/Seed");
  assets.WaitAll();
  EXPECT_EQ(a.Get(), b.Get());
  EXPECT_EQ(assets.RefCount<TextAsset>("Data/Seed"), 2);
  assets.Release(a);
  EXPECT_EQ(assets.RefCount<TextAsset>("Data/Seed"), 1);
  EXPECT_NE(b.Get(), nullptr);
  assets.Release(b);
  EXPECT_EQ(assets.RefCount<TextAsset>("Data/Seed"), 0);
  EXPECT_EQ(b.Get(), nullptr) << "released assets are gone";
  EXPECT_EQ(assets.LoadedCount(), 0u);
}

// A bad key is not rejected by an exception or a null handle: the request completes like any
// other, with Ok false and the reason in Error, and the same text goes to the log. A key that
// climbs out of the folder and one that starts with a slash get different messages, so callers and
// logs can tell these cases apart.
TEST(AssetManager, MissingAndUnsafeKeysCompleteWithAClearError) {
  testsupport::TempDir dir;
  testsupport::EngineFixture f(dir.Path());
  engine::LogCapture log;
  const struct {
    const char* key;
    const char* error;
  } cases[] = {
      {"Data/GameRoom9", "ASSET: no asset for key 'Data/GameRoom9'"},
      {"../etc/passwd", "ASSET: key '../etc/passwd' leaves the asset folder"},
      {"/etc/passwd", "ASSET: invalid key '/etc/passwd'"},
      {"", "ASSET: invalid key ''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto h = f.engine.Assets().LoadText(c.key);
    f.engine.Assets().WaitAll();
    EXPECT_TRUE(h.IsDone());
    EXPECT_FALSE(h.Ok());
    EXPECT_EQ(h.Error(), c.error);
    EXPECT_TRUE(log.Contains(c.error));
  }
}

// Starts a load in Start and lets a routine wait for it over several frames. The test polls the
// fields from outside, so they are the routine's only output.
struct Loader : engine::Component {
  AssetHandle<TextAsset> handle;
  std::string got;
  // Stays at -1 until the routine has got past its await; the test loops on this value, and frame
  // is written after got so that a finished loop also means the text is there.
  std::int64_t frame = -1;
  // A static coroutine keeps only a copy of the pointer across its suspension, so the component
  // has to be alive when the routine resumes.
  static engine::Routine Load(Loader* self) {
    co_await engine::Await(self->handle);
    // A failed load gives the word "error" instead of dereferencing a null asset, so the test then
    // fails on a readable comparison.
    self->got = self->handle.Ok() ? self->handle.Get()->text : "error";
    self->frame = engine::CurrentTime().frameCount;
  }
  void Start() override {
    // The handle must be assigned before the routine starts, because the routine awaits this very
    // field.
    handle = node().GetScene()->GetEngine().Assets().LoadText("Data/Seed");
    Routines().Start(Load(this));
  }
};

TEST(AssetManager, ARoutineCanAwaitALoad) {
  testsupport::TempDir dir;
  dir.Write("Data/Seed.json", "[1,2,3]");
  testsupport::EngineFixture f(dir.Path());
  auto* loader = f.scene->CreateNode("L")->AddComponent<Loader>();
  // Bounded wait: at most 600 frames with a millisecond's pause after each, so a load that never
  // completes fails the checks below instead of hanging the run. The pause lets the worker make
  // progress between frames.
  for (int i = 0; i < 600 && loader->frame < 0; ++i) {
    f.engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(loader->got, "[1,2,3]");
  EXPECT_GT(loader->frame, 1);
}

// Release brings the count to zero while the load may still be running. WaitAll must still
// complete the handle, so nobody waits for ever, but the text is thrown away: Get is null and
// nothing is counted as loaded.
TEST(AssetManager, ReleasingBeforeTheLoadEndsDropsTheResult) {
  testsupport::TempDir dir;
  dir.Write("Data/Seed.json", "x");
  testsupport::EngineFixture f(dir.Path());
  auto h = f.engine.Assets().LoadText("Data/Seed");
  f.engine.Assets().Release(h);
  f.engine.Assets().WaitAll();
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(h.Get(), nullptr);
  EXPECT_EQ(f.engine.Assets().LoadedCount(), 0u);
}

}  // namespace

namespace {

// The engine's own folder comes first, then the added ones in the order they were added. Data/Seed
// is in the first two, so "source" wins; atlases/objects is missing from the first and present in
// the other two, so the search goes on and stops at "atlas". A key found in none of the three
// fails.
TEST(AssetManager, SearchRootsAreTriedAfterTheRootInOrder) {
  testsupport::TempDir sources;
  testsupport::TempDir built;
  testsupport::TempDir other;
  sources.Write("Data/Seed.json", "source");
  built.Write("Data/Seed.json", "built");
  built.Write("atlases/objects.json", "atlas");
  other.Write("atlases/objects.json", "other");
  testsupport::EngineFixture f(sources.Path());
  f.engine.Assets().AddSearchRoot(built.Path());
  f.engine.Assets().AddSearchRoot(other.Path());
  auto seed = f.engine.Assets().LoadNow<engine::TextAsset>("Data/Seed");
  auto atlas = f.engine.Assets().LoadNow<engine::TextAsset>("atlases/objects");
  ASSERT_TRUE(seed.Ok());
  ASSERT_TRUE(atlas.Ok());
  EXPECT_EQ(seed.Get()->text, "source") << "the sources win over what was built";
  EXPECT_EQ(atlas.Get()->text, "atlas");
  EXPECT_FALSE(f.engine.Assets().LoadNow<engine::TextAsset>("atlases/missing").Ok());
}

// Loads off the main thread look among the folders on the worker, the same folders in the same
// order, as they were when the load was asked for.
TEST(AssetManager, LoadsOnWorkersSearchTheFoldersAsTheyWereWhenAsked) {
  testsupport::TempDir sources;
  testsupport::TempDir built;
  testsupport::TempDir later;
  sources.Write("Data/Seed.json", "source");
  built.Write("Data/Seed.json", "built");
  built.Write("atlases/objects.json", "atlas");
  later.Write("atlases/ui.json", "later");
  testsupport::EngineFixture f(sources.Path());
  engine::AssetManager& assets = f.engine.Assets();
  assets.AddSearchRoot(built.Path());
  auto seed = assets.LoadText("Data/Seed");
  auto atlas = assets.LoadText("atlases/objects");
  auto ui = assets.LoadText("atlases/ui");
  // Added between the requests and WaitAll: if the list of folders were read when the worker gets
  // to the job, the ui load could find its file here and the result would depend on timing.
  assets.AddSearchRoot(later.Path());
  assets.WaitAll();
  ASSERT_TRUE(seed.Ok());
  ASSERT_TRUE(atlas.Ok());
  EXPECT_EQ(seed.Get()->text, "source");
  EXPECT_EQ(atlas.Get()->text, "atlas");
  EXPECT_FALSE(ui.Ok()) << "asked for before its folder was added";
}

}  // namespace

namespace {

// A template read once in a run is answered from memory, at once on the main thread (no file is
// looked for, no worker is involved), whatever its file has become since: a room asking for the
// same kind a thousand times gets the same template each time. One never read is read from its
// file as it is now, and fails when the file is gone.
TEST(AssetManager, ATemplateReadOnceIsAnsweredAtOnceWhateverItsFileBecame) {
  // What happens to the file between the first read, if there is one, and the request under test.
  enum class Then { Same, Changed, Vanished };
  struct Case {
    const char* name;
    bool readBefore;
    Then then;
    const char* tag;  // of the template answered; null: the request fails
  };
  const Case cases[] = {
      {"read before, file the same", true, Then::Same, "first"},
      {"read before, file changed since", true, Then::Changed, "first"},
      {"read before, file gone since", true, Then::Vanished, "first"},
      {"never read, file changed", false, Then::Changed, "second"},
      {"never read, file gone", false, Then::Vanished, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    dir.Write("templates/Cup.json", R"({"format": 1, "root": {"name": "Cup", "tag": "first"}})");
    testsupport::EngineFixture f(dir.Path());
    engine::AssetManager& assets = f.engine.Assets();
    if (c.readBefore) {
      auto first = assets.LoadNow<engine::TemplateData>("Cup");
      ASSERT_TRUE(first.Ok()) << first.Error();
      assets.Release(first);  // nothing holds the load: only the template library remembers it
      ASSERT_EQ(assets.RefCount<engine::TemplateData>("Cup"), 0);
    }
    // Rewriting the tag makes the source of the answer visible: "first" can only come from memory,
    // "second" only from the file as it is now.
    if (c.then == Then::Changed)
      dir.Write("templates/Cup.json", R"({"format": 1, "root": {"name": "Cup", "tag": "second"}})");
    if (c.then == Then::Vanished) std::filesystem::remove(dir.Path() / "templates" / "Cup.json");
    // Capturing starts after the first read, so the check for an empty log at the end covers the
    // second request alone.
    engine::LogCapture log;
    auto again = assets.LoadAsync<engine::TemplateData>("Cup");
    // Must be checked before WaitAll, which would complete the handle either way and hide the
    // difference between memory and file.
    EXPECT_EQ(again.IsDone(), c.readBefore) << "answered at once only from memory";
    assets.WaitAll();
    ASSERT_EQ(again.Ok(), c.tag != nullptr) << again.Error();
    // The failing case ends here, since there is no template to look into; the log has to name the
    // file derived from the key, "Cup" becoming templates/Cup.json.
    if (c.tag == nullptr) {
      EXPECT_TRUE(log.Contains("TEMPLATE: no file 'templates/Cup.json'"));
      continue;
    }
    // The tag is looked up at the top of doc although the file has it inside "root": the
    // template's document holds the root node itself, without the format wrapper.
    const engine::JsonValue* tag = engine::JsonMember(*again.Get()->doc, "tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_STREQ(tag->GetString(), c.tag);
    EXPECT_TRUE(log.Lines().empty());
  }
}

}  // namespace
