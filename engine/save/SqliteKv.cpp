#include "engine/save/SqliteKv.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Long enough for a checkpoint by another connection to finish, short enough not to freeze a frame
// for ever if something holds the file.
constexpr int kBusyTimeoutMs = 2000;

// SQLite's own default: the log is copied into the store file once it holds this many pages.
constexpr int kAutoCheckpointPages = 1000;

Error Fail(std::string message) {
  Log::Write(message);
  return Error{std::move(message)};
}

// Copies the bytes out, because SQLite's pointer is good only until the next step, reset or
// finalize. SQLite gives a null pointer for a zero-length blob, so NULL and empty both come back
// as an empty string here.
std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
  // blob first, bytes second: the order SQLite documents for a stable length.
  const void* data = sqlite3_column_blob(stmt, column);
  const int size = sqlite3_column_bytes(stmt, column);
  if (data == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Asks for the type before reading, which keeps a stored NULL apart from an empty blob. TEXT and
// BLOB both take the default branch.
KvCell ColumnCell(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return KvCell{static_cast<std::int64_t>(sqlite3_column_int64(stmt, column))};
    case SQLITE_FLOAT:
      return KvCell{sqlite3_column_double(stmt, column)};
    case SQLITE_NULL:
      return KvCell{};
    default:
      return KvCell{ColumnBytes(stmt, column)};
  }
}

// A null pointer would bind NULL instead of an empty text/blob.
const char* NonNull(std::string_view s) { return s.data() != nullptr ? s.data() : ""; }

// SQLITE_STATIC means SQLite keeps the pointer instead of copying, so the bytes must stay alive
// until the bindings are cleared. The explicit length lets a key contain NUL bytes.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, NonNull(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindBlob(sqlite3_stmt* stmt, int index, std::string_view bytes) {
  return sqlite3_bind_blob64(stmt, index, NonNull(bytes), bytes.size(), SQLITE_STATIC);
}

// The value column has BLOB affinity, so SQLite converts nothing: 2.0 bound as a double is read
// back as a double, not as the integer 2. A monostate matches no branch and is bound as NULL.
int BindCell(sqlite3_stmt* stmt, int index, const KvCellView& cell) {
  if (const auto* i = std::get_if<std::int64_t>(&cell)) {
    return sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(*i));
  }
  if (const auto* d = std::get_if<double>(&cell)) return sqlite3_bind_double(stmt, index, *d);
  if (const auto* s = std::get_if<std::string_view>(&cell)) return BindBlob(stmt, index, *s);
  return sqlite3_bind_null(stmt, index);
}

// SQLite's word for a file that is not (or no longer) a sound database.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Every row of a query that still reads: forwards until the first error, then backwards from the
// end until the first error, so that only the rows on damaged pages are lost. `read` turns the
// current row into a value keyed by its first column.
template <class Row, class Read>
void ReadWhatReads(sqlite3* db, const char* forward, const char* backward, std::map<std::int64_t, Row>& rows,
                   Read read) {
  for (const char* sql : {forward, backward}) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) rows.insert_or_assign(sqlite3_column_int64(stmt, 0), read(stmt));
    }
    sqlite3_finalize(stmt);
  }
}

// The path a damaged file is moved to: next to it, named for the moment, never over another.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  for (int n = 0;; ++n) {
    std::filesystem::path aside = file;
    aside += Concat(".damaged-", now.count(), n == 0 ? "" : Concat("-", n));
    std::error_code ec;
    if (!std::filesystem::exists(aside, ec) && !ec) return aside;
    if (n > 1000) return aside;
  }
}

}  // namespace

// The limit counts bytes of the key, not of the output, where one control byte takes four
// characters: 0x0a becomes \x0a from its high half 0 and low half 10. Bytes from 0x80 up pass
// through, which leaves UTF-8 text readable.
std::string PrintableKey(std::string_view key) {
  constexpr std::size_t kMaxShown = 120;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < key.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (key.size() > kMaxShown) out += "...";
  return out;
}

