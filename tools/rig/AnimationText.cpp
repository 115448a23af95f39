/*
 * Reads a line-based animation text into a TextAnimation and writes that as JSON.
 * ReadAnimationText strips comments, joins lines that end in a comma and passes each result to one
 * Reader, which checks it against the rig's names and adds a timeline. The Reader remembers the
 * current curve between lines, so the order of lines matters. Key times are compared with the
 * duration after the last line. WriteAnimationJson then regroups the timelines by bone, slot and
 * property, relying on the key shapes that the Reader has enforced.
 */
#include "tools/rig/AnimationText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/core/Format.h"

namespace rig {
namespace {

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// Empty parts are kept, so "a,,b" gives three parts and a trailing comma gives an empty last one.
// Line relies on this to report a missing key.
std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    out.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

bool ReadFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole word must be used up, so "1.5x" fails, as do the "inf" and "nan" that strtod
  // accepts. `out` is left untouched on failure.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
  out = static_cast<float>(value);
  return true;
}

bool ReadInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol returns a long, which can be wider than int, so the range is checked before the cast. A
  // leading '+' or '-' is accepted, which the draw order offsets need.
  if (end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

bool IsColour(const std::string& text) {
  // The length test comes first, so text[0] is read only when there is a character.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Curve words and the bezier handles they stand for.
const std::map<std::string, std::string, std::less<>>& Curves() {
  static const std::map<std::string, std::string, std::less<>> curves = {
      {"linear", ""}, {"stepped", "stepped"}, {"ease", "0.42 0 0.58 1"}, {"in", "0.42 0 1 1"}, {"out", "0 0 0.58 1"}};
  return curves;
}

// Parses the joined lines of one text. It holds state from line to line, so a new text needs a new
// Reader.
class Reader {
 public:
  Reader(const std::string& file, const RigNames& names) : file_(file), names_(names) {}

  // Builds messages such as "RIG: walk.txt:12: bone 'Arm' rotate key 0: is empty". An empty key
  // drops that part and its colon.
  engine::Error Fail(int line, std::string_view key, std::string_view problem) const {
    std::string message = engine::Concat("RIG: ", file_, ":", line, ": ");
    if (!key.empty()) message += engine::Concat(key, ": ");
    message.append(problem);
    return engine::Error{message};
  }

  // Handles one joined line: blank text is accepted and ignored, `duration` and `curve` change
  // settings, and the other kinds build one timeline. On an error nothing is added to
  // out.timelines.
  engine::Status Line(const std::string& text, int line, TextAnimation& out) {
    const std::vector<std::string> words = Words(text);
    if (words.empty()) return {};
    const std::string& head = words[0];
    if (head == "duration") {
      float d = 0.0f;
      if (words.size() != 2 || !ReadFloat(words[1], d) || d < 0.0f)
        return Fail(line, "duration", "needs one number, 0 or more");
      out.duration = d;
      return {};
    }
    if (head == "curve") {
      if (words.size() != 2 || Curves().find(words[1]) == Curves().end()) {
        return Fail(line, "curve", "needs one of ease, linear, stepped, in, out");
      }
      // Keys copy the curve as they are read, so this affects the lines below it and not those
      // above.
      curve_ = Curves().find(words[1])->second;
      return {};
    }
    TextTimeline timeline;
    timeline.kind = head;
    timeline.line = line;
    // How many header words come before the keys: 1 for order and event, 3 for bone and slot.
    std::size_t consumed = 1;
    std::string key;
    if (head == "bone" || head == "slot") {
      // Four words are the header's three and at least the start of one key.
      if (words.size() < 4) return Fail(line, head, engine::Concat("needs a ", head, " name, a property and keys"));
      timeline.target = words[1];
      timeline.property = words[2];
      // `key` is the label used in errors and grows as more of the line is understood, so each
      // message is as specific as it can be at that point.
      key = engine::Concat(head, " '", timeline.target, "'");
      const bool known =
          head == "bone" ? names_.bones.count(timeline.target) > 0 : names_.slots.count(timeline.target) > 0;
      if (!known) return Fail(line, key, engine::Concat("no such ", head));
      static const std::set<std::string> boneProperties = {"rotate", "translate", "scale"};
      static const std::set<std::string> slotProperties = {"attachment", "color"};
      const auto& allowed = head == "bone" ? boneProperties : slotProperties;
      if (allowed.count(timeline.property) == 0) {
        return Fail(line, key,
                    engine::Concat("unknown property '", timeline.property, "' (",
                                   head == "bone" ? "rotate, translate or scale" : "attachment or color", ")"));
      }
      key += engine::Concat(" ", timeline.property);
      consumed = 3;
    } else if (head == "order" || head == "event") {
      key = head;
    } else {
      return Fail(line, head, "unknown line (duration, curve, bone, slot, order or event)");
    }
    // The keys: everything after the header words, split at commas.
    std::size_t at = 0;
    // Finds where the keys start in the raw text, since they are split at commas and not at words.
    // Searching on from the previous word's end keeps repeated words apart. In " bone Arm rotate 0
    // 10, 0.5 20" `at` moves to 5, 9 and 16, which leaves " 0 10, 0.5 20" for two keys.
    for (std::size_t i = 0; i < consumed; ++i) {
      at = text.find(words[i], at) + words[i].size();
    }
    // Below any time allowed, so a first key at 0 passes the order check.
    float previous = -1.0f;
    int index = 0;
    for (const std::string& part : SplitCommas(std::string_view(text).substr(at))) {
      const std::vector<std::string> k = Words(part);
      const std::string keyName = engine::Concat(key, " key ", index++);
      if (k.empty()) return Fail(line, keyName, "is empty");
      TextKey out1;
      out1.line = line;
      // The curve in force is the default; a curve word at the end of the key may replace it
      // below.
      out1.curve = curve_;
      if (!ReadFloat(k[0], out1.time) || out1.time < 0.0f)
        return Fail(line, keyName, engine::Concat("'", k[0], "' is not a time"));
      // Events may be listed in pairs (on, off); the other keys run forward in time.
      if (head != "event" && out1.time < previous) return Fail(line, keyName, "keys must be in time order");
      previous = out1.time;
      std::vector<std::string> rest(k.begin() + 1, k.end());
      // Attachment keys are left out on purpose of this branch: an attachment called "in" or "out"
      // must stay a name and not be taken for a curve.
      if (head == "bone" || (head == "slot" && timeline.property == "color")) {
        // An optional curve word last.
        if (!rest.empty() && Curves().count(rest.back()) > 0) {
          out1.curve = Curves().find(rest.back())->second;
          rest.pop_back();
        }
      }
      if (head == "bone") {
        // WriteAnimationJson reads numbers[0], and numbers[1] for translate and scale, without a
        // check, so the exact count has to be enforced here.
        const std::size_t want = timeline.property == "rotate" ? 1 : 2;
        if (rest.size() != want) {
          return Fail(line, keyName, want == 1 ? "needs a time and an angle" : "needs a time, x and y");
        }
        for (const std::string& n : rest) {
          float v = 0.0f;
          if (!ReadFloat(n, v)) return Fail(line, keyName, engine::Concat("'", n, "' is not a number"));
          out1.numbers.push_back(v);
        }
      } else if (head == "slot" && timeline.property == "color") {
        if (rest.size() != 1 || !IsColour(rest[0]))
          return Fail(line, keyName, "needs a time and a colour #rrggbb or #rrggbbaa");
        out1.text = rest[0];
      } else if (head == "slot") {
        if (rest.size() != 1) return Fail(line, keyName, "needs a time and an attachment name (- for none)");
        out1.text = rest[0] == "-" ? "" : rest[0];
      } else if (head == "order") {
        // A lone "-" adds no offsets, and the writer then leaves the "offsets" member out of that
        // key.
        if (rest.size() == 1 && rest[0] == "-") {
          // the setup order
        } else {
          if (rest.empty()) return Fail(line, keyName, "needs slot offsets such as HandR-3, or - for the setup order");
          for (const std::string& move : rest) {
            // Splitting at the last sign lets slot names contain one themselves: "HandR-3" gives
            // HandR and -3, "Arm-L+2" gives Arm-L and 2. A sign at position 0 means there is no
            // slot name and is refused.
            const std::size_t sign = move.find_last_of("+-");
            int offset = 0;
            if (sign == std::string::npos || sign == 0 || !ReadInt(move.substr(sign), offset)) {
              return Fail(line, keyName, engine::Concat("'", move, "' is not a slot and an offset such as HandR-3"));
            }
            const std::string slot = move.substr(0, sign);
            if (names_.slots.count(slot) == 0) return Fail(line, keyName, engine::Concat("no such slot '", slot, "'"));
            out1.offsets.emplace_back(slot, offset);
          }
        }
      } else {  // event
        if (rest.empty()) return Fail(line, keyName, "needs a time and an event name");
        out1.text = rest[0];
        // Fields may come in any order, and a repeated one overwrites the earlier value. Words
        // were split at spaces and keys at commas, so a string value can hold neither.
        for (std::size_t i = 1; i < rest.size(); ++i) {
          const std::string& field = rest[i];
          // Splits at the first '=', so "string=a=b" gives the value "a=b". Without '=' the whole
          // word becomes the name and is refused below, whichever field it names.
          const std::size_t eq = field.find('=');
          const std::string name = field.substr(0, eq);
          const std::string value = eq == std::string::npos ? "" : field.substr(eq + 1);
          int iv = 0;
          float fv = 0.0f;
          if (name == "int" && ReadInt(value, iv)) {
            out1.intValue = iv;
          } else if (name == "float" && ReadFloat(value, fv)) {
            out1.floatValue = fv;
          } else if (name == "string" && eq != std::string::npos) {
            out1.stringValue = value;
          } else {
            return Fail(line, keyName, engine::Concat("'", field, "' is not int=N, float=X or string=TEXT"));
          }
        }
      }
      timeline.keys.push_back(std::move(out1));
    }
    // Added last, after every key has passed, so a failed line leaves no half-built timeline
    // behind.
    out.timelines.push_back(std::move(timeline));
    return {};
  }

 private:
  // References, not copies: the file name and the rig names must outlive the Reader.
  const std::string& file_;
  const RigNames& names_;
  // In force until the first `curve` line.
  std::string curve_ = Curves().find("ease")->second;
};

// Must be called inside an open key object. An empty curve writes no member, "stepped" is written
// as a string, and handles become an array: "0.42 0 0.58 1" gives four numbers.
void WriteCurve(const TextKey& key, engine::JsonWriter& out) {
  if (key.curve.empty()) return;
  out.Key("curve");
  if (key.curve == "stepped") {
    out.String("stepped");
    return;
  }
  std::istringstream in(key.curve);
  out.StartArray();
  float v = 0.0f;
  while (in >> v) out.Float(v);
  out.EndArray();
}

}  // namespace

// Stops at the first error and returns it in place of the animation.
engine::Result<TextAnimation> ReadAnimationText(std::string_view text, const std::string& file, const std::string& name,
                                                const RigNames& names) {
  TextAnimation animation;
  animation.name = name;
  animation.file = file;
  Reader reader(file, names);
  std::istringstream in{std::string(text)};
  std::string raw;
  std::string pending;
  int lineNumber = 0;
  int pendingLine = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    // A comment is '#' at the start of a line or '#' followed by a space; "#ffcc00" is a colour.
    for (std::size_t at = raw.find('#'); at != std::string::npos; at = raw.find('#', at + 1)) {
      const bool leading = raw.find_first_not_of(" \t") == at;
      if (leading || at + 1 == raw.size() || raw[at + 1] == ' ' || raw[at + 1] == '\t') {
        raw.erase(at);
        break;
      }
    }
    while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back()))) raw.pop_back();
    // A joined line is reported under the number of its first physical line, and its keys carry
    // that number too.
    if (pending.empty()) pendingLine = lineNumber;
    // The space keeps the last word of one line apart from the first word of the next.
    pending += " " + raw;
    // Tested after the comment and trailing blanks are gone, so a comma followed by a comment
    // still continues the line. A blank line after a comma ends the joined line, and Line then
    // reports an empty key.
    if (!raw.empty() && raw.back() == ',') continue;
    if (engine::Status s = reader.Line(pending, pendingLine, animation); !s) return engine::Error{s.error()};
    pending.clear();
  }
  // The text ended on a comma. What was gathered still goes through Line, so the unfinished line
  // gives an error and is not silently dropped.
  if (!pending.empty()) {
    if (engine::Status s = reader.Line(pending, pendingLine, animation); !s) return engine::Error{s.error()};
  }
  // Checked at the end because `duration` may stand below the keys it limits. With duration 1, a
  // key at 1 passes and one at 1.2 fails; the small margin absorbs float rounding. Without a
  // duration there is no limit.
  if (animation.duration) {
    for (const TextTimeline& t : animation.timelines) {
      for (const TextKey& k : t.keys) {
        if (k.time > *animation.duration + 1e-6f) {
          return reader.Fail(
              k.line, t.kind == "bone" || t.kind == "slot" ? engine::Concat(t.kind, " '", t.target, "'") : t.kind,
              engine::Concat("a key at ", k.time, " s lies after the end (duration ", *animation.duration, ")"));
        }
      }
    }
  }
  return animation;
}

