#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"
#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Engine.h"

namespace engine {

// The two preference stores of the running game, reachable from any component through its engine:
// `engine.Module<Preferences>().Plain()`. Opened once at start-up on the data folder.
class Preferences final : public EngineModule {
 public:
  explicit Preferences(Engine& /*engine*/) {}

  Status Open(const std::filesystem::path& dataDir, KeySource key = KeySource::FromDefaultFile()) {
    auto plain = PlainStore::Open(dataDir);
    if (!plain) return Error{plain.error()};
    auto secure = SecureStore::Open(dataDir, std::move(key));
    if (!secure) return Error{secure.error()};
    plain_ = std::move(*plain);
    secure_ = std::move(*secure);
    dataDir_ = dataDir;
    return {};
  }

  bool IsOpen() const { return plain_ != nullptr && secure_ != nullptr; }
  PlainStore& Plain() { return *plain_; }
  SecureStore& Secure() { return *secure_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

 private:
  std::unique_ptr<PlainStore> plain_;
  std::unique_ptr<SecureStore> secure_;
  std::filesystem::path dataDir_;
};

}  // namespace engine
