#pragma once

// Internal to engine/save: the SQLite file both preference stores sit on. Not part of the
// game-facing API; tests use it to look at (and tamper with) what was written.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One SQLite cell: NULL, INTEGER, REAL or BLOB. Strings are always BLOBs so NUL bytes and
// invalid UTF-8 come back byte for byte.
using KvCell = std::variant<std::monostate, std::int64_t, double, std::string>;
// The same for writing, without copying large values into the batch.
using KvCellView = std::variant<std::monostate, std::int64_t, double, std::string_view>;

struct KvRow {
  std::string key;
  std::int64_t type = 0;  // meaning chosen by the store that owns the file
  KvCell value;
};

struct QuarantineRow {
  std::string key;
  std::string blob;
  std::int64_t quarantinedAt = 0;  // unix seconds
};

struct KvWrite {
  std::string_view key;
  bool erase = false;  // true: delete the row, type/value unused
  std::int64_t type = 0;
  KvCellView value;
};

// Everything one Save makes durable. Applied in a single transaction, in this order: the
// quarantine copies first, so no write below can replace an unreadable value that has no copy.
struct KvBatch {
  std::vector<QuarantineRow> quarantine;
  bool clearAll = false;
  std::vector<KvWrite> writes;
  // Committed without waiting for the disk: only for what a later start makes again when a power
  // cut takes it back (a fresh folder's seeds). The next waited-for commit makes it durable too.
  bool recreatable = false;
};

class SqliteKv {
 public:
  struct Options {
    bool withQuarantine = false;
  };

  // Creates dataDir if needed and opens (or creates) dataDir/fileName in WAL mode with
  // synchronous=FULL. Logs one "SAVE: ..." line on failure.
  //
  // A file SQLite finds damaged (not a database, a malformed page, a failed quick check) is
  // salvaged instead of failing: it is moved aside with its journal (kept, never deleted; see
  // SalvagedFrom), and a fresh file is made holding every row and quarantined value that still
  // read, with one log line. Damage found at a later commit is salvaged the same way.
  static Result<std::unique_ptr<SqliteKv>> Open(const std::filesystem::path& dataDir, std::string_view fileName,
                                                Options options);
  ~SqliteKv();
  SqliteKv(const SqliteKv&) = delete;
  SqliteKv& operator=(const SqliteKv&) = delete;

  Result<std::vector<KvRow>> LoadAll() const;
  Result<std::vector<QuarantineRow>> LoadQuarantine() const;

  // BEGIN IMMEDIATE ... COMMIT; on any failure rolls back and returns the SQLite message
  // (does not log: the store knows what the batch meant).
  Status Apply(const KvBatch& batch);

  // For a run that is taken as ended at once, as a crash would end it: every later Apply writes
  // nothing (and reports success), and closing leaves the write-ahead log as it is, so the file is
  // exactly what the crash left.
  void Abandon();

  const std::filesystem::path& File() const { return file_; }

  // Where the damaged file went, when this run salvaged it (empty otherwise).
  const std::filesystem::path& SalvagedFrom() const { return salvagedFrom_; }
  // True once after a commit found the file damaged and salvaged it: rows the damage took are
  // gone from the fresh file, so the store writes everything it holds again.
  bool TakeSalvagedAtCommit() { return std::exchange(salvagedAtCommit_, false); }

 private:
  SqliteKv(sqlite3* db, std::filesystem::path file);
  // `damage` receives SQLite's message when the failure is a damaged file.
  static Result<std::unique_ptr<SqliteKv>> OpenFile(const std::filesystem::path& file, Options options,
                                                    std::string& damage);
  // Moves the damaged file aside and opens a fresh one holding the rows that still read.
  static Result<std::unique_ptr<SqliteKv>> Salvage(std::unique_ptr<SqliteKv> damaged,
                                                   const std::filesystem::path& file, Options options,
                                                   const std::string& why);
  Status ApplyOnce(const KvBatch& batch);
  Status Exec(const char* sql);
  Status Prepare(const char* sql, sqlite3_stmt** stmt);
  std::string LastError() const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* quarantine_ = nullptr;
  Options options_;
  bool abandoned_ = false;
  std::filesystem::path salvagedFrom_;
  bool salvagedAtCommit_ = false;
  int failedCode_ = 0;  // SQLite's code for the last failed ApplyOnce
};

// The in-memory side both stores keep: what reads see, and which keys differ from the file.
// Keys are remembered rather than values, so a large pending value is held once.
template <class V>
class PendingKv {
 public:
  // A value read back at open: visible, nothing to save.
  void Load(std::string key, V value) { values_.insert_or_assign(std::move(key), std::move(value)); }

  const V* Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
  }
  void Set(std::string_view key, V value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_.emplace(key);
  }
  // Marked even when nothing is visible: the file may hold a row reads cannot see.
  void Erase(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    dirty_.emplace(key);
  }
  void Clear() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
  }
  // The key is to be written again (its value, or its removal) by the next save.
  void MarkDirty(std::string_view key) { dirty_.emplace(key); }
  // Every visible value is to be written again (the file lost rows to damage).
  void MarkAllDirty() {
    for (const auto& entry : values_) dirty_.insert(entry.first);
  }
  // The file is to be cleared and every visible value written again (a clear that did not reach it).
  void MarkClearAll() {
    clearAll_ = true;
    MarkAllDirty();
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
  }

  bool HasPending() const { return clearAll_ || !dirty_.empty(); }
  std::size_t PendingCount() const { return dirty_.size() + (clearAll_ ? 1 : 0); }
  bool ClearAllPending() const { return clearAll_; }
  const std::set<std::string, std::less<>>& DirtyKeys() const { return dirty_; }
  void MarkSaved() {
    dirty_.clear();
    clearAll_ = false;
  }

 private:
  std::map<std::string, V, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
};

// Key names go into log lines; control bytes would split or garble the line.
std::string PrintableKey(std::string_view key);

}  // namespace engine