SqliteKv::SqliteKv(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

SqliteKv::~SqliteKv() {
  // sqlite3_close refuses while statements are still open, so they go first. Finalizing null does
  // nothing, which lets an Open that failed halfway end here too.
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  sqlite3_finalize(quarantine_);
  if (sqlite3_close(db_) != SQLITE_OK) {
    LogLine() << "SAVE: closing '" << file_.string() << "' failed: " << LastError();
  }
}

std::string SqliteKv::LastError() const {
  return Concat(sqlite3_errmsg(db_), " (code ", sqlite3_extended_errcode(db_), ")");
}

Status SqliteKv::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return Error{LastError()};
  return Status::Ok();
}

Status SqliteKv::Prepare(const char* sql, sqlite3_stmt** stmt) {
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
    return Error{LastError()};
  }
  return Status::Ok();
}

// The saves are the player's alone: the folder is the owner's only and each store file is readable
// and writable by the owner only (SQLite gives its journal files the mode of the store). Folders and
// files made by an older build, or by hand, are tightened with one log line.
void KeepToOwner(const std::filesystem::path& path, mode_t wanted, const char* what) {
  struct stat info {};
  // Only what it is meant to be: a folder as the folder, a regular file as a store.
  const bool wantFolder = (wanted & S_IXUSR) != 0;
  if (stat(path.c_str(), &info) != 0 || (wantFolder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))) return;
  const auto mode = static_cast<unsigned>(info.st_mode & 07777);
  if ((mode & 077) == 0) return;
  if (chmod(path.c_str(), wanted) == 0) {
    char was[8];
    char now[8];
    std::snprintf(was, sizeof was, "%o", mode);
    std::snprintf(now, sizeof now, "%o", static_cast<unsigned>(wanted));
    LogLine() << "SAVE: " << what << " '" << path.string() << "' was open to other users (mode " << was
              << "); tightened to " << now;
  } else {
    LogLine() << "SAVE: " << what << " '" << path.string()
              << "' is open to other users and could not be tightened: " << std::strerror(errno);
  }
}

Result<std::unique_ptr<SqliteKv>> SqliteKv::Open(const std::filesystem::path& dataDir, std::string_view fileName,
                                                 Options options) {
  std::error_code ec;
  if (!std::filesystem::exists(dataDir, ec)) {
    std::filesystem::create_directories(dataDir, ec);
    if (!ec) std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
  }
  if (ec || !std::filesystem::is_directory(dataDir, ec)) {
    return Fail(Concat("SAVE: cannot create data folder '", dataDir.string(),
                       "': ", ec ? ec.message() : std::string("not a folder")));
  }
  KeepToOwner(dataDir, 0700, "data folder");
  const std::filesystem::path file = dataDir / fileName;
  std::string damage;
  auto kv = OpenFile(file, options, damage);
  if (!kv) {
    if (damage.empty()) return Fail(kv.error());
    return Salvage(nullptr, file, options, damage);
  }
  // Damage in a page nothing reads at open (an index, a later row) would fail every save after.
  std::string check;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(kv.value()->db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) check = ColumnBytes(stmt, 0);
  sqlite3_finalize(stmt);
  if (rc == SQLITE_ROW && check == "ok") return kv;
  std::replace(check.begin(), check.end(), '\n', ' ');  // the log line stays one line
  const std::string why = rc == SQLITE_ROW ? "quick check: " + check : kv.value()->LastError();
  if (rc != SQLITE_ROW && !IsDamage(rc)) return Fail(Concat("SAVE: cannot check '", file.string(), "': ", why));
  return Salvage(std::move(kv.value()), file, options, why);
}

