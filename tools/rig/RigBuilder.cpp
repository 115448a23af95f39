/*
 * Turns an input folder with rig.json, SVG parts under skins/ and text animations under anims/
 * into a skeleton JSON file, an atlas of the parts and, when asked for, an atlas of icons. The
 * steps share one builder's state and must run in order: rig.json gives the bones and slots, their
 * setup pose places each SVG on its bone, and the placed parts then feed the skeleton, the atlas
 * and the icons. Problems in rig.json or the pose end the run at once. Those in skins and
 * animations are gathered, so one run shows many, and the outputs are written only once the report
 * passes its check. Recoloured variants and composed icons are written as SVG files in the work
 * folder and loaded back from there.
 */
#include "tools/rig/RigBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tools/atlas/AtlasBuilder.h"
#include "tools/atlas/SvgSprite.h"
#include "tools/rig/AnimationText.h"

namespace rig {
namespace {

namespace fs = std::filesystem;

// The figure frame's user units in one world unit.
constexpr double kFigureUnits = 100.0;
// The least side of an icon that shows its item worn, in figure units: a mouth with its chin.
constexpr double kLeastUnderIcon = 60.0;

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Binary mode keeps the bytes as they are, line ends included, so WriteText can compare them. An
// empty file gives an empty string; nullopt means that it could not be opened.
std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `keepTime`: an unchanged file is left alone, so that what is made from it is not made again.
// Build outputs are always written: the build compares their time with their inputs'.
bool WriteText(const fs::path& file, const std::string& text, bool keepTime = true) {
  // An error in making the folder is not looked at here: without the folder the file cannot be
  // opened, and the stream's state then gives false.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (auto old = ReadText(file); keepTime && old && *old == text) return true;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Text for SVG attributes, with six significant digits: 1234.5678 becomes "1234.57". Values within
// 1e-9 of zero are written as "0", which also removes the "-0" that flipping y can give.
std::string Number(double v) {
  std::ostringstream s;
  s.precision(6);
  s << (std::fabs(v) < 1e-9 ? 0.0 : v);
  return s.str();
}

// Where a part lies in the setup pose, in world units (y up): its box's left and top edges.
struct Box {
  double left = 0.0;
  // y grows upwards, so this is the larger y and the bottom edge is top - height.
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// One attachment of one skin. A recoloured variant copies its base part and changes only `file`,
// `sprite` and `svg`; the box and the place on the bone stay as measured from the base.
struct Part {
  std::string slot;
  std::string attachment;
  fs::path file;       // the SVG drawn (a generated one for variants)
  fs::path source;     // the file as authored, for errors
  std::string sprite;  // its name in the atlas
  atlas::SvgSprite svg;
  Box box;
  // The centre of the box, not its corner, and a rotation in degrees that cancels the bone's own.
  float x = 0.0f, y = 0.0f, rotation = 0.0f;  // the attachment, in its bone's space
};

struct SkinSource {
  std::string name;         // "Shirt/Shirt1", "default"
  std::vector<Part> parts;  // in slot order
  // Made by recolouring another skin; such skins go into the skeleton and the parts atlas but get
  // no icon.
  bool variant = false;
};

// What ReadRig takes from rig.json and the options. Bones, slots, events and mix are not copied
// here; later steps read them from `doc`.
struct Rig {
  std::string name;
  std::string atlasName;
  // Empty when rig.json has no "icons"; WriteAtlases then stops after the parts.
  std::string iconAtlas;
  int iconPixels = 128;
  // Items of these groups get a second icon, cut to the item's own shape instead of a square.
  std::vector<std::string> outsideGroups;
  // Whole skin names such as "Shirt/Shirt1", while the group lists hold just the part before the
  // slash.
  std::vector<std::string> iconSkip;
  // Icons of these groups show the item on this skin, tinted (a face on a head).
  std::vector<std::string> underGroups;
  std::string underSkin;
  std::string underColour;
  // Empty when there are no variants, which ReadSkinFolder tests before it searches names for it.
  std::string variantWord;
  // One table for each variant, from colour to colour. The keys are lower case, as the lookup
  // lowers what it finds in the SVG.
  std::vector<std::map<std::string, std::string>> recolour;
  std::shared_ptr<engine::JsonDocument> doc;  // rig.json
};

class Builder {
 public:
  // The options are held by reference, so the caller's object must outlive the builder.
  explicit Builder(const RigOptions& options) : options_(options) {}

  // ReadSkins needs the posed skeleton and the slot names, and ReadAnimations needs the names, so
  // PoseSetup comes before both. The atlases come last: an error there is reported, but the
  // skeleton file is already written.
  RigReport Run() {
    if (!ReadRig()) return report_;
    if (!PoseSetup()) return report_;
    ReadSkins();
    ReadAnimations();
    if (!report_.Ok()) return report_;
    if (!WriteSkeleton()) return report_;
    WriteAtlases();
    return report_;
  }

 private:
  std::string RigFile() const { return (options_.input / "rig.json").generic_string(); }

  // With the key "name" the message reads "RIG: <folder>/rig.json: name: must be a non-empty
  // string"; an empty key leaves out its part and the colon.
  void Error(const std::string& file, const std::string& key, const std::string& problem) {
    std::string message = engine::Concat("RIG: ", file, ": ");
    if (!key.empty()) message += key + ": ";
    report_.errors.push_back(message + problem);
  }

  // Gives null for a missing key. RapidJSON's FindMember needs an object, so callers check
  // IsObject first. The pointer leads into the document and lasts as long as that does.
  const engine::JsonValue* Member(const engine::JsonValue& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
  }

  // The list is optional: a missing key succeeds and leaves `out` as it was. On false the error is
  // already reported, so callers just return.
  bool ReadStrings(const engine::JsonValue& object, const char* key, const std::string& where,
                   std::vector<std::string>& out) {
    const engine::JsonValue* v = Member(object, key);
    if (v == nullptr) return true;
    if (!v->IsArray()) {
      Error(RigFile(), engine::Concat(where, key), "must be an array of strings");
      return false;
    }
    for (const auto& s : v->GetArray()) {
      if (!s.IsString()) {
        Error(RigFile(), engine::Concat(where, key), "must be an array of strings");
        return false;
      }
      out.emplace_back(s.GetString(), s.GetStringLength());
    }
    return true;
  }

  // Fills rig_ and stops at the first problem. Bones and slots are checked here just for being
  // non-empty arrays; what is in them is left to the runtime's reader in PoseSetup.
  bool ReadRig() {
    auto text = ReadText(options_.input / "rig.json");
    if (!text) {
      Error(RigFile(), "", "cannot be read");
      return false;
    }
    // The label passed in already starts with "RIG: ", so the parser's error goes into the report
    // as it comes and not through Error, which would add the prefix again.
    auto doc = engine::ParseJson(*text, "RIG: " + RigFile());
    if (!doc) {
      report_.errors.push_back(doc.error());
      return false;
    }
    rig_.doc = *doc;
    const engine::JsonValue& root = *rig_.doc;
    if (!root.IsObject()) {
      Error(RigFile(), "", "expected an object at the top");
      return false;
    }
    // A misspelt top-level key, such as "bone", is an error instead of being quietly ignored.
    static const std::set<std::string> fields = {"name", "bones", "slots", "events", "mix", "variants", "icons"};
    for (auto it = root.MemberBegin(); it != root.MemberEnd(); ++it) {
      if (fields.count(it->name.GetString()) == 0) {
        Error(RigFile(), it->name.GetString(), "unknown field (name, bones, slots, events, mix, variants, icons)");
        return false;
      }
    }
    const engine::JsonValue* name = Member(root, "name");
    if (name == nullptr || !name->IsString() || name->GetStringLength() == 0) {
      Error(RigFile(), "name", "must be a non-empty string");
      return false;
    }
    rig_.name = name->GetString();
    rig_.atlasName = options_.atlasName.empty() ? Lower(rig_.name) : options_.atlasName;
    // PoseSetup indexes root["bones"] and root["slots"] directly, which RapidJSON allows only for
    // members that exist.
    for (const char* key : {"bones", "slots"}) {
      const engine::JsonValue* list = Member(root, key);
      if (list == nullptr || !list->IsArray() || list->Empty()) {
        Error(RigFile(), key, "must be a non-empty array");
        return false;
      }
    }
    // The section may be left out, but when present it needs both members. An empty "recolour"
    // array is accepted and makes no variants.
    if (const engine::JsonValue* v = Member(root, "variants")) {
      const engine::JsonValue* word = v->IsObject() ? Member(*v, "word") : nullptr;
      const engine::JsonValue* tables = v->IsObject() ? Member(*v, "recolour") : nullptr;
      if (word == nullptr || !word->IsString() || word->GetStringLength() == 0 || tables == nullptr ||
          !tables->IsArray()) {
        Error(RigFile(), "variants", "needs \"word\" (a string) and \"recolour\" (an array of colour tables)");
        return false;
      }
      rig_.variantWord = word->GetString();
      for (rapidjson::SizeType i = 0; i < tables->Size(); ++i) {
        const engine::JsonValue& table = (*tables)[i];
        const std::string key = engine::Concat("variants: recolour[", i, "]");
        if (!table.IsObject()) {
          Error(RigFile(), key, "must be an object of \"#from\": \"#to\" colours");
          return false;
        }
        std::map<std::string, std::string> map;
        for (auto it = table.MemberBegin(); it != table.MemberEnd(); ++it) {
          const std::string from = Lower(it->name.GetString());
          if (!it->value.IsString() || from.size() != 7 || from[0] != '#' || it->value.GetStringLength() != 7) {
            Error(RigFile(), engine::Concat(key, ": '", it->name.GetString(), "'"), "colours must be \"#rrggbb\"");
            return false;
          }
          // Keys that differ only in case, such as "#FFAA00" and "#ffaa00", fall together here and
          // the later one wins. The new colour keeps its spelling.
          map[from] = it->value.GetString();
        }
        rig_.recolour.push_back(std::move(map));
      }
    }
    if (const engine::JsonValue* v = Member(root, "icons")) {
      if (!v->IsObject()) {
        Error(RigFile(), "icons", "must be an object");
        return false;
      }
      const engine::JsonValue* atlasName = Member(*v, "atlas");
      if (atlasName == nullptr || !atlasName->IsString() || atlasName->GetStringLength() == 0) {
        Error(RigFile(), "icons: atlas", "must be a non-empty string");
        return false;
      }
      rig_.iconAtlas = atlasName->GetString();
      if (const engine::JsonValue* px = Member(*v, "pixels")) {
        if (!px->IsInt() || px->GetInt() < 16 || px->GetInt() > 1024) {
          Error(RigFile(), "icons: pixels", "must be an integer from 16 to 1024");
          return false;
        }
        rig_.iconPixels = px->GetInt();
      }
      if (!ReadStrings(*v, "outside", "icons: ", rig_.outsideGroups)) return false;
      if (!ReadStrings(*v, "skip", "icons: ", rig_.iconSkip)) return false;
      // "groups" may be missing: the skin and colour are then read, but no icon uses them.
      if (const engine::JsonValue* under = Member(*v, "under")) {
        const engine::JsonValue* skin = under->IsObject() ? Member(*under, "skin") : nullptr;
        const engine::JsonValue* colour = under->IsObject() ? Member(*under, "colour") : nullptr;
        if (skin == nullptr || !skin->IsString() || colour == nullptr || !colour->IsString() ||
            colour->GetStringLength() != 7 || colour->GetString()[0] != '#') {
          Error(RigFile(), "icons: under", "needs \"skin\", \"colour\" (\"#rrggbb\") and \"groups\"");
          return false;
        }
        rig_.underSkin = skin->GetString();
        rig_.underColour = colour->GetString();
        if (!ReadStrings(*under, "groups", "icons: under: ", rig_.underGroups)) return false;
      }
    }
    return true;
  }

  // The bones and slots through the runtime's own reader, then the setup pose of every bone.
  bool PoseSetup() {
    const engine::JsonValue& root = *rig_.doc;
    // Builds a small skeleton of bones and slots alone, since the parts cannot be placed before
    // the pose is known. The text is kept in setupJson_, and WriteSkeleton takes the same bones
    // and slots from it.
    engine::JsonWriter w;
    w.StartObject();
    w.Key("format");
    w.Int(1);
    w.Key("bones");
    w.Value(root["bones"]);
    w.Key("slots");
    w.StartArray();
    for (const auto& slot : root["slots"].GetArray()) {
      // Passed on unchanged, so that the reader below judges it.
      if (!slot.IsObject()) {
        w.Value(slot);
        continue;
      }
      // Every slot shows the attachment named like itself.
      engine::JsonDocument copy;
      // The slot in rig.json's document is const and stays as authored; the attachment is added to
      // a copy with its own allocator.
      copy.CopyFrom(slot, copy.GetAllocator());
      if (copy.HasMember("attachment")) {
        Error(RigFile(), "slots", "a slot shows the attachment named like itself; leave out \"attachment\"");
        return false;
      }
      if (copy.HasMember("name") && copy["name"].IsString()) {
        // A second copy of the name is needed because AddMember moves its value: passing
        // copy["name"] itself would leave the slot's name null.
        engine::JsonValue name(copy["name"], copy.GetAllocator());
        copy.AddMember("attachment", name, copy.GetAllocator());
      }
      w.Value(copy);
    }
    w.EndArray();
    w.EndObject();
    setupJson_ = w.Take();
    auto data = engine::ReadSkeletonJson(setupJson_, RigFile());
    if (!data) {
      std::string message = data.error();
      // "SKELETON: " has 10 characters, so substr(10) swaps that prefix for this tool's own and
      // keeps the rest of the message.
      if (message.rfind("SKELETON: ", 0) == 0) message = "RIG: " + message.substr(10);
      report_.errors.push_back(message);
      return false;
    }
    data_ = *data;
    // These sets check the slot in a part's file name and the bones and slots that animations
    // name.
    for (const auto& b : data_->Bones()) names_.bones.insert(b.name);
    for (const auto& s : data_->Slots()) names_.slots.insert(s.name);
    skeleton_ = std::make_unique<engine::Skeleton>(data_);
    // Order matters: the world transforms are computed from the pose just set, and ReadPart takes
    // each bone's world position, rotation and scale from them.
    skeleton_->SetToSetupPose();
    skeleton_->UpdateWorldTransform();
    return true;
  }

  // Reads one part: its size, where it sits in the setup pose and its attachment on the bone.
  bool ReadPart(const fs::path& file, const fs::path& source, const std::string& slot, Part& part) {
    const std::string where = source.generic_string();
    auto text = ReadText(file);
    if (!text) {
      Error(where, "", "cannot be read");
      return false;
    }
    auto svg = atlas::LoadSvgSprite(file);
    if (!svg) {
      std::string message = svg.error();
      if (message.rfind("ATLAS: ", 0) == 0) message = "RIG: " + message.substr(7);
      report_.errors.push_back(message);
      return false;
    }
    part.svg = *svg;
    // The result is used without a null check, so the caller must have found the slot in
    // names_.slots first.
    const engine::Slot* s = skeleton_->FindSlot(slot);
    const engine::Bone& bone = skeleton_->Bones()[static_cast<std::size_t>(s->BoneIndex())];
    // User units of this SVG in one world unit: a drawing 50 units wide at 100 units per world
    // unit is 0.5 wide.
    const double units = svg->unitsPerWorld;
    const double w = svg->userWidth / units;
    const double h = svg->userHeight / units;
    const glm::dvec2 origin(bone.WorldX(), bone.WorldY());
    // A figure-frame part is drawn in the whole figure's coordinates, so its viewBox corner says
    // where it lies. SVG's y grows down, hence the sign: a corner at 20, -150 with 100 units per
    // world unit gives left 0.2 and top 1.5.
    if (atlas::RootAttribute(*text, "data-frame") == "figure") {
      std::istringstream in(atlas::RootAttribute(*text, "viewBox"));
      double vb[4] = {0, 0, 0, 0};
      for (double& v : vb) {
        in >> v;
        // Lets the numbers be parted by commas as well as blanks; >> skips the blanks by itself.
        if (in.peek() == ',') in.get();
      }
      if (!in && !in.eof()) {
        Error(where, "viewBox", "a figure-frame part needs a viewBox of four numbers");
        return false;
      }
      part.box = Box{vb[0] / units, -vb[1] / units, w, h};
    } else if (!atlas::RootAttribute(*text, "data-pivot").empty() || text->find("id=\"pivot\"") != std::string::npos) {
      // The pivot lies on the bone's origin and is a fraction of the box, from its left and bottom
      // edges. With the origin at (1, 2), a box of 0.4 by 0.6 and the pivot (0.5, 0.25), left is 1
      // - 0.2 = 0.8 and top is 2 + 0.75 * 0.6 = 2.45.
      part.box = Box{origin.x - svg->pivot.x * w, origin.y + (1.0 - svg->pivot.y) * h, w, h};
    } else {
      Error(where, "pivot",
            "the part says neither where its bone is (data-pivot or a #pivot element) nor data-frame=\"figure\"");
      return false;
    }
    // The part is drawn upright in the setup pose: undo the bone's world rotation and scale.
    const glm::dvec2 centre(part.box.left + w * 0.5, part.box.top - h * 0.5);
    const glm::dvec2 local = glm::dvec2(bone.WorldToLocal(glm::vec2(centre)));
    part.x = static_cast<float>(local.x);
    part.y = static_cast<float>(local.y);
    // On a bone turned by 30 degrees the attachment gets -30, so the two cancel and the part
    // stands as drawn.
    part.rotation = -bone.WorldRotation();
    const float sx = bone.WorldScaleX();
    const float sy = bone.WorldScaleY();
    // The skeleton gets the part's width and height as measured from the SVG, with nothing to make
    // up for a scaled bone, so a scale further than 0.001 from 1 is refused.
    if (std::fabs(sx - 1.0f) > 1e-3f || std::fabs(sy - 1.0f) > 1e-3f) {
      Error(where, engine::Concat("bone '", bone.Data().name, "'"), "parts need bones of scale 1 in the setup pose");
      return false;
    }
    return true;
  }

  // Rig "Hero", skin "Shirt/Shirt1" and stem "Chest" give "Hero.Shirt.Shirt1.Chest". The skin is
  // part of the name, so the same slot in two skins gives two sprites.
  std::string SpriteName(const std::string& skin, const std::string& stem) const {
    std::string name = rig_.name + "." + skin + "." + stem;
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
  }

  // Reads one folder into a skin, appends it to skins_ and then appends its recoloured variants. A
  // bad entry or part is reported and left out while the others are still read.
  void ReadSkinFolder(const fs::path& folder, const std::string& skinName) {
    SkinSource skin;
    skin.name = skinName;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".svg") {
        files.push_back(entry.path());
      } else {
        Error(entry.path().generic_string(), "", "a skin folder holds only <Slot>.svg parts");
      }
    }
    if (files.empty()) {
      Error(folder.generic_string(), "", "a skin folder without parts");
      return;
    }
    for (const fs::path& file : files) {
      const std::string stem = file.stem().string();
      const std::size_t at = stem.find('@');
      Part part;
      part.slot = stem.substr(0, at);
      part.attachment = at == std::string::npos ? part.slot : stem.substr(at + 1);
      part.file = file;
      part.source = file;
      // Must come before ReadPart, which looks the slot up and uses the result unchecked.
      if (names_.slots.count(part.slot) == 0) {
        Error(file.generic_string(), engine::Concat("slot '", part.slot, "'"), "no such slot in rig.json");
        continue;
      }
      if (part.attachment.empty()) {
        Error(file.generic_string(), "", "an attachment name after '@' is missing");
        continue;
      }
      // Uses the whole stem, '@' included, so that several attachments of one slot keep separate
      // sprites.
      part.sprite = SpriteName(skinName, stem);
      if (ReadPart(file, file, part.slot, part)) skin.parts.push_back(std::move(part));
    }
    // Slot order, so that a skin lists its attachments from back to front.
    std::stable_sort(skin.parts.begin(), skin.parts.end(), [&](const Part& a, const Part& b) {
      const auto ia = data_->FindSlotIndex(a.slot);
      const auto ib = data_->FindSlotIndex(b.slot);
      // The attachment name settles parts of the same slot; otherwise their order would follow the
      // directory listing, which has no fixed order.
      return ia != ib ? ia < ib : a.attachment < b.attachment;
    });
    const std::size_t item = skinName.find('/');
    const std::string itemName = item == std::string::npos ? skinName : skinName.substr(item + 1);
    // Copied, not moved: the variants below are made from skin.parts.
    skins_.push_back(skin);
    // The item's own name decides whether there are variants; the word in the group's name alone
    // makes none.
    if (rig_.variantWord.empty() || itemName.find(rig_.variantWord) == std::string::npos) return;
    // Table k makes variant k + 1: with the word "Colour", "Hair/HairColour" gives "Hair/Hair1"
    // from the first table and "Hair/Hair2" from the second.
    for (std::size_t k = 0; k < rig_.recolour.size(); ++k) {
      SkinSource variant;
      variant.variant = true;
      variant.name = skinName;
      const std::string number = std::to_string(k + 1);
      // The search goes on behind the number just put in, so it ends even when the word is itself
      // found in that number, as with the word "1".
      for (std::size_t p = variant.name.find(rig_.variantWord); p != std::string::npos;
           p = variant.name.find(rig_.variantWord, p + number.size())) {
        variant.name.replace(p, rig_.variantWord.size(), number);
      }
      for (const Part& base : skin.parts) {
        // Recolouring moves nothing, so the box and the place on the bone are taken over from the
        // base without calling ReadPart again.
        Part part = base;
        auto text = ReadText(base.file);
        if (!text) continue;
        std::string out;
        out.reserve(text->size());
        // One pass over the text, with replaced colours not looked at again. A table can therefore
        // swap two colours, or map a to b and b to c without turning a into c.
        for (std::size_t i = 0; i < text->size(); ++i) {
          if ((*text)[i] == '#' && i + 7 <= text->size()) {
            const auto it = rig_.recolour[k].find(Lower(text->substr(i, 7)));
            if (it != rig_.recolour[k].end() &&
                (i + 7 == text->size() || !std::isxdigit(static_cast<unsigned char>((*text)[i + 7])))) {
              out += it->second;
              // Six here and one from the loop's own step pass over the seven characters of
              // "#rrggbb".
              i += 6;
              continue;
            }
          }
          out += (*text)[i];
        }
        std::string stem = base.file.stem().string();
        // The slash in the variant's name makes a folder for the group and one for the item, so
        // equal stems of different skins do not overwrite each other.
        part.file = options_.work / "variants" / variant.name / (stem + ".svg");
        if (!WriteText(part.file, out)) {
          Error(part.file.generic_string(), "", "cannot be written");
          continue;
        }
        part.sprite = SpriteName(variant.name, stem);
        if (auto svg = atlas::LoadSvgSprite(part.file)) {
          part.svg = *svg;
        } else {
          report_.errors.push_back(svg.error());
          continue;
        }
        variant.parts.push_back(std::move(part));
      }
      skins_.push_back(std::move(variant));
    }
  }

  // Walks skins/<Group>/<Item>/ and the special skins/default/, whose parts lie directly in it.
  // Both levels are sorted by path because a directory listing has no fixed order and the order of
  // skins goes into the skeleton file.
  void ReadSkins() {
    const fs::path root = options_.input / "skins";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
      Error(root.generic_string(), "", "no skins folder");
      return;
    }
    std::vector<fs::path> groups;
    for (const auto& entry : fs::directory_iterator(root, ec)) groups.push_back(entry.path());
    std::sort(groups.begin(), groups.end());
    bool hasDefault = false;
    for (const fs::path& group : groups) {
      if (!fs::is_directory(group)) {
        Error(group.generic_string(), "", "skins/ holds only Group folders (and default/)");
        continue;
      }
      const std::string groupName = group.filename().string();
      if (groupName == "default") {
        hasDefault = true;
        ReadSkinFolder(group, "default");
        continue;
      }
      std::vector<fs::path> items;
      for (const auto& entry : fs::directory_iterator(group, ec)) items.push_back(entry.path());
      std::sort(items.begin(), items.end());
      for (const fs::path& item : items) {
        if (!fs::is_directory(item)) {
          Error(item.generic_string(), "", "a Group folder holds only Item folders");
          continue;
        }
        ReadSkinFolder(item, groupName + "/" + item.filename().string());
      }
    }
    // The skeleton file gets a "default" skin even when there is no such folder; it then has no
    // attachments.
    if (!hasDefault) skins_.insert(skins_.begin(), SkinSource{"default", {}, false});
    // "default" first, as the catalogue skips it.
    std::stable_partition(skins_.begin(), skins_.end(), [](const SkinSource& s) { return s.name == "default"; });
  }

