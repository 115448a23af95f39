// The encrypted store's read path: whatever bytes a damaged or tampered file holds for a key, the
// store opens, the value reads as missing (or as what was sealed), and nothing crashes.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/save/SecureStore.h"
#include "engine/save/SqliteKv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    engine::Log::SetEnabled(false);
    return engine::MakeTempDir("plumvale-fuzz-store");
  }();
  static const engine::KeySource key = engine::KeySource::FromHex(std::string(64, '7'));
  {
    auto kv = engine::SqliteKv::Open(dir, "secure.db", {.withQuarantine = true});
    if (!kv) std::abort();
    engine::KvBatch batch;
    batch.clearAll = true;
    const std::string blob(reinterpret_cast<const char*>(data), size);
    // Type 1 is a sealed value; the input stands where the sealed room would be.
    batch.writes.push_back(engine::KvWrite{"GameRoom1", false, 1, std::string_view(blob)});
    if (!(*kv)->Apply(batch)) std::abort();
  }
  auto store = engine::SecureStore::Open(dir, key);
  if (!store) std::abort();  // a damaged value never keeps the store from opening
  (void)(*store)->GetString("GameRoom1");
  (*store)->SetString("GameRoom2", "{}");
  if (!(*store)->Save()) std::abort();
  return 0;
}