Result<std::unique_ptr<SqliteKv>> SqliteKv::OpenFile(const std::filesystem::path& path, Options options,
                                                     std::string& damage) {
  std::filesystem::path file = path;
  bool made = false;
  if (const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
    close(fd);  // made for the owner; SQLite fills it
    made = true;
  } else {
    KeepToOwner(file, 0600, "store");
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (IsDamage(rc)) damage = why;
    sqlite3_close(db);
    return Error{Concat("SAVE: cannot open '", file.string(), "': ", why)};
  }
  // From here the destructor owns the handle.
  std::unique_ptr<SqliteKv> kv(new SqliteKv(db, std::move(file)));
  kv->options_ = options;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  const auto fail = [&kv, &damage](std::string_view what) {
    if (IsDamage(sqlite3_extended_errcode(kv->db_))) damage = kv->LastError();
    return Error{Concat("SAVE: cannot open '", kv->file_.string(), "' (", what, "): ", kv->LastError())};
  };

  // A file made just now holds nothing to protect: its header and tables are written without the
  // journal's syncs, and no checkpoint runs meanwhile. The header is then synced on its own, since
  // SQLite drops the log of a store file it finds empty: a waited-for commit must never sit in a
  // log beside a header the disk may not hold. A power cut before it leaves an empty file, or a
  // torn one that the next open salvages: nothing was stored in it yet.
  if (made) {
    if (!kv->Exec("PRAGMA synchronous=OFF")) return fail("synchronous");
    sqlite3_wal_autocheckpoint(db, 0);
  }

  // journal_mode answers with the mode actually in force; some file systems cannot do WAL.
  sqlite3_stmt* mode = nullptr;
  if (!kv->Prepare("PRAGMA journal_mode=WAL", &mode)) return fail("journal mode");
  const int stepped = sqlite3_step(mode);
  std::string journal;
  if (stepped == SQLITE_ROW) journal = ColumnBytes(mode, 0);
  sqlite3_finalize(mode);
  if (stepped != SQLITE_ROW) return fail("journal mode");
  if (journal != "wal") {
    LogLine() << "SAVE: '" << kv->file_.string() << "' cannot use WAL (journal mode is '" << journal
              << "'); saves stay atomic but are slower";
  }

  if (made) {
    sqlite3_file* store = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &store) != SQLITE_OK || store == nullptr ||
        store->pMethods == nullptr || store->pMethods->xSync(store, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
      return fail("header sync");
    }
  }
  // Both tables in one transaction: one commit for a fresh file, none for one that has them.
  if (!kv->Exec("BEGIN")) return fail("tables");
  if (!kv->Exec("CREATE TABLE IF NOT EXISTS kv("
                "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB)")) {
    return fail("kv table");
  }
  if (!kv->Prepare("INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", &kv->upsert_) ||
      !kv->Prepare("DELETE FROM kv WHERE key = ?1", &kv->erase_)) {
    return fail("kv statements");
  }
  if (options.withQuarantine) {
    if (!kv->Exec("CREATE TABLE IF NOT EXISTS quarantine(id INTEGER PRIMARY KEY, "
                  "key TEXT NOT NULL, value BLOB NOT NULL, quarantined_at INTEGER NOT NULL)")) {
      return fail("quarantine table");
    }
  }
  if (!kv->Exec("COMMIT")) return fail("tables");
  if (made) sqlite3_wal_autocheckpoint(db, kAutoCheckpointPages);
  if (!kv->Exec("PRAGMA synchronous=FULL")) return fail("synchronous");
  if (options.withQuarantine) {
    // The same bad value seen at every open is kept once.
    if (!kv->Prepare("INSERT INTO quarantine(key, value, quarantined_at) SELECT ?1, ?2, ?3 "
                     "WHERE NOT EXISTS (SELECT 1 FROM quarantine WHERE key = ?1 AND value = ?2)",
                     &kv->quarantine_)) {
      return fail("quarantine statement");
    }
  }
  return kv;
}

Result<std::vector<KvRow>> SqliteKv::LoadAll() const {
  if (db_ == nullptr) return Error{"the file was damaged and could not be salvaged"};
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &stmt, nullptr) != SQLITE_OK) {
    return Error{LastError()};
  }
  std::vector<KvRow> rows;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rows.push_back(KvRow{ColumnBytes(stmt, 0), sqlite3_column_int64(stmt, 1), ColumnCell(stmt, 2)});
  }
  std::string why = rc == SQLITE_DONE ? std::string() : LastError();
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Error{std::move(why)};
  return rows;
}

Result<std::vector<QuarantineRow>> SqliteKv::LoadQuarantine() const {
  if (db_ == nullptr) return Error{"the file was damaged and could not be salvaged"};
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value, quarantined_at FROM quarantine ORDER BY id", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    return Error{LastError()};
  }
  std::vector<QuarantineRow> rows;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rows.push_back(QuarantineRow{ColumnBytes(stmt, 0), ColumnBytes(stmt, 1), sqlite3_column_int64(stmt, 2)});
  }
  std::string why = rc == SQLITE_DONE ? std::string() : LastError();
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Error{std::move(why)};
  return rows;
}

