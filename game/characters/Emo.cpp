/*
 * Converts emotes and emote groups to and from JSON, and works out which emote tabs a posture
 * offers. BuildPages is the main path: the posture selects the lists, held items may put their own
 * groups in front, and each list is cut into tabs of at most perTab emotes. Find goes the other
 * way, from an item kind and an animation name back to the emote. The emotes are shared by
 * reference, so tabs point at the same objects as the lists.
 */
#include "game/characters/Emo.h"

#include <algorithm>

#include "game/characters/CharacterAnimationHandle.h"
#include "game/world/ObjectBase.h"

namespace {

// A missing member counts as success and leaves the field at its present value, so defaults
// survive. For the length of the read, ctx.where is extended so that errors name the member, for
// example "group" becomes "group.timer"; it is put back on failure too.
template <class T>
engine::Status ReadMember(const engine::JsonValue& v, const char* name, T& field, engine::FieldContext& ctx) {
  const auto it = v.FindMember(name);
  if (it == v.MemberEnd()) return {};
  const std::string where = ctx.where;
  ctx.where = where + "." + name;
  engine::Status s = engine::FieldCodec<T>::Read(it->value, field, ctx);
  ctx.where = where;
  return s;
}

}  // namespace

// Fills a fresh Emo and hands it over only after all members were read, so a failed read leaves
// out untouched.
engine::Status engine::FieldCodec<EmoRef>::Read(const JsonValue& v, EmoRef& out, FieldContext& ctx) {
  if (!v.IsObject()) return field_detail::TypeError(ctx, "an object (an emote)", v);
  auto e = std::make_shared<Emo>();
  if (Status s = ReadMember(v, "animationName", e->animationName, ctx); !s) return s;
  if (Status s = ReadMember(v, "icon", e->icon, ctx); !s) return s;
  if (Status s = ReadMember(v, "timer", e->timer, ctx); !s) return s;
  if (Status s = ReadMember(v, "eventName", e->eventName, ctx); !s) return s;
  if (Status s = ReadMember(v, "condition", e->condition, ctx); !s) return s;
  out = std::move(e);
  return {};
}

void engine::FieldCodec<EmoRef>::Write(JsonWriter& w, const EmoRef& v) {
  w.StartObject();
  // A null reference is written as an empty object, which reads back as an Emo with default
  // values, not as null.
  if (v != nullptr) {
    w.Key("animationName");
    FieldCodec<std::string>::Write(w, v->animationName);
    w.Key("icon");
    FieldCodec<AssetRef>::Write(w, v->icon);
    w.Key("timer");
    FieldCodec<float>::Write(w, v->timer);
    w.Key("eventName");
    FieldCodec<std::string>::Write(w, v->eventName);
    w.Key("condition");
    FieldCodec<std::string>::Write(w, v->condition);
  }
  w.EndObject();
}

// Reads straight into out, unlike the EmoRef codec: after a failure the members read earlier have
// already been replaced.
engine::Status engine::FieldCodec<EmoWithType>::Read(const JsonValue& v, EmoWithType& out, FieldContext& ctx) {
  if (!v.IsObject()) return field_detail::TypeError(ctx, "an object (an emote group)", v);
  if (Status s = ReadMember(v, "iconSet", out.iconSet, ctx); !s) return s;
  if (Status s = ReadMember(v, "objectID", out.objectID, ctx); !s) return s;
  return ReadMember(v, "listEmo", out.listEmo, ctx);
}

void engine::FieldCodec<EmoWithType>::Write(JsonWriter& w, const EmoWithType& v) {
  w.StartObject();
  w.Key("iconSet");
  FieldCodec<AssetRef>::Write(w, v.iconSet);
  w.Key("objectID");
  FieldCodec<std::vector<ObjectID::ID>>::Write(w, v.objectID);
  w.Key("listEmo");
  FieldCodec<std::vector<EmoRef>>::Write(w, v.listEmo);
  w.EndObject();
}

