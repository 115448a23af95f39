#include "engine/save/SecureStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/save/SaveWriter.h"
#include "engine/save/SqliteKv.h"

namespace engine {
namespace {

constexpr std::string_view kFileName = "secure.db";
constexpr std::string_view kKeyFileName = "secure.key";

// The type column of secure.db; the format of the sealed blob itself is its first byte.
constexpr std::int64_t kTypeSealed = 1;

// Sealed blob, format 1: version byte || 24-byte nonce || ciphertext with 16-byte tag.
// The key name is the associated data, so a blob copied under another key does not open.
constexpr unsigned char kFormatV1 = 1;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Where the ciphertext starts: 1 + 24 = 25. With the tag, a sealed value is 25 + 16 = 41 bytes
// longer than its plain text.
constexpr std::size_t kHeaderBytes = 1 + kNonceBytes;
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
static_assert(kKeyBytes == 32 && kNonceBytes == 24);

using Key = std::array<unsigned char, kKeyBytes>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

Error Fail(std::string message) {
  Log::Write(message);
  return Error{std::move(message)};
}

std::string Octal(unsigned value) {
  // A 32-bit value has at most 11 octal digits, so the buffer cannot overflow and ec needs no
  // check. Mode 0644 is 420 in decimal and comes out as "0644".
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, 8);
  std::string out = "0";
  out.append(buffer, end);
  return out;
}

// The name is authenticated but not stored in the blob, so Unseal must be given the same name. The
// three bytes "abc" give a blob of 25 + 3 + 16 = 44 bytes.
std::string Seal(const Key& key, std::string_view name, std::string_view plain) {
  std::string blob(kHeaderBytes + plain.size() + kTagBytes, '\0');
  blob[0] = static_cast<char>(kFormatV1);
  unsigned char* nonce = Bytes(blob) + 1;
  // Random rather than counted: 24 bytes are enough to make chance repeats negligible, so no
  // counter has to be kept on disk.
  randombytes_buf(nonce, kNonceBytes);
  unsigned long long sealedSize = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(Bytes(blob) + kHeaderBytes, &sealedSize, Bytes(plain), plain.size(),
                                             Bytes(name), name.size(), nullptr, nonce, key.data());
  return blob;
}

// Either the plain text or why it does not open.
struct Opened {
  std::optional<std::string> plain;
  std::string_view why;
};

Opened Unseal(const Key& key, std::string_view name, std::string_view blob) {
  // Must come first: the size subtraction below would wrap around for a shorter blob. The smallest
  // valid size is 41 bytes, an empty plain text.
  if (blob.size() < kHeaderBytes + kTagBytes) return {std::nullopt, "too short to be sealed"};
  if (static_cast<unsigned char>(blob[0]) != kFormatV1) return {std::nullopt, "unknown format"};
  const std::string_view sealed = blob.substr(kHeaderBytes);
  std::string plain(sealed.size() - kTagBytes, '\0');
  unsigned long long plainSize = 0;
  // The tag is checked here over ciphertext, nonce and name, and libsodium does not tell which one
  // was wrong, so the message lists the possible causes.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(plain), &plainSize, nullptr, Bytes(sealed), sealed.size(),
                                                 Bytes(name), name.size(), Bytes(blob) + 1, key.data()) != 0) {
    return {std::nullopt, "tampered, moved from another key, or sealed with another key"};
  }
  return {std::move(plain), {}};
}