std::set<std::string> EventsOf(const TextAnimation& animation) {
  std::set<std::string> out;
  for (const TextTimeline& t : animation.timelines) {
    // `text` holds an event name for this kind alone; slot keys use the same field for a colour or
    // an attachment.
    if (t.kind != "event") continue;
    for (const TextKey& k : t.keys) out.insert(k.text);
  }
  return out;
}

// Writes one complete object, so the writer must be at a place where a value may go. Expects an
// animation that passed ReadAnimationText, as the contents of the keys are not checked again.
void WriteAnimationJson(const TextAnimation& animation, engine::JsonWriter& out) {
  out.StartObject();
  out.Key("name");
  out.String(animation.name);
  if (animation.duration) {
    out.Key("duration");
    out.Float(*animation.duration);
  }
  // Lines of one bone or slot make one timeline object, in the order they first appear.
  std::vector<std::string> boneOrder;
  std::vector<std::string> slotOrder;
  for (const TextTimeline& t : animation.timelines) {
    // Order and event lines also select slotOrder here, but the kind test below keeps them from
    // being added.
    auto& order = t.kind == "bone" ? boneOrder : slotOrder;
    if ((t.kind == "bone" || t.kind == "slot") && std::find(order.begin(), order.end(), t.target) == order.end()) {
      order.push_back(t.target);
    }
  }
  // `kind` does two jobs: it filters the timelines and is the member that holds the target's name.
  // Bone "Arm" becomes an object with "bone": "Arm" and one array per property, inside "bones".
  // With no targets the member is left out altogether.
  const auto writeTargets = [&](const char* kind, const char* member, const std::vector<std::string>& targets) {
    if (targets.empty()) return;
    out.Key(member);
    out.StartArray();
    for (const std::string& target : targets) {
      out.StartObject();
      out.Key(kind);
      out.String(target);
      // A property given on two lines: the keys of both, in time order.
      std::map<std::string, std::vector<const TextKey*>> byProperty;
      // Keeps the order in which properties first appear; the map alone would sort them by name.
      std::vector<std::string> properties;
      for (const TextTimeline& t : animation.timelines) {
        if (t.kind != kind || t.target != target) continue;
        // Must come before the push below, because operator[] creates the entry that this test
        // looks for.
        if (byProperty.find(t.property) == byProperty.end()) properties.push_back(t.property);
        // Pointers into the animation, which stays unchanged while it is written.
        for (const TextKey& k : t.keys) byProperty[t.property].push_back(&k);
      }
      for (const std::string& property : properties) {
        auto& keys = byProperty[property];
        // Each line is in time order, but two lines together may not be: keys at 0 and 1 plus one
        // at 0.5 come out as 0, 0.5, 1. The stable sort keeps keys of equal time in the order of
        // their lines.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const TextKey* a, const TextKey* b) { return a->time < b->time; });
        out.Key(property);
        out.StartArray();
        for (const TextKey* k : keys) {
          out.StartObject();
          out.Key("time");
          out.Float(k->time);
          if (property == "rotate") {
            out.Key("value");
            out.Float(k->numbers[0]);
          } else if (property == "translate" || property == "scale") {
            out.Key("x");
            out.Float(k->numbers[0]);
            out.Key("y");
            out.Float(k->numbers[1]);
          } else if (property == "attachment") {
            out.Key("name");
            out.String(k->text);
          } else {
            out.Key("color");
            out.String(k->text);
          }
          // Line gives every key the current curve, attachments included, so it has to be held
          // back here for a property that has no curve.
          if (property != "attachment") WriteCurve(*k, out);
          out.EndObject();
        }
        out.EndArray();
      }
      out.EndObject();
    }
    out.EndArray();
  };
  writeTargets("bone", "bones", boneOrder);
  writeTargets("slot", "slots", slotOrder);

  // These kinds have no target, so all lines of a kind merge into one list.
  for (const char* kind : {"order", "event"}) {
    std::vector<const TextKey*> keys;
    for (const TextTimeline& t : animation.timelines) {
      if (t.kind != kind) continue;
      for (const TextKey& k : t.keys) keys.push_back(&k);
    }
    if (keys.empty()) continue;
    // Needed for events even on a single line, since the reader lets their times run backwards: 0,
    // 1, 0.5, 0.7 is written as 0, 0.5, 0.7, 1.
    std::stable_sort(keys.begin(), keys.end(), [](const TextKey* a, const TextKey* b) { return a->time < b->time; });
    out.Key(std::string_view(kind) == "order" ? "drawOrder" : "events");
    out.StartArray();
    for (const TextKey* k : keys) {
      out.StartObject();
      out.Key("time");
      out.Float(k->time);
      if (std::string_view(kind) == "order") {
        if (!k->offsets.empty()) {
          out.Key("offsets");
          out.StartArray();
          for (const auto& [slot, offset] : k->offsets) {
            out.StartObject();
            out.Key("slot");
            out.String(slot);
            out.Key("offset");
            out.Int(offset);
            out.EndObject();
          }
          out.EndArray();
        }
      } else {
        out.Key("name");
        out.String(k->text);
        // Tests whether a value was given, not what it is, so "int=0" is still written.
        if (k->intValue) {
          out.Key("int");
          out.Int(*k->intValue);
        }
        if (k->floatValue) {
          out.Key("float");
          out.Float(*k->floatValue);
        }
        if (k->stringValue) {
          out.Key("string");
          out.String(*k->stringValue);
        }
      }
      out.EndObject();
    }
    out.EndArray();
  }
  out.EndObject();
}

}  // namespace rig
