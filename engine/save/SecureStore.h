#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Where the 32-byte key of a SecureStore comes from. The store never reads settings or the
// environment itself: the app hands over what it found.
struct KeySource {
  struct DefaultFile {};  // <dataDir>/secure.key, made on first open
  struct Hex {
    std::string digits;  // exactly 64 hex digits
  };
  struct File {
    std::filesystem::path path;  // made on first open like the default one
  };

  static KeySource FromDefaultFile() { return KeySource{DefaultFile{}}; }
  static KeySource FromHex(std::string digits) { return KeySource{Hex{std::move(digits)}}; }
  static KeySource FromFile(std::filesystem::path path) { return KeySource{File{std::move(path)}}; }

  std::variant<DefaultFile, Hex, File> source;
};

// Strings by key, sealed one by one with XChaCha20-Poly1305 in <dataDir>/secure.db.
//
// Same contract as PlainStore: changes are visible at once and durable only after Save().
// A stored value that does not open (tampered, truncated, moved to another key, other key) reads
// as missing, is logged once per open, and is copied into the file's quarantine table before
// anything may overwrite it; the row itself stays until the key is set or deleted, so restoring
// the right key brings it back. DeleteAll leaves the quarantine alone.
//
// Open fails rather than making a new key when a key file has the wrong length, or is missing
// while secure.db holds sealed values: a new key would leave every saved value unreadable.
// Saves may also run in the background (SaveInBackground): sealing and writing then happen on the
// store's own save thread, one save at a time and in the order asked for, and a value may be
// handed over as a function that makes its text there (SetStringLater). Every other call belongs
// to one thread (the game's), and a moved-from store may only be destroyed or assigned to.
class SecureStore {
 public:
  static Result<std::unique_ptr<SecureStore>> Open(const std::filesystem::path& dataDir,
                                                   const KeySource& keySource = {});
  // A store for a run whose file or key cannot be used: it starts empty and keeps its values in
  // memory. Save() writes nothing and fails (without a log line), so that nothing is taken for
  // stored on the strength of it; the files on disk are never touched.
  static std::unique_ptr<SecureStore> InMemory();

  ~SecureStore();
  SecureStore(SecureStore&&) noexcept;
  SecureStore& operator=(SecureStore&&) noexcept;
  SecureStore(const SecureStore&) = delete;
  SecureStore& operator=(const SecureStore&) = delete;

  void SetString(std::string_view key, std::string_view value);
  // The value's text is made by `make`, once: on the save thread when a save writes it, or here
  // when a read wants it first. `make` must own what it reads (a copy taken now).
  void SetStringLater(std::string_view key, std::function<std::string()> make);
  std::optional<std::string> GetString(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view def) const;

  bool HasKey(std::string_view key) const;
  // True while the value under `key` failed to open at Open and has been neither set nor deleted.
  bool IsUnreadable(std::string_view key) const;
  bool IsInMemory() const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Seals and writes every pending change in one transaction; on failure logs one line and keeps
  // the pending changes for a later Save.
  // Runs after every background save asked for earlier.
  Status Save();
  // Save without waiting for the disk, for pending changes that a later start makes again when a
  // power cut takes them back (a fresh folder's seeded rooms). The next Save makes them durable.
  // Quarantine copies pending from Open are never recreatable: with them it is Save.
  Status SaveRecreatable();
  // True while a change waits for a Save.
  bool HasPending() const;
  // What Save does, with the sealing and the commit on the save thread: the caller only takes the
  // list of changes. A failure logs the same line as Save, keeps the changes for the next save and
  // is reported once by TakeFailedSave. Destroying the store writes every save still queued.
  void SaveInBackground();
  // Blocks until every background save asked for so far has been written or has failed.
  void WaitForSaves();
  // True once after a background save failed: its changes are pending again.
  bool TakeFailedSave();

  std::vector<std::string> Keys() const;  // sorted

  // The run is taken as ended by a crash: nothing more reaches the file, whatever is saved later
  // (background saves asked for before are written first).
  void Abandon();

  // Where secure.db went when this run found it damaged and salvaged it (see SqliteKv::Open);
  // empty otherwise. The game tells the player once.
  const std::filesystem::path& SalvagedFrom() const;

 private:
  struct Impl;
  explicit SecureStore(std::unique_ptr<Impl> impl);
  void ForgetUnreadable(std::string_view key);
  // Takes back what failed background saves could not write, so the next save writes it.
  void TakeBackFailures();
  Status SaveNow(bool recreatable);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