bool SodiumReady() {
  // sodium_init returns 1 when the library is already set up, so only a negative result is a
  // failure. The static runs it once and remembers the answer.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

Result<Key> KeyFromHex(std::string_view digits) {
  if (digits.size() != 2 * kKeyBytes) {
    return Fail(Concat("SAVE: the secure store key must be ", 2 * kKeyBytes, " hex digits, got ", digits.size(),
                       " characters"));
  }
  Key key{};
  std::size_t decoded = 0;
  // No ignore set and no end pointer: anything but hex digits makes this fail.
  if (sodium_hex2bin(key.data(), key.size(), digits.data(), digits.size(), nullptr, &decoded, nullptr) != 0 ||
      decoded != kKeyBytes) {
    sodium_memzero(key.data(), key.size());
    return Fail("SAVE: the secure store key holds characters that are not hex digits");
  }
  return key;
}

// read may deliver fewer bytes than asked for, hence the loop: 20 bytes and then 12 make up a key
// of 32. A call interrupted by a signal is retried; end of file before size bytes is an error.
Status ReadAll(int fd, unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Error{n == 0 ? std::string("file ended early") : std::strerror(errno)};
    done += static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

Status WriteAll(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Error{n == 0 ? std::string("nothing written") : std::strerror(errno)};
    done += static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

// A new name in a folder is sure to survive a power loss only once the folder itself is synced.
// Failures are ignored, since the key file's contents have already been synced by then.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Opens an existing key file. Returns nullopt (not an error) only when there is none.
Result<std::optional<Key>> ReadKeyFile(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<Key>{};
    return Fail(Concat("SAVE: cannot read key file '", path.string(), "': ", std::strerror(errno)));
  }
  struct stat info {};
  // Checked on the open descriptor, not on the path, so the file examined is the one read below.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return Fail(Concat("SAVE: key file '", path.string(), "' is not a regular file"));
  }
  if (info.st_size != static_cast<off_t>(kKeyBytes)) {
    close(fd);
    return Fail(Concat("SAVE: key file '", path.string(), "' holds ", info.st_size, " bytes instead of ", kKeyBytes,
                       "; not making a new key, that would leave every sealed value unreadable"));
  }
  const auto mode = static_cast<unsigned>(info.st_mode & 07777);
  // Any permission bit for group or others counts: 0644 & 077 is 044, so the file is tightened,
  // while 0400 passes unchanged. A failed fchmod is only logged and the key is still used.
  if ((mode & 077) != 0) {
    if (fchmod(fd, 0600) == 0) {
      LogLine() << "SAVE: key file '" << path.string() << "' was open to other users (mode " << Octal(mode)
                << "); tightened to 0600";
    } else {
      LogLine() << "SAVE: key file '" << path.string() << "' is open to other users (mode " << Octal(mode)
                << ") and could not be tightened: " << std::strerror(errno);
    }
  }
  Key key{};
  const Status read = ReadAll(fd, key.data(), key.size());
  close(fd);
  if (!read) {
    return Fail(Concat("SAVE: cannot read key file '", path.string(), "': ", read.error()));
  }
  return std::optional<Key>{key};
}

// The file appears under its name complete or not at all: written and synced under a temporary
// name first. Linking (not renaming) into place so a key made by someone else at the same moment
// is never replaced; renaming only where the file system has no hard links.
Result<Key> CreateKeyFile(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  unlink(temp.c_str());  // left by a crash before it was published: never used to seal anything
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return Fail(Concat("SAVE: cannot create key file '", temp.string(), "': ", std::strerror(errno)));
  }
  Key key{};
  randombytes_buf(key.data(), key.size());
  Status written = WriteAll(fd, key.data(), key.size());
  // The contents must reach the disk before the name is published, or a crash could leave a file
  // under the final name without its key.
  if (written && fsync(fd) != 0) written = Error{std::strerror(errno)};
  if (close(fd) != 0 && written) written = Error{std::strerror(errno)};
  if (!written) {
    unlink(temp.c_str());
    return Fail(Concat("SAVE: cannot write key file '", temp.string(), "': ", written.error()));
  }

  if (link(temp.c_str(), path.c_str()) == 0) {
    unlink(temp.c_str());
  } else if (errno == EEXIST) {
    unlink(temp.c_str());
    // Another process published first. Its key is used and ours dropped, so both seal with the
    // same key.
    auto theirs = ReadKeyFile(path);
    if (!theirs) return Error{theirs.error()};
    if (!theirs.value()) return Fail(Concat("SAVE: key file '", path.string(), "' vanished"));
    return *theirs.value();
  } else if (rename(temp.c_str(), path.c_str()) != 0) {
    // Copied before unlink, which may change errno.
    const std::string why = std::strerror(errno);
    unlink(temp.c_str());
    return Fail(Concat("SAVE: cannot put key file '", path.string(), "' in place: ", why));
  }
  // A bare file name has an empty parent path, which open would reject; "." names the same folder.
  SyncFolder(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
  return key;
}

// holdsSealedValues: a missing key file is then a lost key, not a first start.
Result<Key> KeyFromFile(const KeySource& source, const std::filesystem::path& dataDir, bool holdsSealedValues) {
  const auto* file = std::get_if<KeySource::File>(&source.source);
  const std::filesystem::path path = file != nullptr ? file->path : dataDir / kKeyFileName;
  auto existing = ReadKeyFile(path);
  if (!existing) return Error{existing.error()};
  if (existing.value()) return *existing.value();
  if (holdsSealedValues) {
    return Fail(Concat("SAVE: key file '", path.string(), "' is missing but ", kFileName,
                       " holds sealed values; not making a new key, restore the key file"));
  }
  return CreateKeyFile(path);
}

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Turns whatever a bad row holds into bytes for quarantine: text and blobs as they are, numbers
// printed as text, and a NULL cell as an empty string.
std::string CellBytes(const KvCell& cell) {
  if (const auto* s = std::get_if<std::string>(&cell)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&cell)) return Concat(*i);
  if (const auto* d = std::get_if<double>(&cell)) return Concat(*d);
  return {};
}

