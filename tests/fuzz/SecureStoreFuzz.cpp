// The encrypted store's read path: whatever bytes a damaged or tampered file holds for a key, the
// store opens, the value reads as missing (or as what was sealed), and nothing crashes. A value
// that does not open is kept aside in quarantine with its bytes as they were, and stays in the
// file when other values are saved, so that nothing is silently overwritten.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/save/SecureStore.h"
#include "engine/save/SqliteKv.h"

namespace {

constexpr std::string_view kName = "GameRoom1";

// FNV-1a: enough to tell a value from the few the corpus sealed.
std::uint64_t Fingerprint(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

struct Print {
  std::size_t size;
  std::uint64_t hash;
  bool Matches(std::string_view bytes) const { return bytes.size() == size && Fingerprint(bytes) == hash; }
};

// The sealed inputs of corpus/secure_store, both sealed under the name GameRoom1 with the key of
// 64 sevens below: a room of the first house and the pack-free room. Only these open; anything
// else the fuzzer makes cannot be forged, so it must read as missing.
struct Sealed {
  const char* file;
  Print blob;
  Print plain;
};
constexpr Sealed kSealed[] = {
    {"sealed-GameRoom1", {3373, 0x0d760e39ee0de1c4ull}, {3332, 0x70b05af4cee9590cull}},
    {"sealed-PackFree", {752, 0x07715c5aeb5f2ab5ull}, {711, 0x59799d3bdef31b85ull}},
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "secure store fuzz: %s\n", what);
  std::abort();
}

// What the value must read as: one sealed value's plaintext when the input is that sealed blob,
// any of them (a blob that still opens) or missing otherwise.
void CheckRead(const engine::SecureStore& store, std::string_view input) {
  const std::optional<std::string> value = store.GetString(kName);
  const Sealed* exact = nullptr;
  for (const Sealed& s : kSealed) {
    if (s.blob.Matches(input)) exact = &s;
  }
  if (exact != nullptr) {
    if (!value || !exact->plain.Matches(*value)) {
      std::fprintf(stderr, "the undamaged %s does not read as what it sealed\n", exact->file);
      Fail("a sealed value reads wrong");
    }
    return;
  }
  if (!value) {
    if (!store.IsUnreadable(kName)) Fail("a value that did not open is not reported unreadable");
    return;
  }
  bool known = false;
  for (const Sealed& s : kSealed) known = known || s.plain.Matches(*value);
  if (!known) {
    std::fprintf(stderr, "a damaged value read as %zu bytes that nobody sealed\n", value->size());
    Fail("a damaged value reads as something else");
  }
  if (store.IsUnreadable(kName)) Fail("a value that opened is reported unreadable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    engine::Log::SetEnabled(false);
    return engine::MakeTempDir("plumvale-fuzz-store");
  }();
  static const engine::KeySource key = engine::KeySource::FromHex(std::string(64, '7'));
  const std::string blob(reinterpret_cast<const char*>(data), size);
  // A fresh file every run: the quarantine then holds this input's copy and nothing else.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  {
    auto kv = engine::SqliteKv::Open(dir, "secure.db", {.withQuarantine = true});
    if (!kv) Fail("the file cannot be made");
    engine::KvBatch batch;
    // Type 1 is a sealed value; the input stands where the sealed room would be.
    batch.writes.push_back(engine::KvWrite{kName, false, 1, std::string_view(blob)});
    if (!(*kv)->Apply(batch)) Fail("the damaged value cannot be written");
  }
  bool unreadable = false;
  {
    auto store = engine::SecureStore::Open(dir, key);
    if (!store) Fail("a damaged value keeps the store from opening");
    CheckRead(**store, blob);
    unreadable = (*store)->IsUnreadable(kName);
    (*store)->SetString("GameRoom2", "{}");
    if (!(*store)->Save()) Fail("the store cannot save beside a damaged value");
  }
  // What the file holds now: the damaged value's row as it was (a save never writes over it), and
  // its copy in quarantine when it did not open.
  auto kv = engine::SqliteKv::Open(dir, "secure.db", {.withQuarantine = true});
  if (!kv) Fail("the file cannot be read back");
  auto rows = (*kv)->LoadAll();
  auto kept = (*kv)->LoadQuarantine();
  if (!rows || !kept) Fail("the file cannot be read back");
  bool row = false;
  for (const engine::KvRow& r : *rows) {
    const auto* bytes = std::get_if<std::string>(&r.value);
    row = row || (r.key == kName && bytes != nullptr && *bytes == blob);
  }
  if (!row) Fail("saving another value changed the damaged one");
  bool copied = false;
  for (const engine::QuarantineRow& q : *kept) copied = copied || (q.key == kName && q.blob == blob);
  if (copied != unreadable)
    Fail(unreadable ? "a value that did not open was not kept aside as it was"
                    : "a value that opened was put in quarantine");
  return 0;
}