void SqliteKv::Abandon() {
  abandoned_ = true;
  if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

Result<std::unique_ptr<SqliteKv>> SqliteKv::Salvage(std::unique_ptr<SqliteKv> damaged,
                                                    const std::filesystem::path& file, Options options,
                                                    const std::string& why) {
  // What still reads, from the open connection or, when the file would not even open for writing,
  // from one that only reads.
  std::map<std::int64_t, KvRow> rows;
  std::map<std::int64_t, QuarantineRow> quarantined;
  sqlite3* reader = damaged != nullptr ? damaged->db_ : nullptr;
  sqlite3* own = nullptr;
  if (reader == nullptr && sqlite3_open_v2(file.c_str(), &own, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    reader = own;
  }
  if (reader != nullptr) {
    ReadWhatReads(reader, "SELECT rowid, key, type, value FROM kv ORDER BY rowid",
                  "SELECT rowid, key, type, value FROM kv ORDER BY rowid DESC", rows, [](sqlite3_stmt* stmt) {
                    return KvRow{ColumnBytes(stmt, 1), sqlite3_column_int64(stmt, 2), ColumnCell(stmt, 3)};
                  });
    ReadWhatReads(reader, "SELECT id, key, value, quarantined_at FROM quarantine ORDER BY id",
                  "SELECT id, key, value, quarantined_at FROM quarantine ORDER BY id DESC", quarantined,
                  [](sqlite3_stmt* stmt) {
                    return QuarantineRow{ColumnBytes(stmt, 1), ColumnBytes(stmt, 2), sqlite3_column_int64(stmt, 3)};
                  });
  }
  sqlite3_close(own);
  if (damaged != nullptr) {
    // Closed as found: no checkpoint into the damaged file, its log goes aside with it.
    sqlite3_db_config(damaged->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    damaged.reset();
  }

  // The file goes aside with its write-ahead log, which belongs to it; a fresh file must not
  // pick the log up.
  const std::filesystem::path aside = AsideName(file);
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) return Fail(Concat("SAVE: '", file.string(), "' is damaged (", why, ") and cannot be moved aside: ", ec.message()));
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path from = file;
    from += suffix;
    std::filesystem::path to = aside;
    to += suffix;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
  }

  std::string again;
  auto fresh = OpenFile(file, options, again);
  if (!fresh) return Fail(fresh.error());
  KvBatch batch;
  std::map<std::string, const KvRow*> byKey;  // a key read twice (a moved row) keeps its last
  for (const auto& [rowid, row] : rows) byKey[row.key] = &row;
  std::vector<std::string> blobs;
  blobs.reserve(byKey.size());
  for (const auto& [key, row] : byKey) {
    KvWrite write{key, false, row->type, {}};
    if (const auto* i = std::get_if<std::int64_t>(&row->value)) write.value = *i;
    if (const auto* d = std::get_if<double>(&row->value)) write.value = *d;
    if (const auto* b = std::get_if<std::string>(&row->value)) write.value = std::string_view(*b);
    batch.writes.push_back(write);
  }
  if (options.withQuarantine) {
    for (auto& [id, row] : quarantined) batch.quarantine.push_back(std::move(row));
  }
  if (Status written = fresh.value()->ApplyOnce(batch); !written) {
    return Fail(Concat("SAVE: '", file.string(), "' was damaged (", why, "); moved aside to '", aside.string(),
                       "', but the fresh file cannot be written: ", written.error()));
  }
  fresh.value()->salvagedFrom_ = aside;
  LogLine() << "SAVE: '" << file.string() << "' was damaged (" << why << "); it is kept as '" << aside.string()
            << "' and a fresh file holds the " << byKey.size() << " values that still read";
  return std::move(fresh.value());
}

Status SqliteKv::Apply(const KvBatch& batch) {
  if (abandoned_) return Status::Ok();
  if (db_ == nullptr) return Error{"the file was damaged and could not be salvaged"};
  Status status = ApplyOnce(batch);
  if (status || !IsDamage(failedCode_)) return status;
  // Damage found at commit: the damaged connection is handed to the salvage, which reads what it
  // can and closes it; this object then takes over the fresh file's connection.
  std::unique_ptr<SqliteKv> damaged(new SqliteKv(std::exchange(db_, nullptr), file_));
  damaged->upsert_ = std::exchange(upsert_, nullptr);
  damaged->erase_ = std::exchange(erase_, nullptr);
  damaged->quarantine_ = std::exchange(quarantine_, nullptr);
  auto fresh = Salvage(std::move(damaged), file_, options_, status.error());
  if (!fresh) return status;
  db_ = std::exchange(fresh.value()->db_, nullptr);
  upsert_ = std::exchange(fresh.value()->upsert_, nullptr);
  erase_ = std::exchange(fresh.value()->erase_, nullptr);
  quarantine_ = std::exchange(fresh.value()->quarantine_, nullptr);
  salvagedFrom_ = fresh.value()->salvagedFrom_;
  salvagedAtCommit_ = true;
  return ApplyOnce(batch);
}

Status SqliteKv::ApplyOnce(const KvBatch& batch) {
  // Runs a bound statement to completion and leaves it ready for the next use.
  const auto run = [this](sqlite3_stmt* stmt, int bindRc) -> Status {
    const int rc = bindRc == SQLITE_OK ? sqlite3_step(stmt) : bindRc;
    Status status = rc == SQLITE_DONE ? Status::Ok() : Status(Error{LastError()});
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return status;
  };

  // Writes into a file deleted under us would succeed and be lost at close: refuse instead.
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
    return Error{"the file was moved or deleted while open"};
  }
  // A recreatable batch skips the syncs of its commit, and no checkpoint may follow it: a
  // checkpoint without syncs would let a later commit overwrite log frames whose pages never
  // reached the store file. The next waited-for commit syncs the log, this batch's frames included.
  if (batch.recreatable) {
    if (Status off = Exec("PRAGMA synchronous=OFF"); !off) return off;
    sqlite3_wal_autocheckpoint(db_, 0);
  }
  const auto waitAgain = [this, &batch](Status status) -> Status {
    if (!batch.recreatable) return status;
    sqlite3_wal_autocheckpoint(db_, kAutoCheckpointPages);
    if (Status full = Exec("PRAGMA synchronous=FULL"); !full && status) return full;
    return status;
  };
  if (Status begun = Exec("BEGIN IMMEDIATE"); !begun) return waitAgain(begun);
  Status status = Status::Ok();
  if (!batch.quarantine.empty() && quarantine_ == nullptr) {
    status = Error{"this file keeps no quarantine"};
  }
  for (const QuarantineRow& row : batch.quarantine) {
    if (!status) break;
    int bind = BindText(quarantine_, 1, row.key);
    if (bind == SQLITE_OK) bind = BindBlob(quarantine_, 2, row.blob);
    if (bind == SQLITE_OK) bind = sqlite3_bind_int64(quarantine_, 3, row.quarantinedAt);
    status = run(quarantine_, bind);
  }
  if (status && batch.clearAll) status = Exec("DELETE FROM kv");
  for (const KvWrite& write : batch.writes) {
    if (!status) break;
    if (write.erase) {
      status = run(erase_, BindText(erase_, 1, write.key));
      continue;
    }
    int bind = BindText(upsert_, 1, write.key);
    if (bind == SQLITE_OK) bind = sqlite3_bind_int64(upsert_, 2, write.type);
    if (bind == SQLITE_OK) bind = BindCell(upsert_, 3, write.value);
    status = run(upsert_, bind);
  }
  if (status) status = Exec("COMMIT");
  // The code of the failure, before a rollback replaces it: damage is salvaged by Apply.
  failedCode_ = status ? SQLITE_OK : sqlite3_extended_errcode(db_);
  // A failed COMMIT may or may not have ended the transaction already.
  if (!status && sqlite3_get_autocommit(db_) == 0) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return waitAgain(std::move(status));
}

}  // namespace engine
