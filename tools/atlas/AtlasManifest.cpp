/*
 * Names an atlas's files and converts its manifest to and from JSON. The writer builds the
 * document from sorted sprites with rounded pivots, so equal manifests give equal text. The reader
 * takes the fields in a fixed order and stops at the first problem with an error that names the
 * file. Pages are read before sprites because each sprite's page number is checked against their
 * count.
 */
#include "tools/atlas/AtlasManifest.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"

namespace atlas {
namespace {

// Scale 1 gives an empty suffix and scale 2 gives "@2x", so the base scale keeps the plain file
// name.
std::string ScaleSuffix(int scale) {
  if (scale == 1) return {};
  std::string suffix = "@";  // appended, not "@" + ...: gcc 12 at -O3 warns falsely on that
  suffix += std::to_string(scale);
  suffix += 'x';
  return suffix;
}

// Pivots are written to 1/10000: enough for a 2048 px sprite, and stable text for reviews.
double Rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

void AddNumber(engine::JsonValue& object, const char* key, double v, engine::JsonAllocator& alloc) {
  engine::JsonValue name(key, alloc);
  // Whole numbers are stored as integers, so 72.0 is written as 72 while 72.5 stays a double. The
  // 1e9 bound keeps the cast well inside the 64-bit range.
  if (v == std::floor(v) && std::fabs(v) < 1e9) {
    object.AddMember(name, engine::JsonValue(static_cast<std::int64_t>(v)), alloc);
  } else {
    object.AddMember(name, engine::JsonValue(v), alloc);
  }
}

const engine::JsonValue* Member(const engine::JsonValue& v, const char* name) { return engine::JsonMember(v, name); }

// Returns false for an absent member and for one that is not an int, such as 1.5 or a string. In
// those cases out keeps its earlier value.
bool ReadInt(const engine::JsonValue& object, const char* name, int& out) {
  const engine::JsonValue* v = Member(object, name);
  if (v == nullptr || !v->IsInt()) return false;
  out = v->GetInt();
  return true;
}

}  // namespace

std::string ManifestFileName(const std::string& atlasName, int scale) { return atlasName + ScaleSuffix(scale) + ".json"; }

// For "objects", scale 2 and page 1 this gives "objects@2x-1.png". BuildAtlas uses it both to
// write pages and to find stale ones, so a change to the pattern leaves pages with the old names
// behind.
std::string PageFileName(const std::string& atlasName, int scale, int page) {
  std::string out = atlasName;
  out += ScaleSuffix(scale);
  out += "-";
  out += std::to_string(page);
  out += ".png";
  return out;
}

std::string ManifestToJson(const AtlasManifest& manifest) {
  engine::JsonDocument doc;
  doc.SetObject();
  auto& alloc = doc.GetAllocator();
  doc.AddMember("format", kManifestFormat, alloc);
  doc.AddMember("name", engine::JsonValue(manifest.name.c_str(), alloc), alloc);
  doc.AddMember("scale", manifest.scale, alloc);
  AddNumber(doc, "pixelsPerUnit", manifest.pixelsPerUnit, alloc);
  engine::JsonValue pages(rapidjson::kArrayType);
  // Passing the allocator copies the string into the document, so the JSON does not point into the
  // manifest.
  for (const auto& p : manifest.pages) pages.PushBack(engine::JsonValue(p.c_str(), alloc), alloc);
  // AddMember moves the value into the document and leaves pages null, so the array has to be
  // complete by now.
  doc.AddMember("pages", pages, alloc);
  engine::JsonValue sprites(rapidjson::kObjectType);
  for (const auto& [name, s] : manifest.sprites) {
    engine::JsonValue entry(rapidjson::kObjectType);
    entry.AddMember("page", s.page, alloc);
    entry.AddMember("x", s.x, alloc);
    entry.AddMember("y", s.y, alloc);
    entry.AddMember("w", s.w, alloc);
    entry.AddMember("h", s.h, alloc);
    engine::JsonValue pivot(rapidjson::kArrayType);
    pivot.PushBack(Rounded(s.pivot.x), alloc);
    pivot.PushBack(Rounded(s.pivot.y), alloc);
    entry.AddMember("pivot", pivot, alloc);
    sprites.AddMember(engine::JsonValue(name.c_str(), alloc), entry, alloc);
  }
  doc.AddMember("sprites", sprites, alloc);
  return engine::ToPrettyJsonString(doc) + "\n";
}

engine::Result<AtlasManifest> ReadManifest(const std::filesystem::path& file) {
  const std::string where = "ATLAS: " + file.generic_string() + ": ";
  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::Error{where + "cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = engine::ParseJson(text.str(), "ATLAS: " + file.generic_string());
  if (!parsed) return engine::Error{parsed.error()};
  // root refers into the document that parsed holds, so parsed has to stay alive until the last
  // field has been copied out.
  const engine::JsonValue& root = **parsed;
  if (!root.IsObject()) return engine::Error{where + "not a JSON object"};

  AtlasManifest m;
  int format = 0;
  // The format is checked before the other fields, so a manifest of another format is reported as
  // that and not as a missing field.
  if (!ReadInt(root, "format", format) || format != kManifestFormat) {
    return engine::Error{where + "format must be " + std::to_string(kManifestFormat)};
  }
  const engine::JsonValue* name = Member(root, "name");
  if (name == nullptr || !name->IsString()) return engine::Error{where + "has no name"};
  m.name = name->GetString();
  if (!ReadInt(root, "scale", m.scale) || m.scale < 1) return engine::Error{where + "scale must be a positive integer"};
  const engine::JsonValue* ppu = Member(root, "pixelsPerUnit");
  // Writing the test as !(x > 0) rejects NaN as well as zero and negative values.
  if (ppu == nullptr || !ppu->IsNumber() || !(ppu->GetDouble() > 0.0)) return engine::Error{where + "pixelsPerUnit must be positive"};
  m.pixelsPerUnit = ppu->GetDouble();
  const engine::JsonValue* pages = Member(root, "pages");
  if (pages == nullptr || !pages->IsArray()) return engine::Error{where + "pages must be an array"};
  for (const auto& p : pages->GetArray()) {
    if (!p.IsString()) return engine::Error{where + "pages must be file names"};
    m.pages.emplace_back(p.GetString());
  }
  const engine::JsonValue* sprites = Member(root, "sprites");
  if (sprites == nullptr || !sprites->IsObject()) return engine::Error{where + "sprites must be an object"};
  for (const auto& member : sprites->GetObject()) {
    const std::string spriteName = member.name.GetString();
    const engine::JsonValue& v = member.value;
    ManifestSprite s;
    if (!v.IsObject() || !ReadInt(v, "page", s.page) || !ReadInt(v, "x", s.x) || !ReadInt(v, "y", s.y) ||
        !ReadInt(v, "w", s.w) || !ReadInt(v, "h", s.h)) {
      return engine::Error{where + "sprite '" + spriteName + "' needs integer page, x, y, w and h"};
    }
    // WriteContactSheet indexes its loaded pages with this number without a further check, so the
    // range must hold here. With two pages only 0 and 1 pass.
    if (s.page < 0 || s.page >= static_cast<int>(m.pages.size())) {
      return engine::Error{where + "sprite '" + spriteName + "' names page " + std::to_string(s.page) + " of " +
                           std::to_string(m.pages.size())};
    }
    // WriteContactSheet divides by w and h when it fits a sprite to its cell, so neither may be
    // zero.
    if (s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0) return engine::Error{where + "sprite '" + spriteName + "' has no area"};
    const engine::JsonValue* pivot = Member(v, "pivot");
    // The order matters: the array and size tests must pass before elements 0 and 1 are touched.
    if (pivot == nullptr || !pivot->IsArray() || pivot->Size() != 2 || !(*pivot)[0].IsNumber() || !(*pivot)[1].IsNumber()) {
      return engine::Error{where + "sprite '" + spriteName + "' needs a pivot [x, y]"};
    }
    s.pivot = {(*pivot)[0].GetDouble(), (*pivot)[1].GetDouble()};
    // If the JSON repeats a sprite name, the later entry replaces the earlier one.
    m.sprites[spriteName] = s;
  }
  return m;
}

}  // namespace atlas
