/*
 * Loads a table of rules about which kinds of object go together and answers two questions from
 * it. FromJson builds the table through the small readers and keeps the rules in document order,
 * on which both lookups depend. GetInteractObject tells how two kinds combine, while IsCanInteract
 * tells whether one particular host takes one particular object, looking also at what they already
 * hold. For a host kind without a rule the two differ: the first gives NotInteractive, the second
 * allows it.
 */
#include "game/interaction/ObjectInteractWithOther.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "game/world/ObjectBase.h"

namespace {

// A missing member is no error and leaves out as the caller set it. The range is checked before
// the cast, so no number outside the enum gets through.
engine::Status ReadEvent(const engine::JsonValue& rule, const char* name, EventInteract& out,
                         const std::string& where) {
  const engine::JsonValue* v = engine::JsonMember(rule, name);
  if (v == nullptr) return {};
  if (!v->IsInt() || v->GetInt() < 0 || v->GetInt() > static_cast<int>(EventInteract::NotInteractive)) {
    return engine::Error{engine::Concat(where, ".", name, " must be 0, 1, 2 or 3")};
  }
  out = static_cast<EventInteract>(v->GetInt());
  return {};
}

// Checks just that the value is an integer; a number that no object carries loads without error
// and matches nothing.
engine::Status ReadKind(const engine::JsonValue& v, ObjectID::ID& out, const std::string& where) {
  if (!v.IsInt()) return engine::Error{engine::Concat(where, " must be a kind number")};
  out = static_cast<ObjectID::ID>(v.GetInt());
  return {};
}

// Unlike ReadEvent, a value of the wrong type is passed over silently, and out keeps its default.
void ReadFlag(const engine::JsonValue& rule, const char* name, bool& out) {
  if (const engine::JsonValue* v = engine::JsonMember(rule, name); v != nullptr && v->IsBool()) out = v->GetBool();
}

}  // namespace

std::string_view EventInteractName(EventInteract event) {
  switch (event) {
    case EventInteract::None:
      return "None";
    case EventInteract::FixedPosition:
      return "FixedPosition";
    case EventInteract::InteractSurfacePosition:
      return "InteractSurfacePosition";
    case EventInteract::NotInteractive:
      return "NotInteractive";
  }
  // Reached just by a value that matches no case above.
  return "NotInteractive";
}

// The order of the arguments matters, so DragAndDrop2D asks again with them swapped when the
// answer is NotInteractive. A rule that neither lists the second kind nor is open to others does
// not end the search: if kind 5 has a closed rule listing 7 and a later one listing 8, asking for
// 5 and 8 reaches the later one. An open rule placed first would hide it.
EventInteract ObjectInteractWithOther::GetInteractObject(ObjectID::ID firstObject, ObjectID::ID secondObject) const {
  for (const InteractWithOther& rule : listInteractWithOther) {
    if (rule.objID != firstObject) continue;
    const auto& kinds = rule.listObjectIDInteract;
    if (std::find(kinds.begin(), kinds.end(), secondObject) != kinds.end()) return rule.eventInteract;
    if (rule.isCanInteractWithOther) return rule.eventInteractOther;
  }
  return EventInteract::NotInteractive;
}

bool ObjectInteractWithOther::IsCanInteract(const ObjectBase* host, const ObjectBase* object) const {
  if (host == nullptr || object == nullptr) return false;
  // Here the first rule for the host's kind decides alone; later rules for that kind are not
  // looked at.
  const auto rule = std::find_if(listInteractWithOther.begin(), listInteractWithOther.end(),
                                 [&](const InteractWithOther& r) { return r.objID == host->objectID; });
  if (rule == listInteractWithOther.end()) return true;
  const auto& kinds = rule->listObjectIDInteract;
  if (std::find(kinds.begin(), kinds.end(), object->objectID) != kinds.end()) {
    if (rule->requireObjectNotContainChild && object->IsContainChildren()) return false;
    if (rule->requireSelfNotContainChild && host->IsContainChildren()) return false;
    return true;
  }
  if (!rule->isCanInteractWithOther) return false;
  // A host that takes one thing at a time and already holds something takes more only while none
  // of what it holds is of its own kind.
  if (rule->requireSelfNotContainChild && host->IsContainChildren()) return !host->IsHaveChildTheSameType();
  return true;
}

// Stops at the first error and returns no partial table. In a rule, objID is the one member that
// must be present.
engine::Result<ObjectInteractWithOther> ObjectInteractWithOther::FromJson(std::string_view text,
                                                                          std::string_view what) {
  auto doc = engine::ParseJson(text, what);
  if (!doc) return engine::Error{doc.error()};
  const engine::JsonValue& root = **doc;
  const engine::JsonValue* list = root.IsObject() ? engine::JsonMember(root, "listInteractWithOther") : nullptr;
  if (list == nullptr || !list->IsArray()) {
    return engine::Error{engine::Concat(what, ": \"listInteractWithOther\" must be a list of rules")};
  }
  ObjectInteractWithOther table;
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    const engine::JsonValue& entry = (*list)[i];
    // Errors name the place by zero-based index, such as "rule 2.listObjectIDInteract[0]" for the
    // first kind of the third rule.
    const std::string where = engine::Concat(what, ": rule ", i);
    if (!entry.IsObject()) return engine::Error{engine::Concat(where, " must be an object")};
    InteractWithOther rule;
    const engine::JsonValue* host = engine::JsonMember(entry, "objID");
    if (host == nullptr) return engine::Error{engine::Concat(where, " has no objID")};
    if (engine::Status s = ReadKind(*host, rule.objID, where + ".objID"); !s) return engine::Error{s.error()};
    if (const engine::JsonValue* kinds = engine::JsonMember(entry, "listObjectIDInteract")) {
      if (!kinds->IsArray()) return engine::Error{engine::Concat(where, ".listObjectIDInteract must be a list")};
      for (rapidjson::SizeType k = 0; k < kinds->Size(); ++k) {
        ObjectID::ID kind = ObjectID::ID::None;
        if (engine::Status s = ReadKind((*kinds)[k], kind, engine::Concat(where, ".listObjectIDInteract[", k, "]"));
            !s) {
          return engine::Error{s.error()};
        }
        rule.listObjectIDInteract.push_back(kind);
      }
    }
    if (engine::Status s = ReadEvent(entry, "eventInteract", rule.eventInteract, where); !s)
      return engine::Error{s.error()};
    if (engine::Status s = ReadEvent(entry, "eventInteractOther", rule.eventInteractOther, where); !s) {
      return engine::Error{s.error()};
    }
    ReadFlag(entry, "requireObjectNotContainChild", rule.requireObjectNotContainChild);
    ReadFlag(entry, "requireSelfNotContainChild", rule.requireSelfNotContainChild);
    ReadFlag(entry, "isCanInterWithOther", rule.isCanInteractWithOther);
    table.listInteractWithOther.push_back(std::move(rule));
  }
  return table;
}

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers that hold it.
const ObjectInteractWithOther& ObjectInteractWithOther::Empty() {
  static const ObjectInteractWithOther kEmpty;
  return kEmpty;
}