  void ReadAnimations() {
    const fs::path folder = options_.input / "anims";
    std::error_code ec;
    // Animations are optional, so a missing folder is no error, unlike a missing skins folder.
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      // Files with other extensions are passed over without an error, which a skin folder does not
      // allow.
      if (entry.path().extension() == ".anim") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      auto text = ReadText(file);
      if (!text) {
        Error(file.generic_string(), "", "cannot be read");
        continue;
      }
      auto animation = ReadAnimationText(*text, file.generic_string(), file.stem().string(), names_);
      if (!animation) {
        report_.errors.push_back(animation.error());
        // The remaining files are still read, so one run reports the trouble in each bad
        // animation.
        continue;
      }
      animations_.push_back(std::move(*animation));
    }
  }

  // Puts the whole skeleton together in memory, has the runtime's reader check it and writes the
  // file only if that succeeds. A refused rig leaves an earlier output file untouched.
  bool WriteSkeleton() {
    const engine::JsonValue& root = *rig_.doc;
    engine::JsonWriter w;
    w.StartObject();
    w.Key("format");
    w.Int(1);
    // The slots must come from this text and not from rig.json, because only here do they carry
    // the "attachment" added in PoseSetup. The result is used unchecked since the same text has
    // already been read there.
    auto setup = engine::ParseJson(setupJson_, "setup");
    w.Key("bones");
    w.Value((**setup)["bones"]);
    w.Key("slots");
    w.Value((**setup)["slots"]);
    w.Key("skins");
    w.StartArray();
    for (const SkinSource& skin : skins_) {
      w.StartObject();
      w.Key("name");
      w.String(skin.name);
      w.Key("attachments");
      w.StartArray();
      for (const Part& part : skin.parts) {
        w.StartObject();
        w.Key("slot");
        w.String(part.slot);
        w.Key("name");
        w.String(part.attachment);
        w.Key("sprite");
        w.String(part.sprite);
        w.Key("x");
        w.Float(part.x);
        w.Key("y");
        w.Float(part.y);
        // Undoing a bone's angle can leave a tiny rest from rounding; at 0.0001 degrees or less
        // the key is left out.
        if (std::fabs(part.rotation) > 1e-4f) {
          w.Key("rotation");
          w.Float(part.rotation);
        }
        w.Key("width");
        w.Float(static_cast<float>(part.box.width));
        w.Key("height");
        w.Float(static_cast<float>(part.box.height));
        w.EndObject();
        // Parts of variants are counted too.
        ++report_.partCount;
      }
      w.EndArray();
      w.EndObject();
    }
    w.EndArray();
    // Events: the authored defaults, then every other name the animations fire.
    std::set<std::string> defined;
    w.Key("events");
    w.StartArray();
    if (const engine::JsonValue* events = Member(root, "events"); events != nullptr && events->IsArray()) {
      for (const auto& e : events->GetArray()) {
        w.Value(e);
        if (e.IsObject() && e.HasMember("name") && e["name"].IsString()) defined.insert(e["name"].GetString());
      }
    }
    // A set, so an event fired by several animations is listed once, and in sorted order.
    std::set<std::string> fired;
    for (const TextAnimation& a : animations_) {
      for (const std::string& e : EventsOf(a)) fired.insert(e);
    }
    for (const std::string& e : fired) {
      // An authored event was already written whole, with its defaults. If "drink" is authored and
      // the animations fire "drink" and "turnon_EyeClose", only the second gets an entry here,
      // with just a name.
      if (defined.count(e) > 0) continue;
      w.StartObject();
      w.Key("name");
      w.String(e);
      w.EndObject();
    }
    w.EndArray();
    if (const engine::JsonValue* mix = Member(root, "mix")) {
      w.Key("mix");
      w.Value(*mix);
    }
    w.Key("animations");
    w.StartArray();
    for (const TextAnimation& a : animations_) WriteAnimationJson(a, w);
    w.EndArray();
    w.EndObject();
    const std::string json = w.Take();

    // The runtime reads it back: what it refuses never ships.
    auto data = engine::ReadSkeletonJson(json, options_.skeletonOut.filename().string());
    if (!data) {
      report_.errors.push_back("RIG: " + options_.input.generic_string() +
                               ": the skeleton it makes is refused: " + data.error());
      return false;
    }
    if (!WriteText(options_.skeletonOut, json, /*keepTime=*/false)) {
      Error(options_.skeletonOut.generic_string(), "", "cannot be written");
      return false;
    }
    // Counts the default skin and the variants as well as the authored items.
    report_.skinCount = static_cast<int>(skins_.size());
    report_.animationCount = static_cast<int>(animations_.size());
    return true;
  }

