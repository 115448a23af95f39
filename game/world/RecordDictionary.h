#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "game/world/ObjectData.h"

// A room's records by GUID, in the order they were added. The order matters: rooms are rebuilt in
// it, and the first record of a carry-over is the travelling character. Replacing a record keeps
// its place; removing one closes the gap.
class RecordDictionary {
 public:
  struct Entry {
    std::string guid;
    ObjectData record;
  };

  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  bool Contains(const std::string& guid) const { return index_.count(guid) != 0; }
  const ObjectData* Find(const std::string& guid) const;
  ObjectData* Find(const std::string& guid);

  // Inserts, or replaces the record under that GUID; true when it replaced one.
  bool Set(const std::string& guid, const ObjectData& record);
  bool Remove(const std::string& guid);
  void Clear();

  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // One JSON object mapping GUID to record, without indentation: the stored form of a room.
  void Write(engine::JsonWriter& w) const;
  std::string ToJson() const;

  // Reads a room record by record (see ObjectData::Read). A value that is not a record is
  // skipped with one log line; a record without a GUID takes its key. Text that is not a JSON
  // object at all is an error: the caller decides what to keep. `what` names the source in logs.
  //
  // Damage inside a record is logged once per record and kept as harmless as it can be: a
  // position that is there but cannot be read is NaN (no place: the room puts such an object on
  // its floor, and writes it back as null); a key that is not a GUID is kept as the record's GUID,
  // since other records may name it as their parent; a key listed twice keeps the later record.
  static engine::Result<RecordDictionary> FromJson(std::string_view text, std::string_view what);

  // A key as one log line can hold it: shortened, and control or non-ASCII bytes as \xNN.
  static std::string PrintableKey(std::string_view key);

  bool operator==(const RecordDictionary& other) const;

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};
