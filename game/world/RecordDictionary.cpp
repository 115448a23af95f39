/*
 * Keeps a room's records in a vector, which holds their order, beside a hash map from GUID to
 * position in that vector. Both must change together: each map value is the index of the entry
 * with that GUID. Loading goes through Set for each record, so a stored room obeys the same rules
 * as one built in play, and writing walks the vector, so order survives a save and a load.
 */
#include "game/world/RecordDictionary.h"

#include <limits>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"

namespace {

// What a position that cannot be read becomes: no place.
constexpr float kNoPlace = std::numeric_limits<float>::quiet_NaN();

}  // namespace

const ObjectData* RecordDictionary::Find(const std::string& guid) const {
  auto it = index_.find(guid);
  return it == index_.end() ? nullptr : &entries_[it->second].record;
}

// The pointer leads into the vector: adding a record may move the storage, and removing or
// clearing invalidates it too, so look it up again after such a change.
ObjectData* RecordDictionary::Find(const std::string& guid) {
  auto it = index_.find(guid);
  return it == index_.end() ? nullptr : &entries_[it->second].record;
}

bool RecordDictionary::Set(const std::string& guid, const ObjectData& record) {
  // The current size is the index the new entry gets from the push_back below. When the GUID is
  // known, try_emplace changes nothing and `it` points at the existing index.
  auto [it, inserted] = index_.try_emplace(guid, entries_.size());
  if (!inserted) {
    entries_[it->second].record = record;
    return true;
  }
  entries_.push_back(Entry{guid, record});
  return false;
}

bool RecordDictionary::Remove(const std::string& guid) {
  auto it = index_.find(guid);
  if (it == index_.end()) return false;
  const std::size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  // Entries behind the gap have moved down by one, so their indices are rewritten. Removing A from
  // A, B, C changes B from 1 to 0 and C from 2 to 1. The cost grows with the number of entries
  // behind the removed one.
  for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].guid] = i;
  return true;
}

void RecordDictionary::Clear() {
  entries_.clear();
  index_.clear();
}

void RecordDictionary::Write(engine::JsonWriter& w) const {
  w.StartObject();
  for (const Entry& e : entries_) {
    w.Key(e.guid);
    e.record.Write(w);
  }
  w.EndObject();
}

std::string RecordDictionary::ToJson() const {
  engine::JsonWriter w;
  Write(w);
  return w.Take();
}

engine::Result<RecordDictionary> RecordDictionary::FromJson(std::string_view text, std::string_view what) {
  auto doc = engine::ParseJson(text, what);
  if (!doc) return engine::Error{doc.error()};
  // A reference into `doc`, which therefore has to live until the loop is done.
  const engine::JsonValue& root = **doc;
  if (!root.IsObject()) {
    return engine::Error{engine::Concat(what, ": a room is a JSON object, not ", engine::JsonTypeName(root))};
  }
  RecordDictionary out;
  out.entries_.reserve(root.MemberCount());
  for (const auto& m : root.GetObject()) {
    const std::string guid(m.name.GetString(), m.name.GetStringLength());
    if (!m.value.IsObject()) {
      engine::LogLine() << "WORLD: " << what << ": skipped " << PrintableKey(guid) << ", which is "
                        << engine::JsonTypeName(m.value) << ", not a record";
      continue;
    }
    std::vector<const char*> unreadable;
    ObjectData record = ObjectData::Read(m.value, &unreadable);
    if (!unreadable.empty()) {
      engine::LogLine line;
      line << "WORLD: " << what << ": record " << PrintableKey(guid) << ": ";
      for (std::size_t i = 0; i < unreadable.size(); ++i) {
        // As a string_view, the name is compared by its text below, not by its address.
        const std::string_view member = unreadable[i];
        line << (i == 0 ? "" : ", ") << member;
        // Read left 0 here, which would pass for a real position; NaN cannot be mistaken for one.
        // Each coordinate is marked separately, so a readable one keeps its value.
        if (member == "localPosX") record.localPosX = kNoPlace;
        if (member == "localPosY") record.localPosY = kNoPlace;
      }
      line << " cannot be read and take their defaults (a position: no place)";
    }
    // Everything links by the key (parents, the live objects), so the key wins.
    if (record.guidObject != guid) {
      if (!record.guidObject.empty()) {
        engine::LogLine() << "WORLD: " << what << ": record " << PrintableKey(guid) << " named itself "
                          << PrintableKey(record.guidObject) << "; using its key";
      }
      record.guidObject = guid;
    }
    if (guid.empty()) {
      // An empty GUID is what "no parent" looks like: such a record is never spawned.
      engine::LogLine() << "WORLD: " << what << ": a record under an empty key is kept but not spawned";
    } else if (!engine::IsGuid(guid)) {
      engine::LogLine() << "WORLD: " << what << ": key '" << PrintableKey(guid)
                        << "' is not a GUID; the record keeps it";
    }
    // With keys A, B, A the result is A, B: A keeps its first place but holds the later record.
    if (out.Set(guid, record)) {
      engine::LogLine() << "WORLD: " << what << ": record " << PrintableKey(guid) << " is there twice; the later one "
                        << "is kept";
    }
  }
  return out;
}

// Order counts: the same records added in another order compare unequal. So does a room holding a
// NaN position, even against its own copy, because NaN equals nothing.
bool RecordDictionary::operator==(const RecordDictionary& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].guid != other.entries_[i].guid || !(entries_[i].record == other.entries_[i].record)) return false;
  }
  return true;
}

std::string RecordDictionary::PrintableKey(std::string_view key) {
  constexpr std::size_t kLongest = 64;
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : key.substr(0, kLongest)) {
    // Where char is signed, a byte such as 0xc3 would be negative and its shifted value no valid
    // index into kHex. As unsigned it gives 'c' and '3', printed as \xc3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  // The limit counts bytes of the key, not of the output: 64 escaped bytes make 256 characters,
  // plus the dots.
  if (key.size() > kLongest) out += "...";
  return out;
}
