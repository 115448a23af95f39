/*
 * Keeps typed key/value pairs in memory and moves them to and from a SQLite file. Open decodes the
 * stored rows into a pending-change map, and from then on getters and setters work on that map
 * without touching the file. Write gathers the map's dirty keys into one batch, encodes their
 * current values and marks them saved once the batch has been applied. Encode and Decode must stay
 * mirror images, since the type number stored beside a value decides how it is read back.
 */
#include "engine/save/PlainStore.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/save/SqliteKv.h"

namespace engine {
namespace {

// Values of the type column in plain.db. Never renumber: files in the field use them.
enum : std::int64_t { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

constexpr std::string_view kFileName = "plain.db";

// Floats are stored as REAL so the file reads well in a SQLite shell; SQLite turns NaN into NULL,
// so a NULL float reads back as NaN.
KvCellView Encode(const PlainStore::Value& value, std::int64_t& type) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    type = kTypeInt;
    return KvCellView{std::int64_t{*i}};
  }
  if (const auto* f = std::get_if<float>(&value)) {
    type = kTypeFloat;
    if (std::isnan(*f)) return KvCellView{};
    return KvCellView{static_cast<double>(*f)};
  }
  // The cell is built from a view of the string inside value, so value must stay alive and
  // unchanged until the batch has been applied.
  type = kTypeString;
  return KvCellView{std::string_view(std::get<std::string>(value))};
}

std::optional<PlainStore::Value> Decode(const KvRow& row) {
  switch (row.type) {
    case kTypeInt:
      if (const auto* i = std::get_if<std::int64_t>(&row.value)) {
        // SQLite integers are 64-bit, so the range is checked before narrowing: 2147483647 is
        // accepted, while 2147483648 makes the row unreadable instead of wrapping to a negative
        // number.
        if (*i >= std::numeric_limits<std::int32_t>::min() && *i <= std::numeric_limits<std::int32_t>::max()) {
          return PlainStore::Value{static_cast<std::int32_t>(*i)};
        }
      }
      return std::nullopt;
    case kTypeFloat:
      if (const auto* d = std::get_if<double>(&row.value)) {
        // Encode widened a float to double, which is exact, so narrowing it here gives back the
        // same float.
        return PlainStore::Value{static_cast<float>(*d)};
      }
      if (std::holds_alternative<std::monostate>(row.value)) {
        return PlainStore::Value{std::numeric_limits<float>::quiet_NaN()};
      }
      return std::nullopt;
    case kTypeString:
      if (const auto* s = std::get_if<std::string>(&row.value)) return PlainStore::Value{*s};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

struct PlainStore::Impl {
  std::unique_ptr<SqliteKv> kv;
  PendingKv<Value> values;
  std::function<void()> beforeSave;
};

PlainStore::PlainStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to destroy it;
// the move operations below follow the same pattern.
PlainStore::~PlainStore() = default;
PlainStore::PlainStore(PlainStore&&) noexcept = default;
PlainStore& PlainStore::operator=(PlainStore&&) noexcept = default;

Result<std::unique_ptr<PlainStore>> PlainStore::Open(const std::filesystem::path& dataDir) {
  auto kv = SqliteKv::Open(dataDir, kFileName, {});
  if (!kv) return Error{kv.error()};
  auto rows = kv.value()->LoadAll();
  if (!rows) {
    std::string message = Concat("SAVE: cannot read '", kv.value()->File().string(), "': ", rows.error());
    Log::Write(message);
    return Error{std::move(message)};
  }

  auto impl = std::make_unique<Impl>();
  impl->kv = std::move(kv.value());
  for (KvRow& row : rows.value()) {
    // A row that fails to decode never enters the map, so HasKey reports its key as absent and
    // getters return their default.
    std::optional<Value> value = Decode(row);
    if (!value) {
      // Left in the file untouched: a newer build may know the type, and a Set replaces it.
      LogLine() << "SAVE: " << kFileName << " row '" << PrintableKey(row.key) << "' (type " << row.type
                << ") does not hold a value this build reads; ignored";
      continue;
    }
    impl->values.Load(std::move(row.key), std::move(*value));
  }
  return std::unique_ptr<PlainStore>(new PlainStore(std::move(impl)));
}

void PlainStore::SetInt(std::string_view key, std::int32_t value) { impl_->values.Set(key, Value{value}); }

std::int32_t PlainStore::GetInt(std::string_view key, std::int32_t def) const {
  const Value* value = impl_->values.Find(key);
  // No conversion between types: after SetFloat("x", 3.0f), GetInt("x", 7) returns 7.
  const auto* i = value != nullptr ? std::get_if<std::int32_t>(value) : nullptr;
  return i != nullptr ? *i : def;
}

void PlainStore::SetFloat(std::string_view key, float value) { impl_->values.Set(key, Value{value}); }

float PlainStore::GetFloat(std::string_view key, float def) const {
  const Value* value = impl_->values.Find(key);
  const auto* f = value != nullptr ? std::get_if<float>(value) : nullptr;
  return f != nullptr ? *f : def;
}

void PlainStore::SetString(std::string_view key, std::string_view value) {
  impl_->values.Set(key, Value{std::string(value)});
}

std::string PlainStore::GetString(std::string_view key, std::string_view def) const {
  const Value* value = impl_->values.Find(key);
  const auto* s = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return s != nullptr ? *s : std::string(def);
}

bool PlainStore::HasKey(std::string_view key) const { return impl_->values.Find(key) != nullptr; }

void PlainStore::DeleteKey(std::string_view key) { impl_->values.Erase(key); }

void PlainStore::DeleteAll() { impl_->values.Clear(); }

// Acts on the file side alone; the values in memory can still be read and changed.
void PlainStore::Abandon() { impl_->kv->Abandon(); }

void PlainStore::SetBeforeSave(std::function<void()> before) { impl_->beforeSave = std::move(before); }

Status PlainStore::Save() { return Write(false); }

Status PlainStore::SaveRecreatable() { return Write(true); }

bool PlainStore::HasPending() const { return impl_->values.HasPending(); }

Status PlainStore::Write(bool recreatable) {
  // Runs before the pending check, so the hook is called even when there turns out to be nothing
  // to write.
  if (impl_->beforeSave) impl_->beforeSave();
  PendingKv<Value>& values = impl_->values;
  if (!values.HasPending()) return Status::Ok();

  KvBatch batch;
  batch.clearAll = values.ClearAllPending();
  batch.recreatable = recreatable;
  batch.writes.reserve(values.DirtyKeys().size());
  for (const std::string& key : values.DirtyKeys()) {
    // Starts out as an erase and becomes a write if the key still has a value. A key set and then
    // deleted before the save is therefore sent as an erase if it is dirty.
    KvWrite write{key, true, 0, {}};
    if (const Value* value = values.Find(key)) {
      write.erase = false;
      write.value = Encode(*value, write.type);
    }
    batch.writes.push_back(write);
  }

  // A failure returns before MarkSaved, which is what keeps the changes pending for a later save.
  if (Status applied = impl_->kv->Apply(batch); !applied) {
    std::string message = Concat("SAVE: could not save ", values.PendingCount(), " changes to '",
                                 impl_->kv->File().string(), "': ", applied.error(), "; kept for the next save");
    Log::Write(message);
    return Error{std::move(message)};
  }
  values.MarkSaved();
  if (impl_->kv->TakeSalvagedAtCommit()) {
    // The fresh file lacks what the damage took: everything this run holds is written again.
    values.MarkAllDirty();
    // Goes through Save even when SaveRecreatable began the write, so the rewrite has recreatable
    // false. The before-save hook runs again, and a failure of this second pass is what the caller
    // receives, although the first batch was applied.
    return Save();
  }
  return Status::Ok();
}

const std::filesystem::path& PlainStore::SalvagedFrom() const { return impl_->kv->SalvagedFrom(); }

std::vector<std::string> PlainStore::Keys() const { return impl_->values.Keys(); }

std::optional<PlainStore::Value> PlainStore::Get(std::string_view key) const {
  const Value* value = impl_->values.Find(key);
  if (value == nullptr) return std::nullopt;
  // Returns a copy, so later changes to the store do not affect what the caller holds.
  return *value;
}

}  // namespace engine
