/*
 * Builds an atlas from a JSON manifest: Load reads the text, then Parse checks it, makes a Texture
 * per page and fills the sprite map. Pages must come first, because each sprite's region is
 * checked against the size of its page. Faults in the manifest's own structure (format, pages, the
 * "sprites" object) fail the whole parse, while a bad sprite entry is logged and left out.
 * RegisterDecoder connects Load to AssetManager, so that atlases can be loaded by key.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Leaves `out` untouched on failure, so a caller's default survives; ReadInt does the same.
bool ReadNumber(const JsonValue& object, std::string_view name, double& out) {
  const JsonValue* v = JsonMember(object, name);
  if (v == nullptr || !v->IsNumber()) return false;
  out = v->GetDouble();
  return true;
}

bool ReadInt(const JsonValue& object, std::string_view name, int& out) {
  const JsonValue* v = JsonMember(object, name);
  if (v == nullptr || !v->IsInt()) return false;
  out = v->GetInt();
  return true;
}

}  // namespace

// The pointer leads into the map, whose elements stay put as others are added, so it holds for as
// long as the atlas lives.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

void SpriteAtlas::AddSprite(Sprite sprite) {
  // The name is copied because the sprite must keep its own; moving it into the key would leave
  // the stored sprite nameless. A second sprite of the same name replaces the first.
  std::string key = sprite.name;
  sprites_[std::move(key)] = std::move(sprite);
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Load(const std::filesystem::path& manifest) {
  auto text = AssetManager::ReadFile(manifest);
  if (!text) return Error{text.error()};
  return Parse(*text, manifest.parent_path(), manifest.stem().string());
}

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Parse(std::string_view json, const std::filesystem::path& folder,
                                                        std::string name) {
  const std::string where = Concat("RENDER: atlas '", name, "'");
  auto doc = ParseJson(json, where);
  if (!doc) return Error{doc.error()};
  const JsonValue& root = **doc;
  if (!root.IsObject()) return Error{Concat(where, ": the manifest is not a JSON object")};
  int format = 0;
  if (!ReadInt(root, "format", format) || format != 1) {
    return Error{Concat(where, ": \"format\" must be 1")};
  }
  double atlasPpu = 100.0;
  // Presence is tested apart from validity: a manifest without the field keeps 100, while one that
  // has it with a wrong type or a value of 0 or less is refused rather than quietly given the
  // default.
  if (JsonMember(root, "pixelsPerUnit") != nullptr &&
      (!ReadNumber(root, "pixelsPerUnit", atlasPpu) || atlasPpu <= 0.0)) {
    return Error{Concat(where, ": \"pixelsPerUnit\" must be a positive number")};
  }

  auto atlas = std::make_shared<SpriteAtlas>(name);
  const JsonValue* pages = JsonMember(root, "pages");
  if (pages == nullptr || !pages->IsArray() || pages->Empty()) {
    return Error{Concat(where, ": \"pages\" must be a non-empty array of PNG file names")};
  }
  for (const JsonValue& page : pages->GetArray()) {
    if (!page.IsString()) return Error{Concat(where, ": every page must be a file name")};
    const std::filesystem::path pagePath(page.GetString());
    bool escapes = pagePath.is_absolute() || pagePath.has_root_name();
    // Any ".." part refuses the page, even where the path would lead back inside, as in
    // "a/../b.png".
    for (const auto& part : pagePath) escapes = escapes || part == "..";
    if (escapes) return Error{Concat(where, ": page '", page.GetString(), "' is not inside the atlas's folder")};
    // Only the size is read now: the pixels are decoded when the page is first drawn, so a scene
    // pays for the pages it uses, and a backend that keeps its own copy lets them go again.
    const std::filesystem::path file = folder / pagePath;
    auto size = ReadPngSize(file);
    if (!size) return Error{Concat(where, ": ", size.error())};
    // The loader runs after Parse has returned, so it captures the path and the log prefix by
    // value. A failed decode yields an empty image instead of an error, as there is no caller left
    // to hand one to.
    atlas->AddPage(std::make_shared<Texture>(size->first, size->second, [file, where]() {
      auto image = ReadPng(file);
      if (image) return std::move(*image);
      LogLine() << where << ": " << image.error() << "; its sprites draw as nothing";
      return Image{};
    }));
  }

  const JsonValue* sprites = JsonMember(root, "sprites");
  if (sprites == nullptr || !sprites->IsObject()) return Error{Concat(where, ": \"sprites\" must be an object")};
  for (const auto& member : sprites->GetObject()) {
    const std::string spriteName(member.name.GetString(), member.name.GetStringLength());
    const JsonValue& entry = member.value;
    Sprite sprite;
    sprite.name = spriteName;
    int page = 0;
    double ppu = atlasPpu;
    // The checks chain through `ok`, so nothing more is read after the first failure. Optional
    // fields are read only if present, and one of the wrong type spoils the entry instead of
    // falling back to its default.
    bool ok = entry.IsObject() && ReadInt(entry, "x", sprite.x) && ReadInt(entry, "y", sprite.y) &&
              ReadInt(entry, "w", sprite.width) && ReadInt(entry, "h", sprite.height);
    if (ok && JsonMember(entry, "page") != nullptr) ok = ReadInt(entry, "page", page);
    if (ok && JsonMember(entry, "pixelsPerUnit") != nullptr) ok = ReadNumber(entry, "pixelsPerUnit", ppu) && ppu > 0.0;
    if (ok) {
      if (const JsonValue* pivot = JsonMember(entry, "pivot")) {
        ok = pivot->IsArray() && pivot->Size() == 2 && (*pivot)[0].IsNumber() && (*pivot)[1].IsNumber();
        if (ok)
          sprite.pivot = {static_cast<float>((*pivot)[0].GetDouble()), static_cast<float>((*pivot)[1].GetDouble())};
      }
    }
    if (!ok) {
      LogLine() << where << ": sprite '" << spriteName
                << "' needs integer x, y, w, h (and optional page, pivot [x, y], pixelsPerUnit); left out";
      continue;
    }
    // The sign is tested before the cast, which would turn -1 into a huge index. With two pages, 0
    // and 1 are accepted and 2 is left out.
    if (page < 0 || static_cast<std::size_t>(page) >= atlas->pages_.size()) {
      LogLine() << where << ": sprite '" << spriteName << "' names page " << page << " of " << atlas->pages_.size()
                << "; left out";
      continue;
    }
    const Texture& texture = *atlas->pages_[static_cast<std::size_t>(page)];
    // A region may touch the page's edge: on a page 64 wide, x 0 with w 64 fits, while x 1 with w
    // 64 ends at 65 and is left out.
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.x < 0 || sprite.y < 0 ||
        sprite.x + sprite.width > texture.Width() || sprite.y + sprite.height > texture.Height()) {
      LogLine() << where << ": sprite '" << spriteName << "' region " << sprite.x << "," << sprite.y << " "
                << sprite.width << "x" << sprite.height << " is not inside its " << texture.Width() << "x"
                << texture.Height() << " page; left out";
      continue;
    }
    // Sprites of one page share the same Texture object. This keeps the page alive for as long as
    // a sprite uses it, and lets Sprites::DecodePagesAhead recognise a repeated page by its
    // pointer.
    sprite.texture = atlas->pages_[static_cast<std::size_t>(page)];
    sprite.pixelsPerUnit = static_cast<float>(ppu);
    atlas->AddSprite(std::move(sprite));
  }
  return atlas;
}

void SpriteAtlas::RegisterDecoder(AssetManager& assets) {
  assets.RegisterDecoder<SpriteAtlas>(
      [](const std::filesystem::path& root, const std::string& key) -> Result<std::shared_ptr<void>> {
        auto path = AssetManager::ResolvePath(root, key, {".json"});
        if (!path) return Error{path.error()};
        auto atlas = Load(*path);
        if (!atlas) return Error{atlas.error()};
        // The atlas is handed over as shared_ptr<void>; the shared pointer keeps the original
        // deleter, so it is still destroyed as a SpriteAtlas.
        return std::shared_ptr<void>(std::move(*atlas));
      });
}

}  // namespace engine
