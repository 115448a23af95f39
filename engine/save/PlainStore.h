#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Player preferences: ints, floats and strings by key, in <dataDir>/plain.db.
//
// Set/Delete change what reads see at once; only Save() makes them durable, all pending changes
// in one transaction. Destroying the store without Save() drops the pending changes on purpose.
// Setting a key with another type replaces the old value; reading it as the wrong type gives the
// default. Not thread-safe: use one store from one thread at a time. A moved-from store may only
// be destroyed or assigned to.
class PlainStore {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;

  static Result<std::unique_ptr<PlainStore>> Open(const std::filesystem::path& dataDir);

  ~PlainStore();
  PlainStore(PlainStore&&) noexcept;
  PlainStore& operator=(PlainStore&&) noexcept;
  PlainStore(const PlainStore&) = delete;
  PlainStore& operator=(const PlainStore&) = delete;

  void SetInt(std::string_view key, std::int32_t value);
  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float def = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view def = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every pending change in one transaction. On failure logs one line, keeps the pending
  // changes for a later Save, and leaves what was saved before untouched.
  Status Save();
  // Save without waiting for the disk, for pending changes that a later start makes again when a
  // power cut takes them back (a fresh folder's seeding flag). The next Save makes them durable.
  Status SaveRecreatable();
  // True while a change waits for a Save.
  bool HasPending() const;
  // Called at the start of every Save: the preferences make a flag saved here wait for the
  // encrypted saves asked for before it, so the two files are committed in the order asked for.
  void SetBeforeSave(std::function<void()> before);

  std::vector<std::string> Keys() const;  // sorted
  std::optional<Value> Get(std::string_view key) const;

  // The run is taken as ended by a crash: nothing more reaches the file, whatever is saved later.
  void Abandon();

  // Where plain.db went when this run found it damaged and salvaged it (see SqliteKv::Open);
  // empty otherwise. The game tells the player once.
  const std::filesystem::path& SalvagedFrom() const;

 private:
  struct Impl;
  explicit PlainStore(std::unique_ptr<Impl> impl);
  Status Write(bool recreatable);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
