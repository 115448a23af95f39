#include "game/world/RecordDictionary.h"

#include "engine/core/Log.h"

const ObjectData* RecordDictionary::Find(const std::string& guid) const {
  auto it = index_.find(guid);
  return it == index_.end() ? nullptr : &entries_[it->second].record;
}

ObjectData* RecordDictionary::Find(const std::string& guid) {
  auto it = index_.find(guid);
  return it == index_.end() ? nullptr : &entries_[it->second].record;
}

bool RecordDictionary::Set(const std::string& guid, const ObjectData& record) {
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
  const engine::JsonValue& root = **doc;
  if (!root.IsObject()) {
    return engine::Error{engine::Concat(what, ": a room is a JSON object, not ", engine::JsonTypeName(root))};
  }
  RecordDictionary out;
  out.entries_.reserve(root.MemberCount());
  for (const auto& m : root.GetObject()) {
    const std::string guid(m.name.GetString(), m.name.GetStringLength());
    if (!m.value.IsObject()) {
      engine::LogLine() << "WORLD: " << what << ": skipped " << guid << ", which is " << engine::JsonTypeName(m.value)
                        << ", not a record";
      continue;
    }
    ObjectData record = ObjectData::Read(m.value);
    // Everything links by the key (parents, the live objects), so the key wins.
    if (record.guidObject != guid) {
      if (!record.guidObject.empty()) {
        engine::LogLine() << "WORLD: " << what << ": record " << guid << " named itself " << record.guidObject
                          << "; using its key";
      }
      record.guidObject = guid;
    }
    out.Set(guid, record);
  }
  return out;
}

bool RecordDictionary::operator==(const RecordDictionary& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].guid != other.entries_[i].guid || !(entries_[i].record == other.entries_[i].record)) return false;
  }
  return true;
}
