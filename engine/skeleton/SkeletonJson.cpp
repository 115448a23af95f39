/*
 * Turns skeleton JSON into a SkeletonData, stopping at the first mistake with a message that says
 * where it is. ReadSkeletonJson parses the text, checks the format number and runs one reader per
 * section, all of them using Parser for typed field checks. Readers replace bone, slot and event
 * names with indices or values looked up in the data built so far, which fixes the order they run
 * in. LoadSkeletonFile adds finding and reading the file, and RegisterSkeletonDecoder makes that
 * available to the asset manager.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

constexpr int kFormat = 1;

using FieldList = std::initializer_list<std::string_view>;

// Field checks shared by the section readers. Number, Int, ColorField and the optional form of
// String leave `out` untouched when the field is absent, so whatever the caller put there
// beforehand is the default. Array, CurveField and KeyTime set `out` themselves first. A Status
// tests true on success, hence the `!s` pattern throughout.
class Parser {
 public:
  explicit Parser(std::string_view what) : what_(what) {}

  // Joins file, place and problem with colons: what_ "hero.json" and where "bones[2]" give
  // "SKELETON: hero.json: bones[2]: ...". An empty `where` leaves the place out, for errors about
  // the whole document.
  Error Fail(std::string_view where, std::string_view problem) const {
    std::string message = "SKELETON: ";
    message.append(what_);
    message.append(": ");
    if (!where.empty()) {
      message.append(where);
      message.append(": ");
    }
    message.append(problem);
    return Error{std::move(message)};
  }

  Status Object(const JsonValue& value, const std::string& where) const {
    if (value.IsObject()) return {};
    return Fail(where, Concat("expected an object, got ", JsonTypeName(value)));
  }

  // Refuses names outside the list, so a misspelt optional field is reported and does not quietly
  // fall back to its default. The value must already be known to be an object, which is why
  // callers run Object first.
  Status Fields(const JsonValue& object, FieldList allowed, const std::string& where) const {
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
      const std::string_view name(it->name.GetString(), it->name.GetStringLength());
      if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
        return Fail(where, Concat("unknown field '", name, "'"));
      }
    }
    return {};
  }

  Status Number(const JsonValue& object, const char* key, float& out, const std::string& where) const {
    const JsonValue* value = Member(object, key);
    if (value == nullptr) return {};
    if (!value->IsNumber()) return Fail(where, Concat("'", key, "' must be a number, got ", JsonTypeName(*value)));
    const double d = value->GetDouble();
    if (!std::isfinite(d)) return Fail(where, Concat("'", key, "' must be finite"));
    out = static_cast<float>(d);
    return {};
  }

  // IsInt looks at how the number was written as well as its range: 3 passes, while 3.0 and
  // 3000000000 are refused.
  Status Int(const JsonValue& object, const char* key, std::int32_t& out, const std::string& where) const {
    const JsonValue* value = Member(object, key);
    if (value == nullptr) return {};
    if (!value->IsInt()) return Fail(where, Concat("'", key, "' must be a 32-bit integer, got ", JsonTypeName(*value)));
    out = value->GetInt();
    return {};
  }

  // With `required`, both a missing and an empty string fail. Without it an empty string is
  // accepted and stored, so callers that treat empty as "not given" see the two cases alike.
  Status String(const JsonValue& object, const char* key, std::string& out, const std::string& where,
                bool required = false) const {
    const JsonValue* value = Member(object, key);
    if (value == nullptr) {
      if (required) return Fail(where, Concat("'", key, "' is missing"));
      return {};
    }
    if (!value->IsString()) return Fail(where, Concat("'", key, "' must be a string, got ", JsonTypeName(*value)));
    // The length is passed along because a JSON string may hold a null character, which would
    // otherwise cut it short.
    out.assign(value->GetString(), value->GetStringLength());
    if (required && out.empty()) return Fail(where, Concat("'", key, "' must not be empty"));
    return {};
  }

  // Null when absent; an error when present and not an array.
  Status Array(const JsonValue& object, const char* key, const JsonValue*& out, const std::string& where) const {
    out = Member(object, key);
    if (out == nullptr) return {};
    if (!out->IsArray()) return Fail(where, Concat("'", key, "' must be an array, got ", JsonTypeName(*out)));
    return {};
  }

  // Accepts hex text or an array of numbers. Both forms start from four channels at 1, so leaving
  // alpha out gives an opaque colour. `out` is written only once the whole value has passed, so a
  // bad colour leaves it as it was.
  Status ColorField(const JsonValue& object, const char* key, Color& out, const std::string& where) const {
    const JsonValue* value = Member(object, key);
    if (value == nullptr) return {};
    const std::string bad = Concat("'", key, "' must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1");
    if (value->IsString()) {
      const std::string_view text(value->GetString(), value->GetStringLength());
      if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return Fail(where, bad);
      float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      // Channel i is the two characters from position 1 + 2i. In "#ff8000" channel 1 reads "80",
      // which is 8 * 16 + 0 = 128, or about 0.502 after dividing by 255. With 7 characters the
      // loop ends after three channels; with 9 it also reads alpha.
      for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int byte = 0;
        for (std::size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
          const char c = text[k];
          int digit = -1;
          if (c >= '0' && c <= '9') digit = c - '0';
          if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
          if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
          if (digit < 0) return Fail(where, bad);
          byte = byte * 16 + digit;
        }
        channels[i] = static_cast<float>(byte) / 255.0f;
      }
      out = Color{channels[0], channels[1], channels[2], channels[3]};
      return {};
    }
    if (!value->IsArray() || value->Size() < 3 || value->Size() > 4) return Fail(where, bad);
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
      if (!(*value)[i].IsNumber()) return Fail(where, bad);
      const double d = (*value)[i].GetDouble();
      // Written as a negated range test so that a NaN, which fails every comparison, would be
      // refused too.
      if (!(d >= 0.0 && d <= 1.0)) return Fail(where, bad);
      channels[i] = static_cast<float>(d);
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return {};
  }

  // Resets `out` first: a default Curve is what both an absent field and "linear" give.
  Status CurveField(const JsonValue& object, Curve& out, const std::string& where) const {
    const JsonValue* value = Member(object, "curve");
    out = Curve{};
    if (value == nullptr) return {};
    const char* bad = "'curve' must be \"linear\", \"stepped\" or [x1, y1, x2, y2] with x1 and x2 in 0..1";
    if (value->IsString()) {
      const std::string_view text(value->GetString(), value->GetStringLength());
      if (text == "linear") return {};
      if (text == "stepped") {
        out.type = CurveType::Stepped;
        return {};
      }
      return Fail(where, bad);
    }
    if (!value->IsArray() || value->Size() != 4) return Fail(where, bad);
    float p[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
      if (!(*value)[i].IsNumber()) return Fail(where, bad);
      p[i] = static_cast<float>((*value)[i].GetDouble());
      if (!std::isfinite(p[i])) return Fail(where, bad);
    }
    // Only x1 and x2 are held to 0..1. y1 and y2 just have to be finite, so a curve such as [0.3,
    // 1.4, 0.7, 1] is accepted.
    if (p[0] < 0.0f || p[0] > 1.0f || p[2] < 0.0f || p[2] > 1.0f) return Fail(where, bad);
    out = Curve{CurveType::Bezier, p[0], p[1], p[2], p[3]};
    return {};
  }

  // Reads "time" and checks the order of keys: not negative, never earlier than the previous key.
  Status KeyTime(const JsonValue& key, float previous, float& time, const std::string& where) const {
    // An absent time counts as 0. That suits a first key, but after a key at 0.5 it fails the
    // order check below.
    time = 0.0f;
    if (Status s = Number(key, "time", time, where); !s) return s;
    if (time < 0.0f) return Fail(where, "'time' must be 0 or more");
    // Equal times pass, so two keys may share a moment, for example to make a jump.
    if (time < previous) return Fail(where, "keys must be in time order");
    return {};
  }

 private:
  // Returns null when the field is absent. The pointer leads into the parsed document and is good
  // only while that document lives unchanged.
  static const JsonValue* Member(const JsonValue& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
  }
  // A view, not a copy: the text given to the constructor must outlive the parser.
  std::string_view what_;
};

// Builds the place shown in messages. Kind "bone", name "arm", index 3 and list "bones" give "bone
// 'arm'"; with an empty name the same call gives "bones[3]".
std::string Named(std::string_view kind, const std::string& name, std::size_t index, std::string_view list) {
  if (!name.empty()) return Concat(kind, " '", name, "'");
  return Concat(list, "[", index, "]");
}

// Adds the bones in file order. Messages use the list index until the name has been read and the
// name from then on, which is easier to find in a large file.
Status ReadBones(const Parser& p, const JsonValue& root, SkeletonData& data) {
  const JsonValue* bones = nullptr;
  if (Status s = p.Array(root, "bones", bones, ""); !s) return s;
  if (bones == nullptr) return {};
  for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
    const JsonValue& b = (*bones)[i];
    std::string where = Concat("bones[", i, "]");
    if (Status s = p.Object(b, where); !s) return s;
    BoneData bone;
    if (Status s = p.String(b, "name", bone.name, where, true); !s) return s;
    where = Named("bone", bone.name, i, "bones");
    if (Status s = p.Fields(b, {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY"}, where); !s) return s;
    std::string parent;
    if (Status s = p.String(b, "parent", parent, where); !s) return s;
    if (!parent.empty()) {
      // The lookup sees only bones already added, so a parent has to stand earlier in the list.
      // That also keeps a bone from being its own ancestor. With no parent given, bone.parent
      // keeps its initial value.
      bone.parent = data.FindBoneIndex(parent);
      if (bone.parent < 0) return p.Fail(where, Concat("parent '", parent, "' is not defined before it"));
    }
    // Pairs each field name with the member it fills. The members already hold BoneData's
    // defaults, and Number leaves those in place for absent fields.
    for (auto [key, field] : {std::pair{"length", &bone.length}, std::pair{"x", &bone.x}, std::pair{"y", &bone.y},
                              std::pair{"rotation", &bone.rotation}, std::pair{"scaleX", &bone.scaleX},
                              std::pair{"scaleY", &bone.scaleY}}) {
      if (Status s = p.Number(b, key, *field, where); !s) return s;
    }
    if (Status s = data.AddBone(std::move(bone)); !s) return p.Fail("", s.error());
  }
  return {};
}

// Adds the slots in file order. The order matters beyond lookup: DrawOrderFromOffsets takes a
// slot's index as its starting place from back to front.
Status ReadSlots(const Parser& p, const JsonValue& root, SkeletonData& data) {
  const JsonValue* slots = nullptr;
  if (Status s = p.Array(root, "slots", slots, ""); !s) return s;
  if (slots == nullptr) return {};
  for (rapidjson::SizeType i = 0; i < slots->Size(); ++i) {
    const JsonValue& v = (*slots)[i];
    std::string where = Concat("slots[", i, "]");
    if (Status s = p.Object(v, where); !s) return s;
    SlotData slot;
    if (Status s = p.String(v, "name", slot.name, where, true); !s) return s;
    where = Named("slot", slot.name, i, "slots");
    if (Status s = p.Fields(v, {"name", "bone", "color", "attachment"}, where); !s) return s;
    std::string bone;
    if (Status s = p.String(v, "bone", bone, where, true); !s) return s;
    slot.bone = data.FindBoneIndex(bone);
    if (slot.bone < 0) return p.Fail(where, Concat("unknown bone '", bone, "'"));
    if (Status s = p.ColorField(v, "color", slot.color, where); !s) return s;
    // Kept as a name, since the skins that supply attachments are read after the slots.
    if (Status s = p.String(v, "attachment", slot.attachmentName, where); !s) return s;
    if (Status s = data.AddSlot(std::move(slot)); !s) return p.Fail("", s.error());
  }
  return {};
}

// Builds each skin as a set of region attachments found by slot index and attachment name. A skin
// without an "attachments" field is valid and is added empty. The skin joins the data only after
// all its attachments have passed.
Status ReadSkins(const Parser& p, const JsonValue& root, SkeletonData& data) {
  const JsonValue* skins = nullptr;
  if (Status s = p.Array(root, "skins", skins, ""); !s) return s;
  if (skins == nullptr) return {};
  for (rapidjson::SizeType i = 0; i < skins->Size(); ++i) {
    const JsonValue& v = (*skins)[i];
    std::string where = Concat("skins[", i, "]");
    if (Status s = p.Object(v, where); !s) return s;
    std::string name;
    if (Status s = p.String(v, "name", name, where, true); !s) return s;
    where = Named("skin", name, i, "skins");
    if (Status s = p.Fields(v, {"name", "attachments"}, where); !s) return s;
    auto skin = std::make_shared<Skin>(name);
    const JsonValue* attachments = nullptr;
    if (Status s = p.Array(v, "attachments", attachments, where); !s) return s;
    for (rapidjson::SizeType k = 0; attachments != nullptr && k < attachments->Size(); ++k) {
      const JsonValue& a = (*attachments)[k];
      // Two labels are used in turn: the index until slot and name are known, then both names,
      // because an attachment name alone may occur under several slots.
      std::string at = Concat(where, ": attachments[", k, "]");
      if (Status s = p.Object(a, at); !s) return s;
      RegionAttachment::Params params;
      std::string slot;
      if (Status s = p.String(a, "slot", slot, at, true); !s) return s;
      if (Status s = p.String(a, "name", params.name, at, true); !s) return s;
      at = Concat(where, ": attachment '", params.name, "' of slot '", slot, "'");
      if (Status s = p.Fields(a, {"slot", "name", "sprite", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "color"}, at); !s) {
        return s;
      }
      const std::int32_t slotIndex = data.FindSlotIndex(slot);
      if (slotIndex < 0) return p.Fail(at, "unknown slot");
      // The sprite defaults to the attachment's own name. It has to be set before the read below,
      // which changes it only when the field is present.
      params.sprite = params.name;
      if (Status s = p.String(a, "sprite", params.sprite, at); !s) return s;
      for (auto [key, field] : {std::pair{"x", &params.x}, std::pair{"y", &params.y}, std::pair{"rotation", &params.rotation},
                                std::pair{"scaleX", &params.scaleX}, std::pair{"scaleY", &params.scaleY},
                                std::pair{"width", &params.width}, std::pair{"height", &params.height}}) {
        if (Status s = p.Number(a, key, *field, at); !s) return s;
      }
      // Negated comparisons refuse zero and negative sizes, and would refuse a NaN as well.
      if (!(params.width > 0.0f) || !(params.height > 0.0f)) return p.Fail(at, "'width' and 'height' must be more than 0");
      if (Status s = p.ColorField(a, "color", params.color, at); !s) return s;
      // A clash needs the same slot and the same name within one skin. The same name under another
      // slot or in another skin is fine, which is how skins offer different art for one name.
      if (skin->Find(slotIndex, params.name) != nullptr) return p.Fail(at, "defined twice in the skin");
      // Copied out before the call below moves params. Arguments may be evaluated in either order,
      // so reading params.name there could find it already emptied.
      const std::string attachmentName = params.name;
      skin->SetAttachment(slotIndex, attachmentName, std::make_shared<const RegionAttachment>(std::move(params)));
    }
    if (Status s = data.AddSkin(std::move(skin)); !s) return p.Fail("", s.error());
  }
  return {};
}

// Declares the events that animations may fire. The values read here are defaults: ReadAnimation
// copies them into a key and then lets the key's own fields replace them.
Status ReadEvents(const Parser& p, const JsonValue& root, SkeletonData& data) {
  const JsonValue* events = nullptr;
  if (Status s = p.Array(root, "events", events, ""); !s) return s;
  if (events == nullptr) return {};
  for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
    const JsonValue& v = (*events)[i];
    std::string where = Concat("events[", i, "]");
    if (Status s = p.Object(v, where); !s) return s;
    EventData event;
    if (Status s = p.String(v, "name", event.name, where, true); !s) return s;
    where = Named("event", event.name, i, "events");
    if (Status s = p.Fields(v, {"name", "int", "float", "string"}, where); !s) return s;
    if (Status s = p.Int(v, "int", event.intValue, where); !s) return s;
    if (Status s = p.Number(v, "float", event.floatValue, where); !s) return s;
    if (Status s = p.String(v, "string", event.stringValue, where); !s) return s;
    if (Status s = data.AddEvent(std::move(event)); !s) return p.Fail("", s.error());
  }
  return {};
}

// Turns "move these slots by so many places" into a whole back-to-front order.
Status DrawOrderFromOffsets(const Parser& p, const JsonValue& offsets, const SkeletonData& data,
                            std::vector<std::int32_t>& order, const std::string& where) {
  // The first pass collects slot and offset pairs and resolves the names; the order is built only
  // after all of them have been read. A missing "offset" counts as 0, which pins the slot to its
  // own place.
  const auto count = static_cast<std::int32_t>(data.Slots().size());
  std::vector<std::pair<std::int32_t, std::int32_t>> moves;
  for (rapidjson::SizeType i = 0; i < offsets.Size(); ++i) {
    const JsonValue& o = offsets[i];
    const std::string at = Concat(where, ": offsets[", i, "]");
    if (Status s = p.Object(o, at); !s) return s;
    if (Status s = p.Fields(o, {"slot", "offset"}, at); !s) return s;
    std::string slot;
    if (Status s = p.String(o, "slot", slot, at, true); !s) return s;
    const std::int32_t index = data.FindSlotIndex(slot);
    if (index < 0) return p.Fail(at, Concat("unknown slot '", slot, "'"));
    std::int32_t offset = 0;
    if (Status s = p.Int(o, "offset", offset, at); !s) return s;
    moves.emplace_back(index, offset);
  }
  // No moves gives an empty order and not a written-out list of all slots, the same result as a
  // key with no "offsets" field.
  order.clear();
  if (moves.empty()) return {};
  // Sorted by slot index, because the walk below only goes forward through the slots. Sorting also
  // brings two moves of one slot next to each other, where the duplicate test can see them.
  std::sort(moves.begin(), moves.end());
  // Moved slots are placed first and the rest fill the gaps in their old order; -1 marks a free
  // place. With four slots and slot 0 moved by 2, slot 0 lands at place 2, slots 1, 2 and 3 are
  // unmoved, and the result is 1, 2, 0, 3.
  order.assign(static_cast<std::size_t>(count), -1);
  std::vector<std::int32_t> unmoved;
  std::int32_t original = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const auto [slot, offset] = moves[i];
    // This test must come before the loop below. After a slot is placed, `original` is already one
    // past it, so a second move of that slot would keep the loop from ever meeting its end
    // condition.
    if (i > 0 && moves[i - 1].first == slot) {
      return p.Fail(where, Concat("slot '", data.Slots()[static_cast<std::size_t>(slot)].name, "' is moved twice"));
    }
    while (original != slot) unmoved.push_back(original++);
    // `original` equals `slot` here, so the offset counts from the slot's setup index and not from
    // where earlier moves have pushed it.
    const std::int32_t target = original + offset;
    if (target < 0 || target >= count || order[static_cast<std::size_t>(target)] != -1) {
      return p.Fail(where, Concat("the offset of slot '", data.Slots()[static_cast<std::size_t>(slot)].name,
                                  "' moves it outside the order or onto another moved slot"));
    }
    // Steps past the moved slot as well, which keeps it out of `unmoved`.
    order[static_cast<std::size_t>(target)] = original++;
  }
  while (original < count) unmoved.push_back(original++);
  // Each moved slot took exactly one place, so there are as many free places as unmoved slots and
  // `next` cannot run past the end.
  std::size_t next = 0;
  for (std::int32_t& place : order) {
    if (place == -1) place = unmoved[next++];
  }
  return {};
}

// Reads one timeline per list entry, with separate rotate, translate and scale channels, each
// optional. `lastKey` is shared across the timelines of an animation: it only grows, and
// ReadAnimation uses it to find or check the duration.
Status ReadBoneTimelines(const Parser& p, const JsonValue& list, const SkeletonData& data, Animation& animation,
                         const std::string& where, float& lastKey) {
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const JsonValue& v = list[i];
    std::string at = Concat(where, ": bones[", i, "]");
    if (Status s = p.Object(v, at); !s) return s;
    BoneTimeline timeline;
    std::string bone;
    if (Status s = p.String(v, "bone", bone, at, true); !s) return s;
    timeline.bone = data.FindBoneIndex(bone);
    if (timeline.bone < 0) return p.Fail(where, Concat("timeline for unknown bone '", bone, "'"));
    at = Concat(where, ": bone '", bone, "'");
    if (Status s = p.Fields(v, {"bone", "rotate", "translate", "scale"}, at); !s) return s;

    const JsonValue* rotate = nullptr;
    if (Status s = p.Array(v, "rotate", rotate, at); !s) return s;
    float previous = 0.0f;
    for (rapidjson::SizeType k = 0; rotate != nullptr && k < rotate->Size(); ++k) {
      const JsonValue& key = (*rotate)[k];
      const std::string keyAt = Concat(at, ": rotate key ", k);
      if (Status s = p.Object(key, keyAt); !s) return s;
      if (Status s = p.Fields(key, {"time", "value", "curve"}, keyAt); !s) return s;
      FloatKey out;
      if (Status s = p.KeyTime(key, previous, out.time, keyAt); !s) return s;
      if (Status s = p.Number(key, "value", out.value, keyAt); !s) return s;
      if (Status s = p.CurveField(key, out.curve, keyAt); !s) return s;
      previous = out.time;
      lastKey = std::max(lastKey, out.time);
      timeline.rotate.push_back(out);
    }
    // Translate and scale share one loop and differ only in the value of an axis that is left out:
    // 0 for translate, 1 for scale. So {"x": 2} reads as (2, 0) in a translate key and as (2, 1)
    // in a scale key.
    for (auto [name, keys, fallback] : {std::tuple{"translate", &timeline.translate, 0.0f}, std::tuple{"scale", &timeline.scale, 1.0f}}) {
      const JsonValue* array = nullptr;
      if (Status s = p.Array(v, name, array, at); !s) return s;
      // Time order is checked within a channel, so each one starts again from 0. Without this, a
      // scale channel starting at 0 would fail after a translate channel ending at 1.
      previous = 0.0f;
      for (rapidjson::SizeType k = 0; array != nullptr && k < array->Size(); ++k) {
        const JsonValue& key = (*array)[k];
        const std::string keyAt = Concat(at, ": ", name, " key ", k);
        if (Status s = p.Object(key, keyAt); !s) return s;
        if (Status s = p.Fields(key, {"time", "x", "y", "curve"}, keyAt); !s) return s;
        Vec2Key out;
        out.value = glm::vec2(fallback);
        if (Status s = p.KeyTime(key, previous, out.time, keyAt); !s) return s;
        if (Status s = p.Number(key, "x", out.value.x, keyAt); !s) return s;
        if (Status s = p.Number(key, "y", out.value.y, keyAt); !s) return s;
        if (Status s = p.CurveField(key, out.curve, keyAt); !s) return s;
        previous = out.time;
        lastKey = std::max(lastKey, out.time);
        keys->push_back(out);
      }
    }
    animation.AddBoneTimeline(std::move(timeline));
  }
  return {};
}

// Follows the same pattern as ReadBoneTimelines for a slot's attachment and colour channels, and
// raises the same `lastKey`.
Status ReadSlotTimelines(const Parser& p, const JsonValue& list, const SkeletonData& data, Animation& animation,
                         const std::string& where, float& lastKey) {
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const JsonValue& v = list[i];
    std::string at = Concat(where, ": slots[", i, "]");
    if (Status s = p.Object(v, at); !s) return s;
    SlotTimeline timeline;
    std::string slot;
    if (Status s = p.String(v, "slot", slot, at, true); !s) return s;
    timeline.slot = data.FindSlotIndex(slot);
    if (timeline.slot < 0) return p.Fail(where, Concat("timeline for unknown slot '", slot, "'"));
    at = Concat(where, ": slot '", slot, "'");
    if (Status s = p.Fields(v, {"slot", "attachment", "color"}, at); !s) return s;

    const JsonValue* attachment = nullptr;
    if (Status s = p.Array(v, "attachment", attachment, at); !s) return s;
    float previous = 0.0f;
    for (rapidjson::SizeType k = 0; attachment != nullptr && k < attachment->Size(); ++k) {
      const JsonValue& key = (*attachment)[k];
      const std::string keyAt = Concat(at, ": attachment key ", k);
      if (Status s = p.Object(key, keyAt); !s) return s;
      // No "curve" here: a key names one attachment, and there is nothing between two names to
      // blend. A curve given anyway is reported as an unknown field.
      if (Status s = p.Fields(key, {"time", "name"}, keyAt); !s) return s;
      AttachmentKey out;
      if (Status s = p.KeyTime(key, previous, out.time, keyAt); !s) return s;
      if (Status s = p.String(key, "name", out.name, keyAt); !s) return s;
      previous = out.time;
      lastKey = std::max(lastKey, out.time);
      timeline.attachment.push_back(std::move(out));
    }
    const JsonValue* color = nullptr;
    if (Status s = p.Array(v, "color", color, at); !s) return s;
    // The colour channel has its own time order, independent of the attachment keys above.
    previous = 0.0f;
    for (rapidjson::SizeType k = 0; color != nullptr && k < color->Size(); ++k) {
      const JsonValue& key = (*color)[k];
      const std::string keyAt = Concat(at, ": color key ", k);
      if (Status s = p.Object(key, keyAt); !s) return s;
      if (Status s = p.Fields(key, {"time", "color", "curve"}, keyAt); !s) return s;
      ColorKey out;
      if (Status s = p.KeyTime(key, previous, out.time, keyAt); !s) return s;
      if (Status s = p.ColorField(key, "color", out.value, keyAt); !s) return s;
      if (Status s = p.CurveField(key, out.curve, keyAt); !s) return s;
      previous = out.time;
      lastKey = std::max(lastKey, out.time);
      timeline.color.push_back(out);
    }
    animation.AddSlotTimeline(std::move(timeline));
  }
  return {};
}

// Reads one animation: bone and slot timelines, draw order keys, events, and last the duration,
// which depends on the latest key found in all of those. The animation is built locally and added
// at the end, so a failure partway adds nothing to the data.
Status ReadAnimation(const Parser& p, const JsonValue& v, rapidjson::SizeType index, SkeletonData& data) {
  std::string where = Concat("animations[", index, "]");
  if (Status s = p.Object(v, where); !s) return s;
  std::string name;
  if (Status s = p.String(v, "name", name, where, true); !s) return s;
  where = Named("animation", name, index, "animations");
  if (Status s = p.Fields(v, {"name", "duration", "bones", "slots", "drawOrder", "events"}, where); !s) return s;
  // -1 stands for "not given". The HasMember test below tells that apart from a negative number in
  // the file, which is an error.
  float duration = -1.0f;
  if (Status s = p.Number(v, "duration", duration, where); !s) return s;
  if (v.HasMember("duration") && duration < 0.0f) return p.Fail(where, "'duration' must be 0 or more");

  // The 0 is a placeholder; SetDuration puts in the real length once all keys have been read.
  Animation animation(name, 0.0f);
  float lastKey = 0.0f;
  const JsonValue* list = nullptr;
  if (Status s = p.Array(v, "bones", list, where); !s) return s;
  if (list != nullptr) {
    if (Status s = ReadBoneTimelines(p, *list, data, animation, where, lastKey); !s) return s;
  }
  // `list` is reused for each section. Array sets it to null when the field is absent, so a
  // section that is left out does not read the previous section's keys again.
  if (Status s = p.Array(v, "slots", list, where); !s) return s;
  if (list != nullptr) {
    if (Status s = ReadSlotTimelines(p, *list, data, animation, where, lastKey); !s) return s;
  }
  if (Status s = p.Array(v, "drawOrder", list, where); !s) return s;
  std::vector<DrawOrderKey> drawOrder;
  float previous = 0.0f;
  for (rapidjson::SizeType k = 0; list != nullptr && k < list->Size(); ++k) {
    const JsonValue& key = (*list)[k];
    const std::string keyAt = Concat(where, ": draw order key ", k);
    if (Status s = p.Object(key, keyAt); !s) return s;
    if (Status s = p.Fields(key, {"time", "offsets"}, keyAt); !s) return s;
    DrawOrderKey out;
    if (Status s = p.KeyTime(key, previous, out.time, keyAt); !s) return s;
    const JsonValue* offsets = nullptr;
    if (Status s = p.Array(key, "offsets", offsets, keyAt); !s) return s;
    // A key without offsets still counts: it is stored with the order it was created with, and its
    // time is used like any other.
    if (offsets != nullptr) {
      if (Status s = DrawOrderFromOffsets(p, *offsets, data, out.order, keyAt); !s) return s;
    }
    previous = out.time;
    lastKey = std::max(lastKey, out.time);
    drawOrder.push_back(std::move(out));
  }
  animation.SetDrawOrderKeys(std::move(drawOrder));

  if (Status s = p.Array(v, "events", list, where); !s) return s;
  std::vector<Event> events;
  previous = 0.0f;
  for (rapidjson::SizeType k = 0; list != nullptr && k < list->Size(); ++k) {
    const JsonValue& key = (*list)[k];
    std::string keyAt = Concat(where, ": event key ", k);
    if (Status s = p.Object(key, keyAt); !s) return s;
    if (Status s = p.Fields(key, {"time", "name", "int", "float", "string"}, keyAt); !s) return s;
    Event out;
    if (Status s = p.KeyTime(key, previous, out.time, keyAt); !s) return s;
    if (Status s = p.String(key, "name", out.name, keyAt, true); !s) return s;
    // The event must be declared in the "events" section. Its values are copied in first, and the
    // reads below replace only those the key gives, so a key with just "int" keeps the declared
    // float and string.
    const EventData* defaults = data.FindEvent(out.name);
    if (defaults == nullptr) return p.Fail(where, Concat("key for unknown event '", out.name, "'"));
    out.intValue = defaults->intValue;
    out.floatValue = defaults->floatValue;
    out.stringValue = defaults->stringValue;
    if (Status s = p.Int(key, "int", out.intValue, keyAt); !s) return s;
    if (Status s = p.Number(key, "float", out.floatValue, keyAt); !s) return s;
    if (Status s = p.String(key, "string", out.stringValue, keyAt); !s) return s;
    previous = out.time;
    lastKey = std::max(lastKey, out.time);
    events.push_back(std::move(out));
  }
  animation.SetEvents(std::move(events));

  // With the last key at 1.2, no duration gives 1.2, a duration of 2 is kept and leaves time after
  // the last key, and a duration of 1 is an error. A duration equal to the last key is allowed. An
  // animation without keys or duration gets 0.
  if (duration < 0.0f) {
    duration = lastKey;
  } else if (lastKey > duration) {
    return p.Fail(where, Concat("a key at ", lastKey, " s lies after the end ('duration' ", duration, ")"));
  }
  animation.SetDuration(duration);
  if (Status s = data.AddAnimation(std::move(animation)); !s) return p.Fail("", s.error());
  return {};
}

// Reads the blend times between animations. When the whole section is absent the data's own
// default mix stays; when it is present without "default", the default is set to 0.
Status ReadMix(const Parser& p, const JsonValue& root, SkeletonData& data) {
  auto it = root.FindMember("mix");
  if (it == root.MemberEnd()) return {};
  const JsonValue& mix = it->value;
  if (Status s = p.Object(mix, "mix"); !s) return s;
  if (Status s = p.Fields(mix, {"default", "pairs"}, "mix"); !s) return s;
  float fallback = 0.0f;
  if (Status s = p.Number(mix, "default", fallback, "mix"); !s) return s;
  if (fallback < 0.0f) return p.Fail("mix", "'default' must be 0 or more");
  data.SetDefaultMix(fallback);
  const JsonValue* pairs = nullptr;
  if (Status s = p.Array(mix, "pairs", pairs, "mix"); !s) return s;
  for (rapidjson::SizeType i = 0; pairs != nullptr && i < pairs->Size(); ++i) {
    const JsonValue& v = (*pairs)[i];
    const std::string at = Concat("mix: pairs[", i, "]");
    if (Status s = p.Object(v, at); !s) return s;
    if (Status s = p.Fields(v, {"from", "to", "duration"}, at); !s) return s;
    std::string from;
    std::string to;
    float duration = 0.0f;
    if (Status s = p.String(v, "from", from, at, true); !s) return s;
    if (Status s = p.String(v, "to", to, at, true); !s) return s;
    if (Status s = p.Number(v, "duration", duration, at); !s) return s;
    // Both ends must name animations already in the data, so this reader has to run after all
    // animations have been added.
    for (const std::string& name : {from, to}) {
      if (data.FindAnimation(name) == nullptr) return p.Fail(at, Concat("unknown animation '", name, "'"));
    }
    if (duration < 0.0f) return p.Fail(at, "'duration' must be 0 or more");
    data.SetMix(from, to, duration);
  }
  return {};
}

}  // namespace

// Builds the data from JSON text. `what` labels the error messages and, without its ending, names
// the data. The caller gets either a complete skeleton or an error; a half-read one is dropped
// when a reader fails.
Result<std::shared_ptr<SkeletonData>> ReadSkeletonJson(std::string_view text, std::string_view what) {
  std::string label = "SKELETON: ";
  label.append(what);
  auto doc = ParseJson(text, label);
  if (!doc) return Error{doc.error()};
  const Parser p(what);
  // The root is a reference into the parsed document, and the readers pass around pointers into it
  // too, so `doc` has to stay in scope until the last of them is done.
  const JsonValue& root = **doc;
  if (!root.IsObject()) return p.Fail("", Concat("expected an object at the top, got ", JsonTypeName(root)));
  if (Status s = p.Fields(root, {"format", "bones", "slots", "skins", "events", "mix", "animations"}, ""); !s) {
    return Error{s.error()};
  }
  auto format = root.FindMember("format");
  if (format == root.MemberEnd()) return p.Fail("", Concat("'format' is missing (this build reads format ", kFormat, ")"));
  // The type is tested first because GetInt may only be called on an integer. A format written as
  // "1" in quotes is therefore refused, with its JSON text shown in the message.
  if (!format->value.IsInt() || format->value.GetInt() != kFormat) {
    return p.Fail("", Concat("unsupported format ", ToJsonString(format->value), " (this build reads format ", kFormat, ")"));
  }

  std::string_view name = what;
  // "units/hero.json" becomes "units/hero". Asking for more than 5 characters keeps a label that
  // is nothing but ".json" from turning into an empty name.
  if (name.size() > 5 && name.substr(name.size() - 5) == ".json") name.remove_suffix(5);
  auto data = std::make_shared<SkeletonData>(std::string(name));
  // The order follows the lookups: slots need bones, skins need slots, animations need bones,
  // slots and events, and the mix needs animations. Moving a reader ahead of what it looks up
  // makes valid names fail as unknown.
  if (Status s = ReadBones(p, root, *data); !s) return Error{s.error()};
  if (Status s = ReadSlots(p, root, *data); !s) return Error{s.error()};
  if (Status s = ReadSkins(p, root, *data); !s) return Error{s.error()};
  if (Status s = ReadEvents(p, root, *data); !s) return Error{s.error()};
  const JsonValue* animations = nullptr;
  if (Status s = p.Array(root, "animations", animations, ""); !s) return Error{s.error()};
  for (rapidjson::SizeType i = 0; animations != nullptr && i < animations->Size(); ++i) {
    if (Status s = ReadAnimation(p, (*animations)[i], i, *data); !s) return Error{s.error()};
  }
  if (Status s = ReadMix(p, root, *data); !s) return Error{s.error()};
  return data;
}

// Resolves the key to a .json file under `root`, reads it and parses it. Failures to find or read
// the file are labelled with the key; from then on messages use the file's path.
Result<std::shared_ptr<SkeletonData>> LoadSkeletonFile(const std::filesystem::path& root, const std::string& key) {
  auto path = AssetManager::ResolvePath(root, key, {".json"});
  if (!path) return Error{"SKELETON: " + key + ": " + path.error()};
  auto text = AssetManager::ReadFile(*path);
  if (!text) return Error{"SKELETON: " + key + ": " + text.error()};
  // The label is the path below `root` with forward slashes: "data/units/hero.json" under "data"
  // gives "units/hero.json". An empty result or one starting with ".." means no such path exists,
  // so the key is used. The choice also affects the data's name, which is taken from the label.
  std::string what = path->lexically_relative(root).generic_string();
  if (what.empty() || what.starts_with("..")) what = key;
  auto data = ReadSkeletonJson(*text, what);
  if (!data) return Error{data.error()};
  return data;
}

// Tells the asset manager how to make a SkeletonData from a key. SkeletonFigure::Load gets here
// through SkeletonAssets, before it asks for its data.
void RegisterSkeletonDecoder(AssetManager& assets) {
  assets.RegisterDecoder<SkeletonData>([](const std::filesystem::path& root, const std::string& key) -> Result<std::shared_ptr<void>> {
    auto data = LoadSkeletonFile(root, key);
    if (!data) return Error{data.error()};
    // The asset manager's decoders share one untyped result. A shared_ptr<void> made from a typed
    // one still deletes the object as a SkeletonData.
    return std::shared_ptr<void>(std::move(*data));
  });
}

}  // namespace engine