// A stored value's text, or the function that makes it. Shared between the store and the saves
// that write it, so a save holds its values without copying them and a later change replaces the
// store's pointer, never the text a save is sealing.
class Text {
 public:
  explicit Text(std::string text) : text_(std::move(text)) {
    std::call_once(made_, [] {});
  }
  explicit Text(std::function<std::string()> make) : make_(std::move(make)) {}

  const std::string& Get() {
    std::call_once(made_, [this] {
      text_ = make_();
      make_ = nullptr;  // what it copied goes now
    });
    return text_;
  }

 private:
  std::once_flag made_;
  std::function<std::string()> make_;
  std::string text_;
};
using TextPtr = std::shared_ptr<Text>;

// One save's share of the store, taken on the game's thread.
struct SaveBatch {
  std::vector<QuarantineRow> quarantine;
  bool clearAll = false;
  std::vector<std::pair<std::string, TextPtr>> writes;  // null: remove the key
  // Every visible value: written again if the commit finds the file damaged.
  std::vector<std::pair<std::string, TextPtr>> all;
};

}  // namespace

struct SecureStore::Impl {
  ~Impl() {
    writer.reset();  // every queued save is written with the key still here
    sodium_memzero(key.data(), key.size());
  }

  // With `markSaved` the changes count as saved from now on (a failed save hands them back).
  SaveBatch Take(bool markSaved);
  // Seals and commits; a failure logs one line.
  Status Write(const SaveBatch& batch, bool recreatable = false);
  // On the save thread.
  void WriteInBackground(const SaveBatch& batch);

  std::unique_ptr<SqliteKv> kv;  // null for a store in memory
  Key key{};
  PendingKv<TextPtr> values;
  // Copies of unreadable values not yet in the quarantine table; they go first in the next Save.
  std::vector<QuarantineRow> quarantine;
  // Keys whose values did not open, until they are set or deleted.
  std::set<std::string, std::less<>> unreadable;

  std::unique_ptr<SaveWriter> writer;  // made by the first background save
  // What failed background saves hand back to the game's thread.
  struct Failed {
    std::mutex mutex;
    std::vector<std::string> keys;
    std::vector<QuarantineRow> quarantine;
    bool clearAll = false;
    bool any = false;   // not yet taken back into `values`
    bool told = false;  // not yet reported by TakeFailedSave
  } failed;
};

SaveBatch SecureStore::Impl::Take(bool markSaved) {
  SaveBatch batch;
  batch.quarantine = quarantine;
  batch.clearAll = values.ClearAllPending();
  batch.writes.reserve(values.DirtyKeys().size());
  for (const std::string& name : values.DirtyKeys()) {
    const TextPtr* value = values.Find(name);
    batch.writes.emplace_back(name, value != nullptr ? *value : nullptr);
  }
  for (const std::string& name : values.Keys()) batch.all.emplace_back(name, *values.Find(name));
  if (markSaved) {
    values.MarkSaved();
    quarantine.clear();
  }
  return batch;
}

Status SecureStore::Impl::Write(const SaveBatch& batch, bool recreatable) {
  KvBatch rows;
  rows.recreatable = recreatable;
  rows.quarantine = batch.quarantine;
  rows.clearAll = batch.clearAll;
  // Sealed fresh at every save: a nonce is never reused, even for an unchanged value.
  std::vector<std::string> sealed;
  sealed.reserve(batch.writes.size());
  rows.writes.reserve(batch.writes.size());
  for (const auto& [name, value] : batch.writes) {
    KvWrite write{name, true, kTypeSealed, {}};
    if (value != nullptr) {
      write.erase = false;
      write.value = std::string_view(sealed.emplace_back(Seal(key, name, value->Get())));
    }
    rows.writes.push_back(write);
  }
  if (Status applied = kv->Apply(rows); !applied) {
    return Fail(Concat("SAVE: could not save ", batch.writes.size() + (batch.clearAll ? 1 : 0), " changes to '",
                       kv->File().string(), "': ", applied.error(), "; kept for the next save"));
  }
  return Status::Ok();
}

