/*
 * Checks the key-value store PlainStore on real files: what reads see before a save, which values
 * survive closing, a crash, a kill or a full disk, and what a failure reports. The usual path is
 * to change a store, let it close and open the same folder again, because only the second open
 * shows what reached the file. Crashes and the file size limit are played out in a child process;
 * the parent then judges its exit status and the folder it left. SqliteKv is used directly where a
 * test needs rows or a failing batch that PlainStore's setters do not produce.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"
#include "engine/save/SqliteKv.h"
#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

using savetest::ExitedWith;
using savetest::RunInChild;
using savetest::TempDir;
using Value = PlainStore::Value;
using Keys = std::vector<std::string>;

static_assert(!std::is_copy_constructible_v<PlainStore> && std::is_move_constructible_v<PlainStore>);

// Returns null after recording the failure, so callers check the pointer with ASSERT_NE before
// using it. ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand
// in a function that returns one.
std::unique_ptr<PlainStore> OpenStore(const std::filesystem::path& dir) {
  auto store = PlainStore::Open(dir);
  if (!store) {
    ADD_FAILURE() << store.error();
    return nullptr;
  }
  return std::move(store).value();
}

void SetValue(PlainStore& store, std::string_view key, const Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
  if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Bit-exact, so -0.0 and NaN count.
bool SameValue(const std::optional<Value>& got, const Value& want) {
  // Comparing the index first means that the std::get below cannot throw on a value of another
  // type.
  if (!got || got->index() != want.index()) return false;
  if (const auto* f = std::get_if<float>(&want)) {
    const float g = std::get<float>(*got);
    if (std::isnan(*f)) return std::isnan(g);
    // memcmp tells -0.0 from 0.0, which == would call equal.
    return std::memcmp(&g, f, sizeof g) == 0;
  }
  return *got == want;
}

TEST(PlainStore, ReadsSeeUnsavedWritesAtOnce) {
  TempDir dir;
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);

  EXPECT_EQ(store->GetInt("coins", -7), -7);
  EXPECT_EQ(store->GetString("name", "nobody"), "nobody");
  EXPECT_FALSE(store->Get("coins").has_value());

  store->SetInt("coins", 42);
  store->SetFloat("volume", 0.75f);
  store->SetString("name", "Ada");
  EXPECT_EQ(store->GetInt("coins"), 42);
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(store->GetString("name"), "Ada");
  EXPECT_TRUE(store->HasKey("volume"));
  EXPECT_EQ(store->Keys(), (Keys{"coins", "name", "volume"}));
  EXPECT_EQ(store->Get("coins"), Value{42});

  store->DeleteKey("coins");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins", -7), -7);

  store->DeleteAll();
  EXPECT_TRUE(store->Keys().empty());
  store->SetInt("coins", 3);
  EXPECT_EQ(store->Keys(), (Keys{"coins"}));
}

TEST(PlainStore, ReopenedStoreSeesOnlySavedValues) {
  TempDir tmp;
  const auto dir = tmp.Path() / "not" / "yet" / "made";
  // The same insert, overwrite and delete run twice, first without a Save and then with one, so
  // Save alone makes the difference between the two results.
  const auto mutate = [](PlainStore& store) {
    store.SetInt("unsaved", 2);
    store.SetString("overwritten", "new");
    store.DeleteKey("deleted");
  };
  {
    auto store = OpenStore(dir);
    ASSERT_NE(store, nullptr);
    store->SetInt("kept", 1);
    store->SetString("overwritten", "old");
    store->SetInt("deleted", 5);
    ASSERT_TRUE(store->Save());
    mutate(*store);  // dropped: the store closes without Save
  }
  {
    auto store = OpenStore(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Keys(), (Keys{"deleted", "kept", "overwritten"}));
    EXPECT_EQ(store->GetString("overwritten"), "old");
    EXPECT_EQ(store->GetInt("deleted"), 5);
    mutate(*store);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore(dir);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Keys(), (Keys{"kept", "overwritten", "unsaved"}));
  EXPECT_EQ(store->GetString("overwritten"), "new");
}

// See the same test of the encrypted store.
TEST(PlainStore, RecreatableSaveIsKeptAndLaterSavesStillWork) {
  TempDir dir;
  // The second round opens a folder that has already been through both kinds of save; the suffix
  // gives it keys of its own, so a value left from the first round cannot pass for a new one.
  for (const std::string round : {"first", "again"}) {
    {
      auto store = OpenStore(dir.Path());
      ASSERT_NE(store, nullptr);
      store->SetInt("flag-" + round, 1);
      EXPECT_TRUE(store->HasPending());
      ASSERT_TRUE(store->SaveRecreatable());
      EXPECT_FALSE(store->HasPending());
      store->SetInt("setting-" + round, 2);
      ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("flag-" + round), 1);
    EXPECT_EQ(store->GetInt("setting-" + round), 2);
  }
}

TEST(PlainStore, DeleteAllIsDurableOnlyAfterSaveAndKeepsLaterSets) {
  TempDir dir;
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    ASSERT_TRUE(store->Save());
    // Neither this clear nor the set after it is saved, so the next open must find a and b and no
    // c.
    store->DeleteAll();
    store->SetInt("c", 3);
  }
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Keys(), (Keys{"a", "b"}));
    store->DeleteAll();
    store->SetInt("c", 3);
    store->SetInt("a", 10);  // set again after the clear: must survive it
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  // b is gone and a holds 10: the clear came before the set within one save, and that order has to
  // be kept.
  EXPECT_EQ(store->Keys(), (Keys{"a", "c"}));
  EXPECT_EQ(store->GetInt("a"), 10);
}

TEST(PlainStore, SettingAnotherTypeReplacesTheValue) {
  const Value kinds[] = {Value{7}, Value{2.5f}, Value{std::string("seven")}};
  TempDir dir;
  std::vector<std::pair<std::string, Value>> expected;
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    for (const Value& first : kinds) {
      for (const Value& second : kinds) {
        if (first.index() == second.index()) continue;
        const std::string key = Concat("k", first.index(), second.index());
        SetValue(*store, key, first);
        SetValue(*store, key, second);
        expected.emplace_back(key, second);
      }
    }
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  for (const auto& [key, want] : expected) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store->Get(key), want);
    // The wrong-type getters fall back to their defaults.
    EXPECT_EQ(store->GetInt(key, -1), std::holds_alternative<std::int32_t>(want) ? 7 : -1);
    // No conversion takes place: a key that holds the int 7 gives -1.0 here, not 7.0.
    EXPECT_EQ(store->GetFloat(key, -1.0f), std::holds_alternative<float>(want) ? 2.5f : -1.0f);
    EXPECT_EQ(store->GetString(key, "def"), std::holds_alternative<std::string>(want) ? "seven" : "def");
  }
}

TEST(PlainStore, ValuesAndKeysRoundTripExactly) {
  std::string bytes(1 << 20, '\0');
  // 131 is odd, so it shares no factor with 256 and each run of 256 bytes holds every byte value
  // once, zero included; the first two are 7 and 138.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
  // Strings with a nul inside are given with their length, since the constructor from a plain
  // literal would stop at the first nul. Odd text is tried as keys as well as values.
  const std::pair<std::string, Value> cases[] = {
      {"empty", Value{std::string()}},
      {"unicode", Value{std::string("Ünïcödé 🌸 梅谷 ")}},
      {"quotes", Value{std::string("it's \"quoted\" \\ back")}},
      {"injection", Value{std::string("'); DROP TABLE kv; --")}},
      {"nul inside", Value{std::string("a\0b\0", 4)}},
      {"not utf-8", Value{std::string("\xff\xfe\x80 ok")}},
      {"1 MiB of every byte", Value{bytes}},
      {"'); DROP TABLE kv; --", Value{1}},
      {"名前", Value{2}},
      {std::string("k\0ey", 4), Value{3}},
      {"", Value{4}},
      {"int min", Value{std::numeric_limits<std::int32_t>::min()}},
      {"int max", Value{std::numeric_limits<std::int32_t>::max()}},
      {"minus one", Value{-1}},
      {"negative zero", Value{-0.0f}},
      {"infinity", Value{std::numeric_limits<float>::infinity()}},
      {"minus infinity", Value{-std::numeric_limits<float>::infinity()}},
      {"nan", Value{std::numeric_limits<float>::quiet_NaN()}},
      {"smallest denormal", Value{FLT_TRUE_MIN}},
      {"largest", Value{FLT_MAX}},
      {"a tenth", Value{0.1f}},
  };
  TempDir dir;
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    for (const auto& [key, value] : cases) SetValue(*store, key, value);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Keys().size(), std::size(cases));
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(PrintableKey(key));
    EXPECT_TRUE(SameValue(store->Get(key), value));
  }
}

TEST(PlainStore, CrashAfterASaveLosesOnlyTheUnsavedChange) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "SIGKILL" : "_exit");
    TempDir dir;
    // The callback's return value becomes the child's exit code, so 2 or 3 tells which step
    // failed.
    const int status = RunInChild([&] {
      auto store = PlainStore::Open(dir.Path());
      if (!store) return 2;
      (*store)->SetInt("A", 1);
      if (!(*store)->Save()) return 3;
      (*store)->SetInt("B", 2);
      (*store)->SetInt("A", 100);
      // SIGKILL cannot be caught, so no destructor runs. In the other round the callback returns
      // and the store is destroyed with its changes unsaved.
      if (killed) raise(SIGKILL);
      return 0;
    });
    EXPECT_TRUE(killed ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL : ExitedWith(status, 0)) << status;
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("A"), 1);
    EXPECT_FALSE(store->HasKey("B"));
  }
}

TEST(PlainStore, KillDuringManySavesKeepsEverySaveWhole) {
  // Ties the text to its number: a save applied only in part would leave a mirror that starts with
  // another number than the counter.
  const auto Mirror = [](std::int32_t i) { return std::to_string(i) + std::string(32 * 1024, '.'); };
  TempDir dir;
  // Each round continues from what the last one left, so recovery after a kill is used too.
  for (const int acksBeforeKill : {1, 2, 3, 5, 8, 13, 21, 34, 55}) {
    SCOPED_TRACE(acksBeforeKill);
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(acks[0]);
      auto opened = PlainStore::Open(dir.Path());
      if (!opened) _exit(2);
      PlainStore& store = **opened;
      // Starts one past the saved counter, so numbers keep rising across rounds and an old value
      // cannot be taken for a new one.
      for (std::int32_t i = store.GetInt("counter") + 1; i < 1'000'000; ++i) {
        // Three keys that must always move together; the padding makes each save span many
        // pages, so a kill often lands inside one.
        store.SetInt("counter", i);
        store.SetString("mirror", Mirror(i));
        store.SetInt("negated", -i);
        if (!store.Save()) _exit(3);
        // Sent only after Save has returned, so receiving i proves that save i had finished.
        if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
      }
      // _exit ends the child here; returning would let it run on as a second copy of the test
      // program.
      _exit(5);
    }
    ASSERT_GT(pid, 0);
    // The parent must give up its copy of the write end. Otherwise the reads below would never see
    // the end of the pipe once the child is dead, and the loop that drains it would wait forever.
    close(acks[1]);
    std::int32_t lastAck = 0;
    int received = 0;
    std::int32_t ack = 0;
    // Also ends if the child dies early, because read then returns 0; the checks after the wait
    // report it.
    while (received < acksBeforeKill && read(acks[0], &ack, sizeof ack) == sizeof ack) {
      lastAck = ack;
      ++received;
    }
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting first means that no further ack can arrive, while those already written stay
    // readable in the pipe.
    waitpid(pid, &status, 0);
    while (read(acks[0], &ack, sizeof ack) == sizeof ack) lastAck = ack;  // acks sent before death
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early: " << status;
    ASSERT_EQ(received, acksBeforeKill);

    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    const std::int32_t counter = store->GetInt("counter");
    const std::string mirror = store->GetString("mirror");
    EXPECT_TRUE(mirror == Mirror(counter)) << "counter " << counter << ", mirror starts " << mirror.substr(0, 12);
    EXPECT_EQ(store->GetInt("negated"), -counter);
    // Every acknowledged save is there; at most one more committed before the ack went out.
    EXPECT_GE(counter, lastAck);
    // If the last ack was 7, the counter may be 7, or 8 when the kill fell between the commit and
    // the write to the pipe.
    EXPECT_LE(counter, lastAck + 1);
  }
}

TEST(PlainStore, SaveOnAFullDiskFailsAndKeepsChangesForRetry) {
  for (const bool retry : {false, true}) {
    SCOPED_TRACE(retry ? "retried" : "given up");
    TempDir dir;
    const std::string big(1 << 20, 'r');
    // The limit counts for a whole process, so it is set in a child, where it cannot disturb the
    // test runner.
    const int status = RunInChild([&] {
      LogCapture log;
      auto opened = PlainStore::Open(dir.Path());
      if (!opened) return 2;
      PlainStore& store = **opened;
      store.SetString("small", "kept");
      if (!store.Save()) return 3;
      store.SetString("big", big);
      store.SetString("small", "changed");
      if (!savetest::LimitFileSize(256 * 1024)) return 4;
      const Status failed = store.Save();
      if (failed.ok()) return 5;
      // find returning 0 means that the message starts with this text. The 2 changes are big and
      // small.
      if (failed.error().find("SAVE: could not save 2 changes") != 0) return 6;
      if (log.Lines() != std::vector<std::string>{failed.error()}) return 7;
      if (store.GetString("big") != big || store.GetString("small") != "changed") return 8;
      if (!retry) return 0;
      // With the limit lifted, Save is called again without setting anything anew: the changes
      // must still be pending from the failed attempt.
      if (!savetest::LimitFileSize(RLIM_INFINITY)) return 9;
      return store.Save() ? 0 : 10;
    });
    ASSERT_TRUE(ExitedWith(status, 0)) << status;
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("small"), retry ? "changed" : "kept");
    EXPECT_TRUE(store->GetString("big") == (retry ? big : ""));  // 1 MiB: not worth printing
  }
}

TEST(PlainStore, SaveAfterTheDataFolderVanishedFailsAndKeepsChanges) {
  TempDir tmp;
  const auto dir = tmp.Path() / "data";
  auto store = OpenStore(dir);
  ASSERT_NE(store, nullptr);
  store->SetInt("level", 3);
  ASSERT_TRUE(store->Save());

  // On POSIX systems a file that is still open can be written after its name is gone, so writing
  // alone would not reveal the loss. Save has to report it.
  std::filesystem::remove_all(dir);
  store->SetInt("level", 4);
  LogCapture log;
  const Status saved = store->Save();
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find("moved or deleted"), std::string::npos) << saved.error();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{saved.error()});
  EXPECT_EQ(store->GetInt("level"), 4);
}

TEST(PlainStore, OpenFailsWithAClearErrorWhenTheFileCannotBeUsed) {
  struct Case {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
    const char* expected;
  };
  const Case cases[] = {
      {"data folder is a file",
       [](const std::filesystem::path& root) {
         EXPECT_TRUE(savetest::WriteFile(root / "data", "x"));
         return root / "data";
       },
       "cannot create data folder"},
      {"plain.db is a folder",
       [](const std::filesystem::path& root) {
         std::filesystem::create_directories(root / "plain.db");
         return root;
       },
       "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const auto dir = c.prepare(tmp.Path());
    LogCapture log;
    auto store = PlainStore::Open(dir);
    ASSERT_FALSE(store.ok());
    EXPECT_EQ(store.error().rfind("SAVE: ", 0), 0u) << store.error();
    EXPECT_NE(store.error().find(c.expected), std::string::npos) << store.error();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{store.error()});
  }
}

TEST(PlainStore, RowsThisBuildCannotReadAreSkippedWithOneLineEach) {
  TempDir dir;
  {
    // Written through SqliteKv, since PlainStore has no setter that makes rows like the bad ones
    // here. The inner scope closes the file before the store opens it.
    auto kv = SqliteKv::Open(dir.Path(), "plain.db", {});
    ASSERT_TRUE(kv.ok()) << kv.error();
    KvBatch batch;
    // Type 1 is read as an int, as the good row shows. 1 << 40 is beyond the 32-bit range, so the
    // row is skipped rather than cut down.
    batch.writes = {
        {"good", false, 1, KvCellView{std::int64_t{5}}},
        {"from the future", false, 99, KvCellView{std::int64_t{1}}},
        {"int holding text", false, 1, KvCellView{std::string_view("5")}},
        {"int too wide", false, 1, KvCellView{std::int64_t{1} << 40}},
    };
    ASSERT_TRUE((*kv)->Apply(batch));
  }
  LogCapture log;
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Keys(), (Keys{"good"}));
  EXPECT_EQ(store->GetInt("good"), 5);
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Contains("'from the future' (type 99)"));

  // A Set replaces the unreadable row like any other.
  store->SetInt("int too wide", 8);
  ASSERT_TRUE(store->Save());
  // Closed before the next line, because an assignment alone would open the second store while the
  // first still existed.
  store.reset();
  store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("int too wide"), 8);
}

// A batch that fails after BEGIN must not leave the transaction open: every later Save would fail.
TEST(SqliteKv, FailedBatchLeavesTheFileReadyForTheNext) {
  TempDir dir;
  auto kv = SqliteKv::Open(dir.Path(), "plain.db", {});
  ASSERT_TRUE(kv.ok()) << kv.error();
  KvBatch failing;
  failing.quarantine.push_back({"k", "blob", 1});  // plain.db keeps no quarantine
  // A valid write in the same batch; it must not be left behind when the batch fails, so "lost"
  // may not appear later.
  failing.writes.push_back({"lost", false, 1, KvCellView{std::int64_t{1}}});
  EXPECT_FALSE((*kv)->Apply(failing).ok());

  KvBatch next;
  next.writes.push_back({"kept", false, 1, KvCellView{std::int64_t{2}}});
  ASSERT_TRUE((*kv)->Apply(next));
  const auto rows = (*kv)->LoadAll();
  ASSERT_TRUE(rows.ok()) << rows.error();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->front().key, "kept");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

unsigned ModeOf(const std::filesystem::path& path) {
  return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u;
}

TEST(PlainStore, SavesAreTheOwnersOnly) {
  namespace fs = std::filesystem;
  {
    SCOPED_TRACE("a new data folder");
    TempDir dir;
    const fs::path data = dir.Path() / "new" / "plumvale";
    LogCapture log;
    auto store = PlainStore::Open(data);
    ASSERT_TRUE(store.ok()) << store.error();
    (*store)->SetInt("Sound", 1);
    ASSERT_TRUE((*store)->Save().ok());
    EXPECT_EQ(ModeOf(data), 0700u);
    // Listed while the store is still open, so that files kept beside it during use are checked
    // too.
    for (const fs::directory_entry& file : fs::directory_iterator(data)) {
      SCOPED_TRACE(file.path().filename().string());
      EXPECT_EQ(ModeOf(file.path()), 0600u) << "the store and its journal";
    }
    EXPECT_TRUE(log.Lines().empty());
  }
  {
    SCOPED_TRACE("a folder and a store made open to everyone");
    TempDir dir;
    const fs::path data = dir.Path() / "old";
    fs::create_directories(data);
    fs::permissions(data, fs::perms(0755));
    { auto made = PlainStore::Open(data); }
    // The open above creates plain.db and also tightens the folder, which is why the folder's mode
    // has to be loosened a second time below.
    fs::permissions(data / "plain.db", fs::perms(0644));
    fs::permissions(data, fs::perms(0755));
    LogCapture log;
    auto store = PlainStore::Open(data);
    ASSERT_TRUE(store.ok()) << store.error();
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(data / "plain.db"), 0600u);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"SAVE: data folder '" + data.string() +
                                                         "' was open to other users (mode 755); tightened to 700",
                                                     "SAVE: store '" + (data / "plain.db").string() +
                                                         "' was open to other users (mode 644); tightened to 600"}));
  }
}

}  // namespace
}  // namespace engine
