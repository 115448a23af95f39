#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/save/Diagnostics.h"
#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Engine.h"

namespace engine {

// The two preference stores of the running game, reachable from any component through its engine:
// `engine.Module<Preferences>().Plain()`. Opened once at start-up on the data folder.
class Preferences final : public EngineModule {
 public:
  // The plain store keeps changes nobody saved yet (a look, a setting) until the game goes to the
  // background or closes, and writes them then, as a phone's preferences do.
  explicit Preferences(Engine& engine) : engine_(engine) {
    listener_ = engine_.AddApplicationListener([this](ApplicationEvent event) {
      if ((event == ApplicationEvent::Pause || event == ApplicationEvent::Quit) && plain_ != nullptr) {
        (void)plain_->Save();  // a failure logs itself and keeps the changes
      }
    });
  }
  ~Preferences() override { engine_.RemoveApplicationListener(listener_); }
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Fails only when the plain store cannot be opened. An encrypted store whose file or key cannot
  // be used (a key file of the wrong length, a lost key) is replaced by one in memory for the run,
  // with one log line: the game stays playable, and what is on disk stays as it is for the key to
  // be restored, since a new key would leave every saved value unreadable.
  Status Open(const std::filesystem::path& dataDir, KeySource key = KeySource::FromDefaultFile()) {
    // First, so that what the stores find while opening is kept too.
    diagnostics_ = SaveDiagnostics::Start(dataDir);
    auto plain = PlainStore::Open(dataDir);
    if (!plain) return Error{plain.error()};
    auto secure = SecureStore::Open(dataDir, std::move(key));
    plain_ = std::move(*plain);
    if (secure) {
      secure_ = std::move(*secure);
    } else {
      LogLine() << "SAVE: the encrypted store is kept in memory this run: nothing is read from or written to "
                << (dataDir / "secure.db").string();
      secure_ = SecureStore::InMemory();
    }
    // A flag saved after a room must not reach its file before the room reaches its own.
    plain_->SetBeforeSave([store = secure_.get()] { store->WaitForSaves(); });
    dataDir_ = dataDir;
    return {};
  }

  bool IsOpen() const { return plain_ != nullptr && secure_ != nullptr; }

  // True when this run found a store file damaged and salvaged it (see SqliteKv::Open): the game
  // tells the player once, in a friendly line, that some things may have been lost.
  bool WasSalvaged() const {
    return (plain_ != nullptr && !plain_->SalvagedFrom().empty()) ||
           (secure_ != nullptr && !secure_->SalvagedFrom().empty());
  }

  // The run ends as a crash would end it: whatever the game still saves while it is torn down
  // never reaches the files (see PlainStore::Abandon). Lets a tool free a "crashed" game.
  void Abandon() {
    if (plain_) plain_->Abandon();
    if (secure_) secure_->Abandon();
  }
  PlainStore& Plain() { return *plain_; }
  SecureStore& Secure() { return *secure_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

 private:
  Engine& engine_;
  std::uint64_t listener_ = 0;
  std::unique_ptr<SaveDiagnostics> diagnostics_;  // first member, gone last: it hears the stores close
  std::unique_ptr<PlainStore> plain_;
  std::unique_ptr<SecureStore> secure_;
  std::filesystem::path dataDir_;
};

}  // namespace engine