  // The skin's parts in the setup pose, as one SVG: each part's own drawing placed in its box.
  // `under`, when given, is drawn beneath and around the item in its slot order, tinted.
  std::optional<std::string> Composite(const SkinSource& skin, bool square, const SkinSource* under = nullptr) {
    // The bounds start inside out, so the first part replaces all four. A skin without parts would
    // keep these values and is turned away below.
    double left = 1e9, top = -1e9, right = -1e9, bottom = 1e9;
    // The item's own parts alone set the frame. What is worn beneath may reach past it without
    // making the icon larger.
    for (const Part& p : skin.parts) {
      left = std::min(left, p.box.left);
      right = std::max(right, p.box.left + p.box.width);
      top = std::max(top, p.box.top);
      bottom = std::min(bottom, p.box.top - p.box.height);
    }
    if (skin.parts.empty()) return std::nullopt;
    // In figure units, y down.
    double x0 = left * kFigureUnits, y0 = -top * kFigureUnits;
    double w = (right - left) * kFigureUnits, h = (top - bottom) * kFigureUnits;
    const double margin = 3.0;
    x0 -= margin;
    y0 -= margin;
    w += 2 * margin;
    h += 2 * margin;
    std::string head;
    if (square) {
      // A small item worn on something shows a little of what it is worn on around it.
      const double side = std::max({w, h, under != nullptr ? kLeastUnderIcon : 0.0});
      x0 -= (side - w) * 0.5;
      y0 -= (side - h) * 0.5;
      w = h = side;
      // The units per world unit grow with the side, so square icons share one world size,
      // iconPixels / 72, whatever the size of the item. A side of 60 at 128 pixels gives 60 * 72 /
      // 128 = 33.75.
      head = engine::Concat("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"", Number(x0), " ", Number(y0), " ",
                            Number(w), " ", Number(h), "\" data-units-per-world=\"",
                            Number(side * 72.0 / rig_.iconPixels), "\" data-pivot=\"0.5 0.5\">\n");
    } else {
      head = engine::Concat("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"", Number(x0), " ", Number(y0), " ",
                            Number(w), " ", Number(h), "\">\n");
    }
    std::string body = head;
    std::vector<std::pair<const Part*, bool>> drawn;  // part, tinted
    // Already in slot order from ReadSkinFolder, so sorting is needed only when a second skin's
    // parts are mixed in.
    for (const Part& p : skin.parts) drawn.emplace_back(&p, false);
    if (under != nullptr) {
      const std::string colour = rig_.underColour;
      // Turns two hex digits into a factor from 0 to 1; the offsets 1, 3 and 5 are red, green and
      // blue in "#rrggbb". "80" is 128 / 255, written as 0.501961.
      auto channel = [&](std::size_t i) { return Number(std::stoi(colour.substr(i, 2), nullptr, 16) / 255.0); };
      // The matrix multiplies each channel by its factor and leaves alpha alone: white becomes the
      // colour itself, black stays black. sRGB is named because SVG filters otherwise work in
      // linear RGB, where the same factors give another tint.
      body += engine::Concat("<filter id=\"rig-under\" color-interpolation-filters=\"sRGB\"><feColorMatrix type=\"matrix\" values=\"",
                             channel(1), " 0 0 0 0 0 ", channel(3), " 0 0 0 0 0 ", channel(5), " 0 0 0 0 0 1 0\"/></filter>\n");
      for (const Part& p : under->parts) drawn.emplace_back(&p, true);
      std::stable_sort(drawn.begin(), drawn.end(), [&](const auto& a, const auto& b) {
        return data_->FindSlotIndex(a.first->slot) < data_->FindSlotIndex(b.first->slot);
      });
    }
    for (const auto& [partPointer, tinted] : drawn) {
      const Part& p = *partPointer;
      if (tinted) body += "<g filter=\"url(#rig-under)\">";
      auto text = ReadText(p.file);
      if (!text) return std::nullopt;
      // Drops what stands before the root, such as an XML declaration, which may not appear inside
      // another document.
      const std::size_t at = text->find("<svg");
      if (at == std::string::npos) return std::nullopt;
      std::string part = text->substr(at);
      // Both attributes are inserted below, and an XML element may not have the same attribute
      // twice.
      if (!atlas::RootAttribute(part, "width").empty() || !atlas::RootAttribute(part, "height").empty()) {
        Error(p.source.generic_string(), "width",
              "a part's root has only a viewBox (no width or height), so it can be composed");
        return std::nullopt;
      }
      const double scale = kFigureUnits;
      // Position 4 is just behind "<svg". The nested root keeps its own viewBox, which is fitted
      // to the part's box: left 0.2 and top 1.5 become x="20" y="-150". Without an aspect ratio to
      // keep, the drawing fills the box exactly, and visible overflow keeps strokes that cross its
      // edge.
      part.insert(
          4, engine::Concat(" x=\"", Number(p.box.left * scale), "\" y=\"", Number(-p.box.top * scale), "\" width=\"",
                            Number(p.box.width * scale), "\" height=\"", Number(p.box.height * scale),
                            "\" preserveAspectRatio=\"none\" overflow=\"visible\""));
      body += part;
      body += tinted ? "</g>\n" : "\n";
    }
    body += "</svg>\n";
    return body;
  }

