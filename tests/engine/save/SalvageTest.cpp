// Damaged store files are salvaged: moved aside (kept byte for byte), a fresh file made from what
// still reads, saving goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/save/Diagnostics.h"
#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"
#include "engine/save/SqliteKv.h"
#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

using savetest::ReadFile;
using savetest::TempDir;
using savetest::WriteFile;
namespace fs = std::filesystem;

const std::string kHex = "00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210";

// Some small values and one spanning many pages, as a room does.
std::map<std::string, std::string> Values() {
  std::map<std::string, std::string> values;
  std::mt19937 rng(3);
  for (int i = 0; i < 40; ++i) values["Key" + std::to_string(i)] = "value " + std::to_string(rng());
  std::string big;
  while (big.size() < 50'000) big += std::to_string(rng()) + ",";
  values["GameRoom1"] = big;
  return values;
}

// The files of the data folder, by name.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = ReadFile(e.path());
  return files;
}

void Restore(const fs::path& dir, const std::map<std::string, std::string>& files) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) ASSERT_TRUE(WriteFile(dir / name, bytes));
}

fs::path AsideFile(const fs::path& dir, const std::string& prefix) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix + ".damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      return e.path();
    }
  }
  return {};
}

TEST(Salvage, AFileThatIsNoDatabaseIsMovedAsideAndAFreshOneMade) {
  for (const char* name : {"plain.db", "secure.db"}) {
    SCOPED_TRACE(name);
    TempDir tmp;
    const std::string garbage(8192, 'z');
    ASSERT_TRUE(WriteFile(tmp.Path() / name, garbage));
    LogCapture log;
    fs::path salvagedFrom;
    if (std::string(name) == "plain.db") {
      auto store = PlainStore::Open(tmp.Path());
      ASSERT_TRUE(store.ok()) << store.error();
      EXPECT_TRUE((*store)->Keys().empty());
      (*store)->SetInt("After", 1);
      EXPECT_TRUE((*store)->Save().ok());
      salvagedFrom = (*store)->SalvagedFrom();
    } else {
      auto store = SecureStore::Open(tmp.Path(), KeySource::FromHex(kHex));
      ASSERT_TRUE(store.ok()) << store.error();
      EXPECT_FALSE((*store)->IsInMemory());
      (*store)->SetString("After", "1");
      EXPECT_TRUE((*store)->Save().ok());
      salvagedFrom = (*store)->SalvagedFrom();
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("was damaged (file is not a database"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("the 0 values that still read"), std::string::npos) << log.Lines()[0];
    ASSERT_FALSE(salvagedFrom.empty());
    EXPECT_EQ(salvagedFrom, AsideFile(tmp.Path(), name));
    EXPECT_EQ(ReadFile(salvagedFrom), garbage) << "the damaged file is kept as it was";
    // The next start finds a sound file: nothing more to salvage, the new value there.
    LogCapture again;
    auto plain = PlainStore::Open(tmp.Path());
    auto secure = SecureStore::Open(tmp.Path(), KeySource::FromHex(kHex));
    ASSERT_TRUE(plain.ok() && secure.ok());
    EXPECT_TRUE((*plain)->SalvagedFrom().empty() && (*secure)->SalvagedFrom().empty());
    EXPECT_TRUE((*plain)->HasKey("After") || (*secure)->HasKey("After"));
    EXPECT_TRUE(again.Lines().empty()) << again.Lines()[0];
  }
}

// Single-bit flips anywhere in the saved files, a fixed seeded set: the stores always open on disk
// (never in memory), an encrypted value either reads as it was saved or is missing (kept aside),
// and saving works afterwards and reads back at the next open.
TEST(Salvage, BitFlipsNeverStopTheStoresOrTheirSaving) {
  const auto values = Values();
  int salvaged = 0;
  int missing = 0;
  for (const bool withLog : {false, true}) {
    SCOPED_TRACE(withLog ? "with a write-ahead log" : "checkpointed");
    TempDir saved;
    {
      auto secure = SecureStore::Open(saved.Path(), KeySource::FromHex(kHex));
      auto plain = PlainStore::Open(saved.Path());
      ASSERT_TRUE(secure.ok() && plain.ok());
      for (const auto& [key, value] : values) {
        (*secure)->SetString(key, value);
        (*plain)->SetString(key, value);
      }
      ASSERT_TRUE((*secure)->Save().ok() && (*plain)->Save().ok());
      // Left as a crash leaves it: the last commits only in the log.
      if (withLog) {
        (*secure)->SetString("Key0", "changed");
        (*plain)->SetString("Key0", "changed");
        ASSERT_TRUE((*secure)->Save().ok() && (*plain)->Save().ok());
        (*secure)->Abandon();
        (*plain)->Abandon();
      }
    }
    const auto pristine = Files(saved.Path());
    std::vector<std::string> targets;
    for (const auto& [name, bytes] : pristine) {
      if (name.find(".db") != std::string::npos && name.find("-shm") == std::string::npos) targets.push_back(name);
    }
    ASSERT_EQ(targets.size(), withLog ? 4u : 2u);

    std::mt19937_64 rng(withLog ? 26 : 62);
    TempDir work;
    for (int flip = 0; flip < 150; ++flip) {
      auto files = pristine;
      const std::string& target = targets[rng() % targets.size()];
      std::string& bytes = files[target];
      // Every other flip in the first pages (header, schema, the trees), where damage is to the
      // file's structure rather than to one value.
      const std::size_t at = rng() % (flip % 2 == 0 ? bytes.size() : std::min<std::size_t>(bytes.size(), 16384));
      const int bit = static_cast<int>(rng() % 8);
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
      SCOPED_TRACE(target + " byte " + std::to_string(at) + " bit " + std::to_string(bit));
      Restore(work.Path(), files);
      LogCapture log;
      {
        auto secure = SecureStore::Open(work.Path(), KeySource::FromHex(kHex));
        auto plain = PlainStore::Open(work.Path());
        ASSERT_TRUE(secure.ok()) << secure.error();
        ASSERT_TRUE(plain.ok()) << plain.error();
        ASSERT_FALSE((*secure)->IsInMemory());
        salvaged += (*secure)->SalvagedFrom().empty() ? 0 : 1;
        salvaged += (*plain)->SalvagedFrom().empty() ? 0 : 1;
        for (const auto& [key, value] : values) {
          const auto read = (*secure)->GetString(key);
          if (!read) {
            ++missing;
            continue;
          }
          if (!(withLog && key == "Key0")) {
            EXPECT_EQ(*read, value) << key;
          }
        }
        (*secure)->SetString("After", "yes");
        (*plain)->SetInt("After", 1);
        ASSERT_TRUE((*secure)->Save().ok());
        ASSERT_TRUE((*plain)->Save().ok());
      }
      auto secure = SecureStore::Open(work.Path(), KeySource::FromHex(kHex));
      auto plain = PlainStore::Open(work.Path());
      ASSERT_TRUE(secure.ok() && plain.ok());
      EXPECT_EQ((*secure)->GetString("After", ""), "yes");
      EXPECT_EQ((*plain)->GetInt("After"), 1);
    }
  }
  // The set reaches the salvage, and some flips cost values: the test is not of untouched files.
  EXPECT_GT(salvaged, 0);
  EXPECT_GT(missing, 0);
}

// Damage the open check did not see, found by a commit: the commit salvages, then writes, and the
// values this run holds are all written again.
TEST(Salvage, DamageFoundAtCommitIsSalvagedAndTheSaveGoesThrough) {
  TempDir tmp;
  std::string chunk(1000, 'v');
  {
    auto store = PlainStore::Open(tmp.Path());
    ASSERT_TRUE(store.ok());
    for (int i = 0; i < 4000; ++i) (*store)->SetString("Key" + std::to_string(i), chunk);
    ASSERT_TRUE((*store)->Save().ok());
  }
  auto store = PlainStore::Open(tmp.Path());
  ASSERT_TRUE(store.ok());
  ASSERT_TRUE((*store)->SalvagedFrom().empty());
  // Pages past what the connection keeps in its cache, overwritten under it.
  const std::string bytes = ReadFile(tmp.Path() / "plain.db");
  std::string damaged = bytes;
  for (std::size_t i = 8192; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5);
  ASSERT_TRUE(WriteFile(tmp.Path() / "plain.db", damaged));

  LogCapture log;
  for (int i = 0; i < 4000; i += 7) (*store)->SetString("Key" + std::to_string(i), "changed");
  ASSERT_TRUE((*store)->Save().ok()) << (log.Lines().empty() ? "" : log.Lines().back());
  ASSERT_FALSE((*store)->SalvagedFrom().empty());
  EXPECT_EQ(ReadFile((*store)->SalvagedFrom()), damaged);
  EXPECT_TRUE(log.Contains("was damaged")) << (log.Lines().empty() ? "" : log.Lines().back());
  store.value().reset();

  auto reopened = PlainStore::Open(tmp.Path());
  ASSERT_TRUE(reopened.ok());
  EXPECT_TRUE((*reopened)->SalvagedFrom().empty());
  ASSERT_EQ((*reopened)->Keys().size(), 4000u) << "everything the run held is in the fresh file";
  EXPECT_EQ((*reopened)->GetString("Key7"), "changed");
  EXPECT_EQ((*reopened)->GetString("Key8"), chunk);
}

// Problems with saved data are kept in the data folder even while the console log is off.
TEST(Salvage, SaveProblemsReachTheDiagnosticsFileWithTheLogOff) {
  TempDir tmp;
  const bool wasEnabled = Log::IsEnabled();
  Log::SetEnabled(false);
  {
    auto diagnostics = SaveDiagnostics::Start(tmp.Path());
    ASSERT_NE(diagnostics, nullptr);
    ASSERT_TRUE(WriteFile(tmp.Path() / "plain.db", std::string(8192, 'z')));
    Log::Write("TEMPLATE: not about saved data");
    ASSERT_TRUE(PlainStore::Open(tmp.Path()).ok());
  }
  Log::SetEnabled(wasEnabled);
  const std::string kept = ReadFile(tmp.Path() / SaveDiagnostics::kFileName);
  EXPECT_NE(kept.find("Z SAVE: '" + (tmp.Path() / "plain.db").string() + "' was damaged"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("TEMPLATE"), std::string::npos) << kept;
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 1) << kept;
}

TEST(Salvage, TheDiagnosticsFileStaysUnderItsCap) {
  TempDir tmp;
  constexpr std::size_t kCap = 300;
  {
    auto diagnostics = SaveDiagnostics::Start(tmp.Path(), kCap);
    ASSERT_NE(diagnostics, nullptr);
    for (int i = 0; i < 40; ++i) Log::Write("SAVE: problem " + std::to_string(i));
    Log::Write("SAVE: " + std::string(1000, 'x'));  // longer than the cap on its own
    Log::Write("SAVE: the last one");
  }
  const std::string current = ReadFile(tmp.Path() / SaveDiagnostics::kFileName);
  const std::string older = ReadFile(tmp.Path() / (std::string(SaveDiagnostics::kFileName) + ".1"));
  EXPECT_LE(current.size(), kCap);
  EXPECT_LE(older.size(), kCap);
  EXPECT_NE(current.find("SAVE: the last one\n"), std::string::npos) << current;
  EXPECT_EQ((current + older).find("problem 0\n"), std::string::npos) << "the oldest lines go";
  EXPECT_GT(std::count(older.begin(), older.end(), 'x'), 200) << "a line longer than the cap is cut, not dropped";
}

}  // namespace
}  // namespace engine