namespace emo {

using ID = ObjectID::ID;

// Joins the parts in this order with no separator: condition "Ad" and animation "Wave" give the
// prefix followed by "AdWave".
std::string UnlockKey(const Emo& e) { return std::string(kUnlockPrefix) + e.condition + e.animationName; }

std::vector<std::vector<EmoRef>> DivideList(const std::vector<EmoRef>& source, std::int32_t chunkSize) {
  // A size below 1 is raised to 1, since a step of 0 would never end the loop. Seven emotes with a
  // size of 3 give pieces of 3, 3 and 1; an empty source gives no piece.
  const std::size_t chunk = static_cast<std::size_t>(std::max(1, chunkSize));
  std::vector<std::vector<EmoRef>> out;
  for (std::size_t i = 0; i < source.size(); i += chunk) {
    const std::size_t end = std::min(source.size(), i + chunk);
    out.emplace_back(source.begin() + static_cast<std::ptrdiff_t>(i),
                     source.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return out;
}

// Works by position, not by name, so the order of emotes in a ball's group matters: reordering
// them changes which ones are dropped. Indexes past the end are skipped.
void RemoveOffFieldEmotes(ID ball, std::vector<EmoRef>& list) {
  const auto removeAt = [&list](std::size_t index) {
    if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  };
  if (ball == ID::StadiumSoccerBall) {
    removeAt(3);
  } else if (ball == ID::StadiumBasketBall) {
    // Goes from the highest index down, because each erase shifts the later entries. Of eight
    // emotes, 0 to 7, this leaves 0, 1, 2, 6 and 7.
    removeAt(5);
    removeAt(4);
    removeAt(3);
  }
}

// The first group that lists the kind wins. The result points into groups, so it holds only while
// that vector is unchanged.
const EmoWithType* GroupFor(const std::vector<EmoWithType>& groups, ID kind) {
  for (const EmoWithType& g : groups) {
    if (std::find(g.objectID.begin(), g.objectID.end(), kind) != g.objectID.end()) return &g;
  }
  return nullptr;
}

// Null means that held items add nothing in this posture.
const std::vector<EmoWithType>* GroupsFor(const Lists& lists, IdleType posture) {
  switch (posture) {
    case IdleType::Stand:
    case IdleType::FootballField:
      return &lists.typeOfEmoList;
    case IdleType::Sit:
      return &lists.typeOfEmoListSit;
    case IdleType::Stadium_Penalty:
      return &lists.typeOfEmoListPenalty;
    default:
      return nullptr;
  }
}

namespace {

void AddGroupOfEmo(Pages& pages, const std::vector<EmoRef>& emoList, const engine::AssetRef& icon, ObjectBase* item,
                   std::int32_t perTab, const std::function<bool(ID)>& onField) {
  // Works on a copy, so trimming a ball's emotes leaves the shared lists complete for the next
  // call.
  std::vector<EmoRef> list = emoList;
  // An empty onField counts as off the field, so the ball's list is trimmed then as well.
  if (item != nullptr && (item->objectID == ID::StadiumSoccerBall || item->objectID == ID::StadiumBasketBall) &&
      !(onField && onField(item->objectID))) {
    RemoveOffFieldEmotes(item->objectID, list);
  }
  for (std::vector<EmoRef>& piece : DivideList(list, perTab)) {
    pages.tabs.push_back(EmoTab{icon, std::move(piece), engine::Handle<ObjectBase>(item), 0.0f});
  }
}

// The held-item pages; true when some item added pages.
bool HeldItemPages(Pages& pages, const Lists& lists, IdleType posture, const Held& held, std::int32_t perTab,
                   const std::function<bool(ID)>& onField) {
  const std::vector<EmoWithType>* groups = GroupsFor(lists, posture);
  bool added = false;
  // Tabs for held.first come before those for held.second. Two items of the same kind each get
  // their own tabs, tied to their own handle.
  for (ObjectBase* item : {held.first, held.second}) {
    if (item == nullptr || groups == nullptr) continue;
    if (const EmoWithType* g = GroupFor(*groups, item->objectID)) {
      AddGroupOfEmo(pages, g->listEmo, g->iconSet, item, perTab, onField);
      added = true;
    }
  }
  return added;
}

}  // namespace

Pages BuildPages(const Lists& lists, IdleType posture, const Held& held, std::int32_t perTab,
                 const std::function<bool(ID)>& onField) {
  Pages pages;
  // Held-item tabs go in front of the posture's own list, and isHide is set only if no held item
  // had a group. For example, with perTab 4, a soccer ball off the field with 7 emotes keeps 6 and
  // fills two tabs; a standard list of 5 adds two more, four in all.
  const auto standing = [&](const std::vector<EmoRef>& list) {
    const bool added = HeldItemPages(pages, lists, posture, held, perTab, onField);
    AddGroupOfEmo(pages, list, {}, nullptr, perTab, onField);
    if (!added) pages.isHide = true;
  };
  // These postures ignore held items and leave isHide at its default.
  const auto posed = [&](const std::vector<EmoRef>& list, const engine::AssetRef& icon) {
    AddGroupOfEmo(pages, list, icon, nullptr, perTab, onField);
  };
  switch (posture) {
    case IdleType::Stand:
      standing(lists.standardEmoList);
      break;
    case IdleType::FootballField:
    case IdleType::Stadium_Penalty:
      // Both postures share this list, but GroupsFor gives them different held-item groups.
      standing(lists.footballFieldEmoList);
      break;
    case IdleType::Sit:
      // The result is dropped on purpose of the layout: sitting shows held-item tabs first, yet
      // never sets isHide.
      HeldItemPages(pages, lists, posture, held, perTab, onField);
      AddGroupOfEmo(pages, lists.sitEmoList, {}, nullptr, perTab, onField);
      break;
    case IdleType::Lie:
      posed(lists.lieEmoList, {});
      break;
    case IdleType::Hang:
      break;
    case IdleType::Sit_Toilet:
      posed(lists.sitToiletEmoList, {});
      break;
    case IdleType::Lie_Bath:
      posed(lists.bathtubEmoList, {});
      break;
    case IdleType::DancingCarpet:
      posed(lists.carpetAuditionEmoList, {});
      break;
    case IdleType::Casher:
      posed(lists.casherEmoList, lists.casherIcon);
      break;
    case IdleType::LNYPoseSlot:
      posed(lists.LNYPoseSlotEmoList, lists.LNYPoseIcon);
      break;
    case IdleType::YogaCarpet:
      posed(lists.carpetYogaEmoList, lists.yogaIcon);
      break;
    case IdleType::Stadium_Seating:
      posed(lists.sitStadiumEmoList, {});
      break;
    case IdleType::Stadium_GoalKeeper:
      posed(lists.goalkeeperEmoList, {});
      break;
    case IdleType::Sit_Student:
      posed(lists.studentSitEmoList, {});
      break;
    case IdleType::Sit_Teacher:
      posed(lists.teacherSitEmoList, {});
      break;
    case IdleType::Teacher_Place:
      posed(lists.teacherPlaceEmoList, {});
      break;
  }
  return pages;
}

// Item groups are searched before the posture lists, so an item's emote wins over a posture emote
// with the same animation name. Returns null when nothing matches.
EmoRef Find(const Lists& lists, ID id, const std::string& animation) {
  for (const std::vector<EmoWithType>* groups :
       {&lists.typeOfEmoList, &lists.typeOfEmoListSit, &lists.typeOfEmoListPenalty}) {
    for (const EmoWithType& g : *groups) {
      // Unlike GroupFor, the search goes on past the first group that lists the kind, until one
      // also has the animation.
      if (std::find(g.objectID.begin(), g.objectID.end(), id) == g.objectID.end()) continue;
      for (const EmoRef& e : g.listEmo) {
        if (e != nullptr && e->animationName == animation) return e;
      }
    }
  }
  for (const std::vector<EmoRef>* list :
       {&lists.standardEmoList, &lists.lieEmoList, &lists.bathtubEmoList, &lists.carpetAuditionEmoList,
        &lists.carpetYogaEmoList, &lists.casherEmoList, &lists.footballFieldEmoList, &lists.goalkeeperEmoList,
        &lists.sitToiletEmoList, &lists.sitStadiumEmoList}) {
    for (const EmoRef& e : *list) {
      if (e != nullptr && e->animationName == animation) return e;
    }
  }
  return nullptr;
}

}  // namespace emo