  // Packs the parts of all skins, variants included, into one atlas, then composes the icons and
  // packs them into another. Errors of the first atlas are reported but do not stop the icons.
  void WriteAtlases() {
    atlas::BuildOptions parts;
    parts.name = rig_.atlasName;
    parts.output = options_.atlasOut;
    parts.scales = options_.scales;
    std::vector<atlas::SvgSprite> sprites;
    for (const SkinSource& skin : skins_) {
      for (const Part& p : skin.parts) {
        atlas::SvgSprite s = p.svg;
        // Must be the same name that WriteSkeleton gave as the attachment's "sprite", as that is
        // what ties the skeleton to the atlas.
        s.name = p.sprite;
        sprites.push_back(std::move(s));
      }
    }
    if (!sprites.empty()) {
      const atlas::BuildReport built = atlas::BuildAtlasFromSprites(parts, sprites);
      for (const std::string& e : built.errors) report_.errors.push_back(e);
    }
    if (rig_.iconAtlas.empty()) return;

    std::vector<atlas::SvgSprite> icons;
    for (const SkinSource& skin : skins_) {
      // Variants differ from one another only in colour, and "default" is no item to wear, so
      // neither gets an icon.
      if (skin.variant || skin.name == "default" || skin.parts.empty()) continue;
      if (std::find(rig_.iconSkip.begin(), rig_.iconSkip.end(), skin.name) != rig_.iconSkip.end()) continue;
      // "Shirt/Shirt1" becomes "Shirt-Shirt1", which also keeps the icon files in one folder.
      std::string iconName = skin.name;
      std::replace(iconName.begin(), iconName.end(), '/', '-');
      const std::string group = skin.name.substr(0, skin.name.find('/'));
      const bool outside =
          std::find(rig_.outsideGroups.begin(), rig_.outsideGroups.end(), group) != rig_.outsideGroups.end();
      // The first pass makes the square icon. The second, for the outside groups, makes a picture
      // cut to the item with nothing beneath, named "Shirt-Shirt1Outside".
      for (int pass = 0; pass < (outside ? 2 : 1); ++pass) {
        const SkinSource* under = nullptr;
        if (pass == 0 && std::find(rig_.underGroups.begin(), rig_.underGroups.end(), group) != rig_.underGroups.end()) {
          // Stays null when no skin has that name; the icon is then drawn without anything
          // beneath. The pointer holds because skins_ no longer changes at this stage.
          for (const SkinSource& s : skins_) under = s.name == rig_.underSkin ? &s : under;
        }
        auto svg = Composite(skin, pass == 0, under);
        if (!svg) continue;
        const std::string spriteName = pass == 0 ? iconName : iconName + "Outside";
        const fs::path file = options_.work / "icons" / (spriteName + ".svg");
        if (!WriteText(file, *svg)) {
          Error(file.generic_string(), "", "cannot be written");
          continue;
        }
        auto sprite = atlas::LoadSvgSprite(file);
        if (!sprite) {
          report_.errors.push_back(sprite.error());
          continue;
        }
        sprite->name = spriteName;
        icons.push_back(std::move(*sprite));
      }
    }
    // Counts pictures, not items: an item of an outside group can add two.
    report_.iconCount = static_cast<int>(icons.size());
    if (icons.empty()) return;
    // Takes over the output folder and the scales of the parts atlas; only the name differs.
    atlas::BuildOptions iconAtlas = parts;
    iconAtlas.name = rig_.iconAtlas;
    const atlas::BuildReport built = atlas::BuildAtlasFromSprites(iconAtlas, icons);
    for (const std::string& e : built.errors) report_.errors.push_back(e);
  }

  const RigOptions& options_;
  RigReport report_;
  Rig rig_;
  // The bones and slots as PoseSetup wrote them, with each slot's attachment filled in.
  std::string setupJson_;
  std::shared_ptr<const engine::SkeletonData> data_;
  // Posed once in PoseSetup and from then on only read, so all parts are measured against the same
  // setup pose.
  std::unique_ptr<engine::Skeleton> skeleton_;
  RigNames names_;
  std::vector<SkinSource> skins_;
  std::vector<TextAnimation> animations_;
};

}  // namespace

// A new builder for each call, so no state is carried from one rig to the next.
RigReport BuildRig(const RigOptions& options) { return Builder(options).Run(); }

}  // namespace rig
