/*
 * Exercises SecureStore on real files: values are saved, then reopened, damaged, opened with
 * another key, cut off by a crash or starved of disk space, and read back. Stores are often opened
 * in an inner scope so that they are closed before the raw helpers go to the same secure.db
 * through SqliteKv, below the encryption, to read or replace sealed bytes. The log counts as
 * behaviour here, so a LogCapture is set up just before the step under test and its lines are
 * checked. Crashes and full disks are played out in a forked child that opens its own store and
 * reports through its wait status, after which the parent reopens the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/save/SecureStore.h"
#include "engine/save/SqliteKv.h"
#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

using savetest::ExitedWith;
using savetest::ReadFile;
using savetest::RunInChild;
using savetest::TempDir;
using savetest::WriteFile;
using Keys = std::vector<std::string>;
namespace fs = std::filesystem;

// Checked at compile time: a copy would leave two objects holding pending changes for the same
// file.
static_assert(!std::is_copy_constructible_v<SecureStore> && std::is_move_constructible_v<SecureStore>);

// 64 hex digits, the 32 bytes that a key file holds. The second key differs, for opening a file
// with a key that did not seal it.
const std::string kHexA = "00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210";
const std::string kHexB = "ffeeddccbbaa99887766554433221100fedcba98765432100123456789abcdef";
// A sealed value is this header, ciphertext as long as the plain value, then the tag: the 3 bytes
// of "one" take 25 + 3 + 16 = 44. The first ciphertext byte is therefore at index kHeader, which
// is where the tests aim their damage.
constexpr std::size_t kHeader = 1 + 24;  // format byte + nonce
constexpr std::size_t kTag = 16;

// Records a failure and returns null when the open fails, since a fatal ASSERT cannot be used in a
// function that returns a value. Callers check for null before they use the store. The default hex
// key keeps key files out of tests that are not about them.
std::unique_ptr<SecureStore> OpenStore(const fs::path& dir, const KeySource& key = KeySource::FromHex(kHexA)) {
  auto store = SecureStore::Open(dir, key);
  if (!store) {
    ADD_FAILURE() << store.error();
    return nullptr;
  }
  return std::move(store).value();
}

// Straight at the file, below the store: what an attacker or a bad disk would change.
std::unique_ptr<SqliteKv> OpenRaw(const fs::path& dir) {
  // The quarantine option is on because Quarantined reads the kept copies through a connection
  // opened here.
  auto kv = SqliteKv::Open(dir, "secure.db", {.withQuarantine = true});
  if (!kv) {
    ADD_FAILURE() << kv.error();
    return nullptr;
  }
  return std::move(kv).value();
}

// Returns nullopt when there is no such row, and also when the file cannot be opened or its rows
// cannot be read; a failed open has already been recorded by OpenRaw.
std::optional<KvRow> RawRow(const fs::path& dir, std::string_view key) {
  auto kv = OpenRaw(dir);
  if (!kv) return std::nullopt;
  auto rows = kv->LoadAll();
  if (!rows) return std::nullopt;
  for (KvRow& row : rows.value()) {
    if (row.key == key) return std::move(row);
  }
  return std::nullopt;
}

// Gives an empty string when the row is absent or holds something other than a string, so callers
// that need the bytes compare the size or content as well.
std::string RawBlob(const fs::path& dir, std::string_view key) {
  const auto row = RawRow(dir, key);
  const auto* blob = row ? std::get_if<std::string>(&row->value) : nullptr;
  return blob != nullptr ? *blob : std::string();
}

// Replaces the stored bytes without sealing them. The batch refers to the caller's bytes, which
// must stay alive until Apply returns. A failed ASSERT leaves only this helper, and the calling
// test runs on.
void PutRaw(const fs::path& dir, std::string_view key, std::string_view blob) {
  auto kv = OpenRaw(dir);
  ASSERT_NE(kv, nullptr);
  KvBatch batch;
  // The type is 1, the same as the store itself gives a string row, so that the blob is the only
  // thing wrong with the row.
  batch.writes.push_back({key, false, 1, KvCellView{blob}});
  ASSERT_TRUE(kv->Apply(batch));
}

// A failure is recorded and yields an empty list, so a caller that expects copies fails on the
// size check too.
std::vector<QuarantineRow> Quarantined(const fs::path& dir) {
  auto kv = OpenRaw(dir);
  if (!kv) return {};
  auto rows = kv->LoadQuarantine();
  if (!rows) {
    ADD_FAILURE() << rows.error();
    return {};
  }
  return std::move(rows).value();
}

// Guarded so the optimiser sees no write past the end.
std::string Flip(std::string blob, std::size_t at, unsigned char bits = 0x01) {
  // XOR changes just the bits that are set: format byte 0x01 with bits 0x03 becomes 0x02. An index
  // past the end returns the blob unchanged.
  if (at < blob.size()) blob[at] = static_cast<char>(static_cast<unsigned char>(blob[at]) ^ bits);
  return blob;
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
// file that cannot be examined gives 0, which does not pass for 0600.
unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The same three changes are made twice, first dropped by closing without a save and then saved,
// so the two reopens show that closing alone does not write them.
TEST(SecureStore, ReadsSeeUnsavedWritesAndOnlySavedOnesSurviveReopen) {
  TempDir tmp;
  // This subfolder does not exist yet, so the first open has to create it.
  const auto dir = tmp.Path() / "fresh";
  const auto mutate = [](SecureStore& store) {
    store.SetString("unsaved", "u");
    store.SetString("overwritten", "new");
    store.DeleteKey("deleted");
  };
  {
    auto store = OpenStore(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("kept"), std::nullopt);
    store->SetString("kept", "k");
    store->SetString("overwritten", "old");
    store->SetString("deleted", "d");
    ASSERT_TRUE(store->Save());
    mutate(*store);
    EXPECT_EQ(store->GetString("overwritten"), "new");
    EXPECT_FALSE(store->HasKey("deleted"));
    EXPECT_EQ(store->GetString("deleted", "gone"), "gone");
    // The comparison depends on order: Keys gives sorted names with the unsaved additions and
    // deletions already applied.
    EXPECT_EQ(store->Keys(), (Keys{"kept", "overwritten", "unsaved"}));
  }
  {
    auto store = OpenStore(dir);
    ASSERT_NE(store, nullptr);
    // "deleted" is back and "unsaved" is gone, as the first round of changes was never saved.
    EXPECT_EQ(store->Keys(), (Keys{"deleted", "kept", "overwritten"}));
    EXPECT_EQ(store->GetString("overwritten"), "old");
    mutate(*store);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore(dir);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Keys(), (Keys{"kept", "overwritten", "unsaved"}));
  EXPECT_EQ(store->GetString("overwritten"), "new");
}

// A save that skips the disk's syncs still counts as saved, and leaves the file as ready for an
// ordinary save as before: both are there after reopening, in a fresh folder and an existing one.
TEST(SecureStore, RecreatableSaveIsKeptAndLaterSavesStillWork) {
  TempDir dir;
  // The round is part of each key, so the second pass cannot succeed on values that the first one
  // left in the shared folder.
  for (const std::string round : {"first", "again"}) {
    {
      auto store = OpenStore(dir.Path());
      ASSERT_NE(store, nullptr);
      store->SetString("seed-" + round, "shipped");
      EXPECT_TRUE(store->HasPending());
      ASSERT_TRUE(store->SaveRecreatable());
      EXPECT_FALSE(store->HasPending());
      store->SetString("room-" + round, "played");
      ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("seed-" + round), "shipped");
    EXPECT_EQ(store->GetString("room-" + round), "played");
  }
}

TEST(SecureStore, ValuesAndKeysRoundTripExactly) {
  std::string bytes(1 << 20, '\0');
  // Because 131 is odd, the low byte takes all 256 values in every run of 256 positions: 7, 138,
  // then 269, which wraps to 13.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
  // Strings with a NUL inside are built with an explicit length, since a plain literal would end
  // at the first NUL. "Game", the NUL and "Room" make 4 + 1 + 4 = 9 bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"empty", ""},
      {"unicode", "Ünïcödé 🌸 梅谷"},
      {"injection", "'); DROP TABLE kv; --"},
      {"nul inside", std::string("a\0b\0", 4)},
      {"not utf-8", "\xff\xfe\x80"},
      {"1 MiB of every byte", bytes},
      {"'); DROP TABLE kv; --", "key injection"},
      {std::string("Game\0Room", 9), "nul in the key"},
      {"", "empty key"},
      {"部屋", "unicode key"},
  };
  TempDir dir;
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    for (const auto& [key, value] : cases) store->SetString(key, value);
    ASSERT_TRUE(store->Save());
  }
  // Captures the reopen, where a value that no longer decrypts would be logged.
  LogCapture log;
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log.Lines().empty());
  // A key cut short at its NUL, or two keys merged into one, would show up in this count.
  EXPECT_EQ(store->Keys().size(), std::size(cases));
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(PrintableKey(key));
    const auto got = store->GetString(key);
    // The optional is compared as a whole, so a missing value does not pass for the empty one.
    // EXPECT_TRUE and a size are used so that a mismatch does not print a megabyte of bytes.
    EXPECT_TRUE(got == value) << (got ? std::to_string(got->size()) + " bytes" : "missing");
  }
}

// Saves one value twice and compares the stored bytes, which must differ although the plain text
// and the key are the same.
TEST(SecureStore, ValuesAreSealedAtRestWithAFreshNonceEverySave) {
  const std::string secret = "plumvale-marker: the cellar key is under the mat";
  TempDir dir;
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    store->SetString("GameRoom1", secret);
    ASSERT_TRUE(store->Save());
  }
  // SQLite's write-ahead log receives committed pages before the main file does, so both are
  // searched for the plain text.
  for (const char* file : {"secure.db", "secure.db-wal"}) {
    EXPECT_EQ(ReadFile(dir.Path() / file).find(secret), std::string::npos) << file;
  }
  const auto row = RawRow(dir.Path(), "GameRoom1");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->type, 1);
  const std::string first = RawBlob(dir.Path(), "GameRoom1");
  // The plain text is 48 bytes long, so the blob is 25 + 48 + 16 = 89: nothing is padded or
  // compressed.
  ASSERT_EQ(first.size(), kHeader + secret.size() + kTag);
  EXPECT_EQ(first[0], '\x01');

  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    store->SetString("GameRoom1", secret);  // same value again
    ASSERT_TRUE(store->Save());
  }
  const std::string second = RawBlob(dir.Path(), "GameRoom1");
  ASSERT_EQ(second.size(), first.size());
  // Bytes 1 to 24 are the nonce, after the format byte. A store that skipped writing an unchanged
  // value would leave them equal and fail here.
  EXPECT_NE(second.substr(1, 24), first.substr(1, 24));
  EXPECT_NE(second.substr(kHeader), first.substr(kHeader));
}

// Each kind of damage goes through four opens: seen and copied, seen again without a second copy,
// overwritten with a new value, and then read cleanly.
TEST(SecureStore, UnreadableValueReadsAsMissingAndIsKeptInQuarantine) {
  using Make = std::function<std::string(std::string own, const std::string& other)>;
  // Each maker gets the sealed bytes of GameRoom1 and GameRoom2 and returns what to put under
  // GameRoom1. In the last case the bytes are intact and sealed with the right key, so the open
  // can reject them only if a sealed value is tied to the key name it was stored under.
  const std::pair<const char*, Make> cases[] = {
      {"flipped ciphertext byte", [](std::string b, auto&) { return Flip(b, kHeader + 3); }},
      {"flipped tag byte", [](std::string b, auto&) { return Flip(b, b.size() - 1); }},
      {"flipped nonce byte", [](std::string b, auto&) { return Flip(b, 5); }},
      {"unknown format byte", [](std::string b, auto&) { return Flip(b, 0, 0x03); }},
      {"tag cut short", [](std::string b, auto&) { return b.substr(0, b.size() - 1); }},
      {"cut to the header", [](std::string b, auto&) { return b.substr(0, kHeader); }},
      {"empty", [](std::string, auto&) { return std::string(); }},
      {"moved from another key", [](std::string, const std::string& other) { return other; }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    {
      auto store = OpenStore(dir.Path());
      ASSERT_NE(store, nullptr);
      store->SetString("GameRoom1", "room one layout");
      store->SetString("GameRoom2", "room two layout");
      ASSERT_TRUE(store->Save());
    }
    // Both blobs are read after the store has closed, and the raw connections close again before
    // the next open.
    const std::string bad = make(RawBlob(dir.Path(), "GameRoom1"), RawBlob(dir.Path(), "GameRoom2"));
    PutRaw(dir.Path(), "GameRoom1", bad);

    const auto expectOneCopy = [&] {
      const auto rows = Quarantined(dir.Path());
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].key, "GameRoom1");
      EXPECT_EQ(rows[0].blob, bad);
      // The copy carries the time at which it was made; a minute of slack covers a slow machine.
      EXPECT_LE(std::abs(rows[0].quarantinedAt - NowSeconds()), 60);
    };
    {
      // Must be in place before the open, because values are decrypted and the bad one is reported
      // there, not at the first read.
      LogCapture log;
      auto store = OpenStore(dir.Path());
      ASSERT_NE(store, nullptr);
      EXPECT_FALSE(store->HasKey("GameRoom1"));
      EXPECT_EQ(store->GetString("GameRoom1"), std::nullopt);
      EXPECT_EQ(store->GetString("GameRoom1", "def"), "def");
      EXPECT_EQ(store->Keys(), (Keys{"GameRoom2"}));
      EXPECT_EQ(store->GetString("GameRoom2"), "room two layout");
      const auto lines = log.Lines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("SAVE: value of 'GameRoom1'"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("failed to decrypt"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("quarantine"), std::string::npos) << lines[0];
      // Checked while the store is still open and before any Save: the copy is committed by the
      // open itself.
      expectOneCopy();

      store->SetString("Other", "x");
      ASSERT_TRUE(store->Save());
    }
    expectOneCopy();
    EXPECT_EQ(RawBlob(dir.Path(), "GameRoom1"), bad);  // a save of another key left it alone
    {
      LogCapture log;
      auto store = OpenStore(dir.Path());  // seen again: logged again, copied once
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(log.Lines().size(), 1u);
      store->SetString("GameRoom1", "rebuilt");
      ASSERT_TRUE(store->Save());
    }
    expectOneCopy();
    // With a readable value in the row again, the copy still lying in quarantine causes no further
    // log line.
    LogCapture log;
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("GameRoom1"), "rebuilt");
    EXPECT_TRUE(log.Lines().empty());
  }
}

// Two values are damaged so that each way of clearing the mark, setting and deleting, has its own;
// the third stays intact for contrast.
TEST(SecureStore, AnUnreadableValueIsMarkedUntilItIsSetOrDeleted) {
  TempDir dir;
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    store->SetString("GameRoom1", "room one");
    store->SetString("GameRoom2", "room two");
    store->SetString("GameRoom3", "room three");
    ASSERT_TRUE(store->Save());
  }
  PutRaw(dir.Path(), "GameRoom1", Flip(RawBlob(dir.Path(), "GameRoom1"), kHeader + 2));
  PutRaw(dir.Path(), "GameRoom2", Flip(RawBlob(dir.Path(), "GameRoom2"), kHeader + 2));
  LogCapture log;
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->IsUnreadable("GameRoom1"));
  EXPECT_TRUE(store->IsUnreadable("GameRoom2"));
  EXPECT_FALSE(store->IsUnreadable("GameRoom3"));
  EXPECT_FALSE(store->IsUnreadable("GameRoom4"));  // never stored
  store->SetString("GameRoom1", "a new room one");
  store->DeleteKey("GameRoom2");
  // The marks go as soon as the change is made in memory. No Save has run at this point.
  EXPECT_FALSE(store->IsUnreadable("GameRoom1"));
  EXPECT_FALSE(store->IsUnreadable("GameRoom2"));
}

TEST(SecureStore, AStoreInMemoryKeepsItsValuesButNeverSaysTheyAreSaved) {
  TempDir dir;
  auto store = SecureStore::InMemory();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_FALSE(store->HasKey("GameRoom1"));
  store->SetString("GameRoom1", "room one");
  EXPECT_EQ(store->GetString("GameRoom1", ""), "room one");
  {
    LogCapture log;
    EXPECT_FALSE(store->Save());
    // The message is streamed only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  }
  // Still there after the refused save, for the rest of the run.
  EXPECT_EQ(store->GetString("GameRoom1", ""), "room one");
  auto onDisk = OpenStore(dir.Path());
  ASSERT_NE(onDisk, nullptr);
  EXPECT_FALSE(onDisk->IsInMemory());
}

// Opening with the wrong key succeeds with no values to show. The rows stay in the file as they
// were, which is why the right key can still read them afterwards.
TEST(SecureStore, WrongKeyQuarantinesValuesButTheRightKeyStillOpensThem) {
  TempDir dir;
  {
    auto store = OpenStore(dir.Path(), KeySource::FromHex(kHexA));
    ASSERT_NE(store, nullptr);
    store->SetString("GameRoom1", "one");
    store->SetString("GameRoom2", "two");
    ASSERT_TRUE(store->Save());
  }
  {
    LogCapture log;
    auto store = OpenStore(dir.Path(), KeySource::FromHex(kHexB));
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("'GameRoom1'"));
    EXPECT_TRUE(log.Contains("'GameRoom2'"));
    // After this save the file holds rows sealed under both keys, so at the next open with the
    // first key this one is the value that cannot be read.
    store->SetString("fresh", "sealed with B");
    ASSERT_TRUE(store->Save());
  }
  EXPECT_EQ(Quarantined(dir.Path()).size(), 2u);

  LogCapture log;
  auto store = OpenStore(dir.Path(), KeySource::FromHex(kHexA));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("GameRoom1"), "one");
  EXPECT_EQ(store->GetString("GameRoom2"), "two");
  EXPECT_FALSE(store->HasKey("fresh"));
  // One line, for 'fresh': the two rooms read normally again even though copies of them were put
  // in quarantine.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("'fresh'"));
}

// An unreadable value is hidden from Keys and HasKey, yet both ways of deleting must still reach
// its row in the file.
TEST(SecureStore, DeletingAnUnreadableRowRemovesItButKeepsItsCopy) {
  const std::pair<const char*, std::function<void(SecureStore&)>> cases[] = {
      {"DeleteKey", [](SecureStore& store) { store.DeleteKey("GameRoom1"); }},
      {"DeleteAll", [](SecureStore& store) { store.DeleteAll(); }},
  };
  for (const auto& [name, erase] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    {
      auto store = OpenStore(dir.Path());
      ASSERT_NE(store, nullptr);
      store->SetString("GameRoom1", "one");
      ASSERT_TRUE(store->Save());
    }
    const std::string bad = Flip(RawBlob(dir.Path(), "GameRoom1"), kHeader);
    PutRaw(dir.Path(), "GameRoom1", bad);
    {
      auto store = OpenStore(dir.Path());
      ASSERT_NE(store, nullptr);
      erase(*store);
      ASSERT_TRUE(store->Save());
    }
    EXPECT_FALSE(RawRow(dir.Path(), "GameRoom1").has_value());
    const auto rows = Quarantined(dir.Path());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].blob, bad);

    LogCapture log;
    // With the row gone there is nothing left to decrypt, so this open logs nothing, while the
    // copy remains.
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(log.Lines().empty());
  }
}

// The damaged bytes must not be lost: while the copy cannot be stored, the save that would
// overwrite them has to fail as well.
TEST(SecureStore, CopyThatCannotBeWrittenAtOpenIsWrittenByTheNextSave) {
  TempDir dir;
  // 204,800 bytes, well above the 65,536 byte cap set in the child, so the copy cannot fit.
  const std::string big(200 * 1024, 'q');
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    store->SetString("GameRoom1", big);
    ASSERT_TRUE(store->Save());
  }
  const std::string bad = Flip(RawBlob(dir.Path(), "GameRoom1"), kHeader + 1000);
  PutRaw(dir.Path(), "GameRoom1", bad);

  // The size cap applies to the whole process, so it is set in a child. Exit codes 2 to 7 name the
  // step that failed and 0 means that all went as expected.
  const int status = RunInChild([&] {
    // Room for SQLite's shared-memory index, not for a 200 KB copy in the log.
    if (!savetest::LimitFileSize(64 * 1024)) return 2;
    LogCapture log;
    auto opened = SecureStore::Open(dir.Path(), KeySource::FromHex(kHexA));
    if (!opened) return 3;
    if (!log.Contains("into quarantine yet")) return 4;
    SecureStore& store = **opened;
    store.SetString("GameRoom1", "rebuilt");
    if (store.Save()) return 5;  // still no room: neither the copy nor the overwrite
    // Only the soft limit was lowered, so the same process can raise it again and retry with the
    // store it already has open.
    if (!savetest::LimitFileSize(RLIM_INFINITY)) return 6;
    return store.Save() ? 0 : 7;
  });
  ASSERT_TRUE(ExitedWith(status, 0)) << status;
  const auto rows = Quarantined(dir.Path());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].blob, bad);
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("GameRoom1"), "rebuilt");
}

// Runs once with a path chosen by the caller and once with secure.key in the data folder; in both,
// the first open makes the key and the second must read the same one.
TEST(SecureStore, KeyFileIsMadeOwnerOnlyOnFirstOpenAndReused) {
  for (const bool chosenPath : {false, true}) {
    SCOPED_TRACE(chosenPath ? "chosen path" : "default path");
    TempDir tmp;
    const auto dir = tmp.Path() / "data";
    fs::create_directories(tmp.Path() / "keys");
    const fs::path keyPath = chosenPath ? tmp.Path() / "keys" / "room.key" : dir / "secure.key";
    const KeySource source = chosenPath ? KeySource::FromFile(keyPath) : KeySource::FromDefaultFile();
    {
      const mode_t old = umask(0);  // 0600 must come from the store, not from the umask
      auto store = OpenStore(dir, source);
      // The umask belongs to the whole process, so it is put back before any check can leave the
      // test.
      umask(old);
      ASSERT_NE(store, nullptr);
      store->SetString("GameRoom1", "one");
      ASSERT_TRUE(store->Save());
    }
    ASSERT_TRUE(fs::is_regular_file(keyPath));
    EXPECT_EQ(ModeOf(keyPath), 0600u);
    const std::string key = ReadFile(keyPath);
    ASSERT_EQ(key.size(), 32u);
    EXPECT_NE(key, std::string(32, '\0'));
    // concat appends without a separator, giving for example "room.key.tmp"; no such temporary
    // file may be left beside the key.
    EXPECT_FALSE(fs::exists(fs::path(keyPath).concat(".tmp")));
    // secure.key is present exactly when the default path was used, so a chosen path does not
    // leave a second key in the data folder.
    EXPECT_EQ(fs::exists(dir / "secure.key"), !chosenPath);

    auto store = OpenStore(dir, source);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("GameRoom1"), "one");
    EXPECT_EQ(ReadFile(keyPath), key);

    // Another folder gets a key of its own.
    TempDir other;
    ASSERT_NE(OpenStore(other.Path(), KeySource::FromDefaultFile()), nullptr);
    EXPECT_NE(ReadFile(other.Path() / "secure.key"), key);
  }
}

TEST(SecureStore, KeyFileOfTheWrongLengthFailsOpenAndIsLeftAlone) {
  // An empty file, one byte either side of 32, and 64, the length the key would have if written as
  // hex digits.
  for (const std::size_t size : {0u, 31u, 33u, 64u}) {
    SCOPED_TRACE(size);
    TempDir dir;
    const std::string content(size, 'k');
    ASSERT_TRUE(WriteFile(dir.Path() / "secure.key", content));
    LogCapture log;
    auto store = SecureStore::Open(dir.Path(), KeySource::FromDefaultFile());
    ASSERT_FALSE(store.ok());
    EXPECT_NE(store.error().find(Concat("holds ", size, " bytes instead of 32")), std::string::npos) << store.error();
    // The returned error is also the one line logged, word for word.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{store.error()});
    EXPECT_EQ(ReadFile(dir.Path() / "secure.key"), content);
  }
}

TEST(SecureStore, KeyFileOpenToOthersIsTightenedWithAWarning) {
  // Readable by group and others, writable by the group, and readable by others alone: access for
  // either party is enough to trigger the tightening.
  for (const unsigned mode : {0644u, 0660u, 0604u}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    const auto keyPath = dir.Path() / "secure.key";
    {
      auto store = OpenStore(dir.Path(), KeySource::FromDefaultFile());
      ASSERT_NE(store, nullptr);
      store->SetString("GameRoom1", "one");
      ASSERT_TRUE(store->Save());
    }
    ASSERT_EQ(chmod(keyPath.c_str(), mode), 0);
    LogCapture log;
    auto store = OpenStore(dir.Path(), KeySource::FromDefaultFile());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("GameRoom1"), "one");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("tightened to 0600"));
    EXPECT_EQ(ModeOf(keyPath), 0600u);
  }
}

// A new key could not open the values already sealed, so the open has to fail and leave room for
// the old key to be put back.
TEST(SecureStore, MissingKeyFileWithSealedValuesFailsOpenRatherThanMakingANewKey) {
  TempDir dir;
  const auto keyPath = dir.Path() / "secure.key";
  {
    auto store = OpenStore(dir.Path(), KeySource::FromDefaultFile());
    ASSERT_NE(store, nullptr);
    store->SetString("GameRoom1", "one");
    ASSERT_TRUE(store->Save());
  }
  const std::string key = ReadFile(keyPath);
  fs::remove(keyPath);

  LogCapture log;
  auto failed = SecureStore::Open(dir.Path(), KeySource::FromDefaultFile());
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("is missing"), std::string::npos) << failed.error();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{failed.error()});
  // The failed open made no key file, which would otherwise stand where the real key has to
  // return.
  EXPECT_FALSE(fs::exists(keyPath));

  ASSERT_TRUE(WriteFile(keyPath, key));
  // Unlike the mode given at creation, chmod is not subject to the umask, so the file has exactly
  // 0600.
  ASSERT_EQ(chmod(keyPath.c_str(), 0600), 0);
  auto store = OpenStore(dir.Path(), KeySource::FromDefaultFile());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("GameRoom1"), "one");
}

TEST(SecureStore, ExplicitHexKeyOpensWhatItSealedInEitherCaseAndMakesNoKeyFile) {
  TempDir dir;
  {
    auto store = OpenStore(dir.Path(), KeySource::FromHex(kHexA));
    ASSERT_NE(store, nullptr);
    store->SetString("GameRoom1", "one");
    ASSERT_TRUE(store->Save());
  }
  std::string upper = kHexA;
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char may hold.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  auto store = OpenStore(dir.Path(), KeySource::FromHex(upper));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("GameRoom1"), "one");
  EXPECT_FALSE(fs::exists(dir.Path() / "secure.key"));
}

TEST(SecureStore, MalformedHexKeyFailsOpenWithoutEchoingIt) {
  std::string withNul = kHexA;
  withNul[10] = '\0';
  // Apart from the first two and the empty one, the cases are still 64 characters long, so a check
  // of the length alone would let them through. The string with a NUL also fails a parser that
  // stops at the first one.
  const std::pair<const char*, std::string> cases[] = {
      {"one digit short", kHexA.substr(1)},
      {"one digit long", kHexA + "0"},
      {"not a hex digit", Concat("g", kHexA.substr(1))},
      {"space inside", Concat(kHexA.substr(0, 31), " ", kHexA.substr(32))},
      {"0x prefix", Concat("0x", kHexA.substr(2))},
      {"nul inside", withNul},
      {"empty", ""},
  };
  for (const auto& [name, digits] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    LogCapture log;
    auto store = SecureStore::Open(dir.Path(), KeySource::FromHex(digits));
    ASSERT_FALSE(store.ok());
    // rfind with position 0 tests whether the message starts with the prefix.
    EXPECT_EQ(store.error().rfind("SAVE: ", 0), 0u) << store.error();
    EXPECT_NE(store.error().find("hex digits"), std::string::npos) << store.error();
    // These 16 digits occur unbroken in each case but the empty one, as the changes fall outside
    // them, so an error that quoted its input would contain them.
    EXPECT_EQ(store.error().find(kHexA.substr(12, 16)), std::string::npos) << store.error();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{store.error()});
    EXPECT_TRUE(fs::is_empty(dir.Path()));  // refused before touching the disk
  }
}

TEST(SecureStore, CrashAfterASaveLosesOnlyTheUnsavedChange) {
  TempDir dir;
  const int status = RunInChild([&] {
    auto store = SecureStore::Open(dir.Path(), KeySource::FromDefaultFile());
    if (!store) return 2;
    (*store)->SetString("A", "saved");
    if (!(*store)->Save()) return 3;
    (*store)->SetString("B", "never saved");
    (*store)->SetString("A", "changed after the save");
    // SIGKILL cannot be caught, so no destructor runs and the store is never closed.
    raise(SIGKILL);
    return 4;
  });
  // Death by the signal is required; an ordinary exit, such as code 2 or 3 from a failed step,
  // does not count.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  LogCapture log;
  auto store = OpenStore(dir.Path(), KeySource::FromDefaultFile());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Keys(), (Keys{"A"}));
  EXPECT_EQ(store->GetString("A"), "saved");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SecureStore, SaveOnAFullDiskFailsAndKeepsChangesForRetry) {
  TempDir dir;
  // 1,048,576 bytes against a cap of 262,144, so the commit must run out of room.
  const std::string big(1 << 20, 's');
  const int status = RunInChild([&] {
    auto opened = SecureStore::Open(dir.Path(), KeySource::FromHex(kHexA));
    if (!opened) return 2;
    SecureStore& store = **opened;
    store.SetString("small", "kept");
    if (!store.Save()) return 3;
    store.SetString("big", big);
    // An addition and a deletion go into the same failed save, so the retry has to carry both
    // kinds of change.
    store.DeleteKey("small");
    if (!savetest::LimitFileSize(256 * 1024)) return 4;
    LogCapture log;
    const Status failed = store.Save();
    if (failed.ok()) return 5;
    // The failure is logged exactly once, with the same text that Save returns.
    if (log.Lines() != std::vector<std::string>{failed.error()}) return 6;
    if (store.GetString("big") != big || store.HasKey("small")) return 7;
    if (!savetest::LimitFileSize(RLIM_INFINITY)) return 8;
    // Nothing is set again before this call: the store itself must have kept the changes that
    // failed.
    return store.Save() ? 0 : 9;
  });
  ASSERT_TRUE(ExitedWith(status, 0)) << status;
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  // "small" is gone, so the retry carried out the deletion as well as the write.
  EXPECT_EQ(store->Keys(), (Keys{"big"}));
  EXPECT_TRUE(store->GetString("big") == big);  // 1 MiB: not worth printing
}

// The room's autosave: each save made while the one before is still being written. They must
// reach the file one after the other in the order asked for, and closing the store must write the
// one in flight and those queued behind it.

TEST(SecureStore, BackgroundSavesKeepTheirOrderAndClosingFinishesThem) {
  TempDir dir;
  // The promise, the mutex and the list are declared before the store's scope because the makers
  // use them while the store is closing.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::mutex mutex;
  std::vector<int> made;
  constexpr int kSaves = 5;
  {
    auto store = OpenStore(dir.Path());
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < kSaves; ++i) {
      // The maker has to run off this thread. The first one waits for a release that comes only
      // after the loop, so running it here would block for good.
      store->SetStringLater("room", [&, i] {
        if (i == 0) released.wait();  // the first save stays in flight until all are asked for
        std::lock_guard lock(mutex);
        made.push_back(i);
        return "room " + std::to_string(i);
      });
      store->SetString("camera", "camera " + std::to_string(i));
      store->SaveInBackground();
    }
    EXPECT_EQ(store->GetString("camera"), "camera 4");  // reads see the newest value at once
    release.set_value();
  }  // closed here, without waiting first
  // All five values were made although each was soon replaced: a newer value does not cancel a
  // save already queued. The list is read without the lock because closing the store has finished
  // the saves.
  EXPECT_EQ(made, (std::vector<int>{0, 1, 2, 3, 4}));
  auto reopened = OpenStore(dir.Path());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetString("room"), "room 4");
  EXPECT_EQ(reopened->GetString("camera"), "camera 4");
}

TEST(SecureStore, AValueMadeLaterIsMadeOnceWhoeverWantsItFirst) {
  TempDir dir;
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  // Counts runs of the maker: the save after the read must use the value already made rather than
  // make it again.
  int calls = 0;
  store->SetStringLater("room", [&calls] {
    ++calls;
    return std::string("made");
  });
  EXPECT_EQ(store->GetString("room"), "made");  // a read before any save makes it here
  store->SaveInBackground();
  // The second store opened below reads the file while this one is still open, so the write must
  // have finished first.
  store->WaitForSaves();
  EXPECT_EQ(store->GetString("room"), "made");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(OpenStore(dir.Path())->GetString("room"), "made");
}

// A synchronous Save asked for after background ones runs after them, so an older value in
// flight never lands over it.
TEST(SecureStore, ASaveAfterBackgroundSavesLandsLast) {
  TempDir dir;
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  // The delay keeps the older value in flight long enough for a Save that did not wait its turn to
  // overtake it.
  store->SetStringLater("room", [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::string("older");
  });
  store->SaveInBackground();
  store->SetString("room", "newer");
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(OpenStore(dir.Path())->GetString("room"), "newer");
}

TEST(SecureStore, ABackgroundSaveOnAFullDiskIsReportedOnceAndRetriedByTheNextSave) {
  TempDir dir;
  const std::string big(1 << 20, 's');
  // The store is opened inside the child, so its background saves run in the process that has the
  // cap, and only the exit status comes back to the parent.
  const int status = RunInChild([&] {
    auto opened = SecureStore::Open(dir.Path(), KeySource::FromHex(kHexA));
    if (!opened) return 2;
    SecureStore& store = **opened;
    store.SetString("small", "kept");
    if (!store.Save()) return 3;
    store.SetStringLater("big", [&big] { return big; });
    store.DeleteKey("small");
    if (!savetest::LimitFileSize(256 * 1024)) return 4;
    LogCapture log;
    store.SaveInBackground();
    store.WaitForSaves();
    // The two changes are the new "big" and the deletion of "small".
    if (log.Lines().size() != 1 || log.Lines()[0].rfind("SAVE: could not save 2 changes to '", 0) != 0) return 5;
    // The first call reports the failure and clears it, so the second must return false.
    if (!store.TakeFailedSave() || store.TakeFailedSave()) return 6;  // told once
    // The failed changes still show in reads, so the value made for the save was not lost with it.
    if (store.GetString("big") != big || store.HasKey("small")) return 7;
    if (!savetest::LimitFileSize(RLIM_INFINITY)) return 8;
    store.SaveInBackground();  // nothing changed since: what failed is written now
    store.WaitForSaves();
    return store.TakeFailedSave() ? 9 : 0;
  });
  ASSERT_TRUE(ExitedWith(status, 0)) << status;
  auto store = OpenStore(dir.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Keys(), (Keys{"big"}));
  EXPECT_TRUE(store->GetString("big") == big);
}

}  // namespace
}  // namespace engine
