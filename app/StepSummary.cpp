/*
 * Puts a finished scenario step into one plain sentence for people. DescribeStep draws on two
 * sources: the step as written in the scenario, and the JSON line the step produced, which it
 * parses again to tell what a dump found. A step's own "say" text takes the place of the built-in
 * wording. Members that are absent or of an unexpected type become empty text or a "?", so a
 * description does not fail on them.
 */
#include "app/StepSummary.h"

#include <sstream>
#include <utility>

namespace {

// Numbers go through a stream because it drops needless zeros: 2.0 becomes "2", where
// std::to_string would give "2.000000". Arrays, objects and null give an empty text, like an
// absent member.
std::string Member(const engine::JsonValue& value, const char* name) {
  const engine::JsonValue* v = engine::JsonMember(value, name);
  if (v == nullptr) return {};
  if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
  if (v->IsNumber()) {
    std::ostringstream out;
    out << v->GetDouble();
    return out.str();
  }
  if (v->IsBool()) return v->GetBool() ? "yes" : "no";
  return {};
}

// Gives "(100, 250.5)" for [100, 250.5].
std::string Point(const engine::JsonValue& step, const char* name) {
  const engine::JsonValue* v = engine::JsonMember(step, name);
  if (v == nullptr || !v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) return "?";
  std::ostringstream out;
  out << "(" << (*v)[0].GetDouble() << ", " << (*v)[1].GetDouble() << ")";
  return out.str();
}

// What a dump found, in words.
std::string DumpResult(const std::string& what, const engine::JsonValue* result) {
  if (result == nullptr) return {};
  if (what == "scene") {
    // Member turns a JSON true into "yes", which is what this compares with.
    return "the game shows \"" + Member(*result, "scene") + "\"" +
           (Member(*result, "loaded") == "yes" ? ", with everything in place" : "");
  }
  const std::pair<const char*, const char*> arrays[] = {
      {"objects", "things"}, {"ui", "interface elements"}, {"log", "log lines"}};
  // Finds the list by the key it has in the result, so three entries under "ui" read "3 interface
  // elements". The plain and secure dumps hold objects and not lists, and get no count.
  for (const auto& [name, words] : arrays) {
    const engine::JsonValue* list = engine::JsonMember(*result, name);
    if (list != nullptr && list->IsArray()) return std::to_string(list->Size()) + " " + words;
  }
  return {};
}

}  // namespace

std::string DescribeStep(const engine::JsonValue& step, std::string_view resultLine) {
  auto parsed = engine::ParseJson(std::string(resultLine), "step");
  // Points into `parsed`, which therefore has to live as long as `result` is used. A line that
  // does not parse leaves null, and the sentence then goes without its detail.
  const engine::JsonValue* result = parsed ? parsed->get() : nullptr;
  const std::string op = Member(step, "do");
  std::string line = Member(step, "say");
  std::string detail;
  if (op == "dump") {
    detail = DumpResult(Member(step, "what"), result);
  } else if (op == "screenshot") {
    detail = "picture: " + Member(step, "path");
  }
  // A "say" of "Look around" on a dump of 12 objects gives "Look around (12 things)".
  if (!line.empty()) return detail.empty() ? line : line + " (" + detail + ")";

  if (op == "start") return "Started the game";
  if (op == "load") return "Opened \"" + Member(step, "scene") + "\"";
  if (op == "wait") return "Waited " + Member(step, "seconds") + " s";
  if (op == "frames") return "Let " + Member(step, "count") + " frames pass";
  if (op == "until") return "Waited for \"" + Member(step, "log") + "\"";
  if (op == "tap") {
    const std::string ui = Member(step, "ui");
    return ui.empty() ? "Tapped at " + Point(step, "at") : "Tapped " + ui;
  }
  if (op == "drag") return "Dragged from " + Point(step, "from") + " to " + Point(step, "to");
  if (op == "press") return "Put a finger down at " + Point(step, "at");
  if (op == "move") return "Moved the finger to " + Point(step, "to");
  if (op == "release") return "Lifted the finger";
  // The detail already begins with "picture: ", so this reads "Took a picture: a.png".
  if (op == "screenshot") return "Took a " + detail;
  if (op == "dump") return "Looked at the " + Member(step, "what") + (detail.empty() ? "" : ": " + detail);
  if (op == "setPlain" || op == "setSecure") return "Wrote \"" + Member(step, "key") + "\"";
  if (op == "deleteKey") return "Deleted \"" + Member(step, "key") + "\"";
  if (op == "restart") return "Closed the game and opened it again";
  if (op == "kill") return "Stopped the game at once, as a crash would, and opened it again";
  // A step without a sentence of its own is shown by its bare name.
  return op;
}