void SecureStore::Impl::WriteInBackground(const SaveBatch& batch) {
  const SaveBatch* written = &batch;
  SaveBatch everything;
  bool ok = static_cast<bool>(Write(batch));
  if (ok && kv->TakeSalvagedAtCommit()) {
    // The fresh file lacks what the damage took: everything the store held then is written again.
    everything.writes = batch.all;
    written = &everything;
    ok = static_cast<bool>(Write(everything));
  }
  if (ok) return;
  std::lock_guard lock(failed.mutex);
  for (const auto& entry : written->writes) failed.keys.push_back(entry.first);
  failed.quarantine.insert(failed.quarantine.end(), written->quarantine.begin(), written->quarantine.end());
  failed.clearAll = failed.clearAll || written->clearAll;
  failed.any = true;
  failed.told = true;
}

SecureStore::SecureStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SecureStore::~SecureStore() = default;
SecureStore::SecureStore(SecureStore&&) noexcept = default;
// Moves hand over the pointer only, so the key is not copied; assigning also destroys the old
// Impl, which wipes its key.
SecureStore& SecureStore::operator=(SecureStore&&) noexcept = default;

Result<std::unique_ptr<SecureStore>> SecureStore::Open(const std::filesystem::path& dataDir,
                                                       const KeySource& keySource) {
  if (!SodiumReady()) return Fail("SAVE: libsodium failed to initialise");
  // A malformed key is refused before anything touches the disk.
  std::optional<Result<Key>> key;
  if (const auto* hex = std::get_if<KeySource::Hex>(&keySource.source)) {
    key = KeyFromHex(hex->digits);
    if (!*key) return Error{key->error()};
  }

  auto kv = SqliteKv::Open(dataDir, kFileName, {.withQuarantine = true});
  if (!kv) return Error{kv.error()};
  auto rows = kv.value()->LoadAll();
  if (!rows) {
    return Fail(Concat("SAVE: cannot read '", kv.value()->File().string(), "': ", rows.error()));
  }
  if (!key) {
    key = KeyFromFile(keySource, dataDir, !rows.value().empty());
    if (!*key) return Error{key->error()};
  }

  auto impl = std::make_unique<Impl>();
  impl->kv = std::move(kv.value());
  impl->key = key->value();
  sodium_memzero(key->value().data(), key->value().size());

  const std::int64_t now = NowSeconds();
  for (KvRow& row : rows.value()) {
    const auto* blob = std::get_if<std::string>(&row.value);
    Opened opened = row.type == kTypeSealed && blob != nullptr ? Unseal(impl->key, row.key, *blob)
                                                               : Opened{std::nullopt, "not a sealed value"};
    if (opened.plain) {
      impl->values.Load(std::move(row.key), std::make_shared<Text>(std::move(*opened.plain)));
      continue;
    }
    // The bad row stays in the file too: with the right key restored it may open again.
    LogLine() << "SAVE: value of '" << PrintableKey(row.key) << "' in " << kFileName << " failed to decrypt ("
              << opened.why << "); kept aside in quarantine, reads as missing";
    impl->unreadable.insert(row.key);
    impl->quarantine.push_back(QuarantineRow{std::move(row.key), CellBytes(row.value), now});
  }

  if (!impl->quarantine.empty()) {
    KvBatch batch;
    batch.quarantine = impl->quarantine;
    if (Status copied = impl->kv->Apply(batch); copied) {
      impl->quarantine.clear();
    } else {
      LogLine() << "SAVE: could not copy " << impl->quarantine.size() << " values of " << kFileName
                << " into quarantine yet (" << copied.error() << "); the next save copies them first";
    }
  }
  return std::unique_ptr<SecureStore>(new SecureStore(std::move(impl)));
}

std::unique_ptr<SecureStore> SecureStore::InMemory() {
  return std::unique_ptr<SecureStore>(new SecureStore(std::make_unique<Impl>()));
}

void SecureStore::SetString(std::string_view key, std::string_view value) {
  ForgetUnreadable(key);
  impl_->values.Set(key, std::make_shared<Text>(std::string(value)));
}

void SecureStore::SetStringLater(std::string_view key, std::function<std::string()> make) {
  ForgetUnreadable(key);
  impl_->values.Set(key, std::make_shared<Text>(std::move(make)));
}

