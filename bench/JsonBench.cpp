/*
 * Times turning a made-up room of records into JSON text and reading it back. MakeRoom builds the
 * records, WriteRoom writes them as one object keyed by guid, and ReadRoom turns a parsed document
 * back into records. The write row times WriteRoom alone. Both parse rows prepare their text
 * before the clock starts and share ReadRoom, so what sets them apart is the parser.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Json.h"

namespace {

// The shape of a saved room record: fifteen members in a fixed order.
struct Record {
  // MakeRoom and ReadRoom fill this struct by position, so a new order here must be repeated in
  // both. Swapping two fields of one type, such as the two positions, would still compile and
  // silently mix up their values.
  std::int32_t objectID;
  bool isStaticObject;
  std::string guidObject;
  std::string guidParent;
  float localPosX;
  float localPosY;
  bool isOn;
  bool fixedWithInteractOther;
  std::int32_t indexPosFixed;
  std::int32_t indexSprite;
  std::int32_t indexProgress;
  std::int32_t characterID;
  std::int32_t indexHandCharacter;
  std::string skinName;
  std::string currentAnim;
};

// The fixed seed gives the same positions on every run, while the guids come fresh from NewGuid.
// Records come in threes: 0 has no parent, 1 and 2 name record 0 as theirs, and 3 starts the next
// group.
std::vector<Record> MakeRoom(int count) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> pos(-40.0f, 40.0f);
  std::vector<Record> room;
  std::string parent;
  for (int i = 0; i < count; ++i) {
    Record r{400 + i % 35, false, engine::NewGuid(), i % 3 == 0 ? std::string() : parent, pos(rng), pos(rng), i % 2 == 0,
             i % 5 == 0, i % 5 == 0 ? 1 : -1, 0, 0, -1, -1, "", ""};
    // Must come before the move below, which may leave r.guidObject empty.
    if (i % 3 == 0) parent = r.guidObject;
    room.push_back(std::move(r));
  }
  return room;
}

// Each guid is written twice, as the member's key and as guidObject inside it. ReadRoom uses only
// the inner one.
std::string WriteRoom(const std::vector<Record>& room) {
  engine::JsonWriter w;
  w.StartObject();
  for (const auto& r : room) {
    w.Key(r.guidObject);
    w.StartObject();
    w.Key("objectID");
    w.Int(r.objectID);
    w.Key("isStaticObject");
    w.Bool(r.isStaticObject);
    w.Key("guidObject");
    w.String(r.guidObject);
    w.Key("guidParent");
    w.String(r.guidParent);
    w.Key("localPosX");
    w.Float(r.localPosX);
    w.Key("localPosY");
    w.Float(r.localPosY);
    w.Key("isOn");
    w.Bool(r.isOn);
    w.Key("fixedWithInteractOther");
    w.Bool(r.fixedWithInteractOther);
    w.Key("indexPosFixed");
    w.Int(r.indexPosFixed);
    w.Key("indexSprite");
    w.Int(r.indexSprite);
    w.Key("indexProgress");
    w.Int(r.indexProgress);
    w.Key("characterID");
    w.Int(r.characterID);
    w.Key("indexHandCharacter");
    w.Int(r.indexHandCharacter);
    w.Key("skinName");
    w.String(r.skinName);
    w.Key("currentAnim");
    w.String(r.currentAnim);
    w.EndObject();
  }
  w.EndObject();
  return w.Take();
}

// Members are looked up by name, so their order in the text does not affect the result. One that
// is absent or of another type becomes an empty string, 0 or false; a lost characterID would thus
// read as 0, not the -1 MakeRoom writes. A document that is not an object gives an empty room.
std::vector<Record> ReadRoom(const engine::JsonValue& doc) {
  std::vector<Record> room;
  if (!doc.IsObject()) return room;
  // One record per member, so the vector does not regrow inside the timed loop.
  room.reserve(doc.MemberCount());
  for (const auto& m : doc.GetObject()) {
    const auto& v = m.value;
    auto str = [&v](const char* name) {
      const engine::JsonValue* s = engine::JsonMember(v, name);
      return s != nullptr && s->IsString() ? std::string(s->GetString(), s->GetStringLength()) : std::string();
    };
    // Integers pass through double as well, which holds every 32-bit value exactly.
    auto num = [&v](const char* name) {
      const engine::JsonValue* n = engine::JsonMember(v, name);
      return n != nullptr && n->IsNumber() ? n->GetDouble() : 0.0;
    };
    auto flag = [&v](const char* name) {
      const engine::JsonValue* b = engine::JsonMember(v, name);
      return b != nullptr && b->IsBool() && b->GetBool();
    };
    room.push_back(Record{static_cast<std::int32_t>(num("objectID")), flag("isStaticObject"), str("guidObject"),
                          str("guidParent"), static_cast<float>(num("localPosX")), static_cast<float>(num("localPosY")),
                          flag("isOn"), flag("fixedWithInteractOther"), static_cast<std::int32_t>(num("indexPosFixed")),
                          static_cast<std::int32_t>(num("indexSprite")), static_cast<std::int32_t>(num("indexProgress")),
                          static_cast<std::int32_t>(num("characterID")),
                          static_cast<std::int32_t>(num("indexHandCharacter")), str("skinName"), str("currentAnim")});
  }
  return room;
}

void BM_RoomJsonWrite(benchmark::State& state) {
  const auto room = MakeRoom(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = WriteRoom(room);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RoomJsonWrite)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RoomJsonParse(benchmark::State& state) {
  const std::string text = WriteRoom(MakeRoom(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // The result is dereferenced twice below: once for what the parse returned, once for the
    // document it points to.
    auto doc = engine::ParseJson(text, "room");
    auto room = doc ? ReadRoom(**doc) : std::vector<Record>();
    benchmark::DoNotOptimize(room);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RoomJsonParse)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The reader the game used before: RapidJSON's recursive full-precision parse, which hostile input
// crashes (deep nesting, some long numbers). Kept as the figure the engine's reader is compared with.
void BM_RoomJsonParseRecursiveFullPrecision(benchmark::State& state) {
  const std::string text = WriteRoom(MakeRoom(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // A new document each time, so its allocations and their release are part of the measured
    // time.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    auto room = ReadRoom(doc);
    benchmark::DoNotOptimize(room);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RoomJsonParseRecursiveFullPrecision)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
