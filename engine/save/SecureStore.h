#pragma once

#include <filesystem>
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
// Not thread-safe; a moved-from store may only be destroyed or assigned to.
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
  Status Save();

  std::vector<std::string> Keys() const;  // sorted

  // The run is taken as ended by a crash: nothing more reaches the file, whatever is saved later.
  void Abandon();

  // Where secure.db went when this run found it damaged and salvaged it (see SqliteKv::Open);
  // empty otherwise. The game tells the player once.
  const std::filesystem::path& SalvagedFrom() const;

 private:
  struct Impl;
  explicit SecureStore(std::unique_ptr<Impl> impl);
  void ForgetUnreadable(std::string_view key);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