std::optional<std::string> SecureStore::GetString(std::string_view key) const {
  const TextPtr* value = impl_->values.Find(key);
  if (value == nullptr) return std::nullopt;
  return (*value)->Get();
}

std::string SecureStore::GetString(std::string_view key, std::string_view def) const {
  const TextPtr* value = impl_->values.Find(key);
  return value != nullptr ? (*value)->Get() : std::string(def);
}

// False for an unreadable key as well, since its value was never loaded; IsUnreadable tells the
// two cases apart.
bool SecureStore::HasKey(std::string_view key) const { return impl_->values.Find(key) != nullptr; }

bool SecureStore::IsUnreadable(std::string_view key) const { return impl_->unreadable.count(key) != 0; }

bool SecureStore::IsInMemory() const { return impl_->kv == nullptr; }

void SecureStore::Abandon() {
  WaitForSaves();
  if (impl_->kv != nullptr) impl_->kv->Abandon();
}

void SecureStore::ForgetUnreadable(std::string_view key) {
  // std::set::erase takes a string_view only since C++23, while find accepts one through
  // std::less<>.
  if (auto it = impl_->unreadable.find(key); it != impl_->unreadable.end()) impl_->unreadable.erase(it);
}

void SecureStore::DeleteKey(std::string_view key) {
  ForgetUnreadable(key);
  impl_->values.Erase(key);
}

// Quarantine copies not yet written are kept, so the next Save still stores them.
void SecureStore::DeleteAll() {
  impl_->unreadable.clear();
  impl_->values.Clear();
}

Status SecureStore::Save() { return SaveNow(false); }

Status SecureStore::SaveRecreatable() { return SaveNow(true); }

bool SecureStore::HasPending() const { return impl_->values.HasPending() || !impl_->quarantine.empty(); }

Status SecureStore::SaveNow(bool recreatable) {
  if (IsInMemory()) return Error{"the encrypted store is kept in memory this run"};
  WaitForSaves();
  TakeBackFailures();
  if (!impl_->values.HasPending() && impl_->quarantine.empty()) return Status::Ok();

  // Kept pending until written, for a later Save when this one fails.
  const bool unsynced = recreatable && impl_->quarantine.empty();
  if (Status written = impl_->Write(impl_->Take(false), unsynced); !written) return written;
  impl_->values.MarkSaved();
  impl_->quarantine.clear();
  if (impl_->kv->TakeSalvagedAtCommit()) {
    // The fresh file lacks what the damage took: everything this run holds is written again.
    impl_->values.MarkAllDirty();
    return Save();
  }
  return Status::Ok();
}

void SecureStore::SaveInBackground() {
  if (IsInMemory()) {
    // Nothing is written, and the game hears so as it would from a failed save.
    std::lock_guard lock(impl_->failed.mutex);
    impl_->failed.told = true;
    return;
  }
  TakeBackFailures();
  if (!impl_->values.HasPending() && impl_->quarantine.empty()) return;
  if (impl_->writer == nullptr) impl_->writer = std::make_unique<SaveWriter>();
  Impl* impl = impl_.get();  // the writer is closed before the Impl goes
  auto batch = std::make_shared<SaveBatch>(impl->Take(true));
  impl->writer->Post([impl, batch] { impl->WriteInBackground(*batch); });
}

void SecureStore::WaitForSaves() {
  if (impl_->writer != nullptr) impl_->writer->Wait();
}

bool SecureStore::TakeFailedSave() {
  std::lock_guard lock(impl_->failed.mutex);
  return std::exchange(impl_->failed.told, false);
}

void SecureStore::TakeBackFailures() {
  Impl::Failed& failed = impl_->failed;
  std::lock_guard lock(failed.mutex);
  if (!failed.any) return;
  for (const std::string& key : failed.keys) impl_->values.MarkDirty(key);
  // The file was not cleared, and later saves may have written to it since: it is cleared again
  // and everything the store holds goes over it.
  if (failed.clearAll) impl_->values.MarkClearAll();
  impl_->quarantine.insert(impl_->quarantine.begin(), failed.quarantine.begin(), failed.quarantine.end());
  failed.keys.clear();
  failed.quarantine.clear();
  failed.clearAll = false;
  failed.any = false;
}

const std::filesystem::path& SecureStore::SalvagedFrom() const {
  static const std::filesystem::path none;
  return impl_->kv != nullptr ? impl_->kv->SalvagedFrom() : none;
}

std::vector<std::string> SecureStore::Keys() const { return impl_->values.Keys(); }

}  // namespace engine
