/*
 * Keeps the loaded atlases and the sprites made in memory, and turns string keys into sprite
 * pointers. Atlas loads go through the asset manager and end as entries in atlases_; Find answers
 * from resolved_, a cache of raw pointers and of misses, and falls back on Resolve. Because of
 * that cache, a change to atlases_ or loose_ must be followed by Changed() before the next lookup,
 * or stale pointers would be returned. An entry with an asset key stands for one reference in the
 * asset manager, which UnloadAtlas releases.
 */
#include "engine/render/Sprites.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

Sprites::Sprites(Engine& engine) : engine_(engine) { SpriteAtlas::RegisterDecoder(engine_.Assets()); }

Sprites::~Sprites() { *alive_ = false; }

void Sprites::LoadAtlas(const std::string& key) {
  auto handle = engine_.Assets().LoadAsync<SpriteAtlas>(key);
  ++pending_;
  std::weak_ptr<bool> alive = alive_;
  // The callback may run after this module is gone. Only the module owns alive_, so the weak
  // pointer expires with it and the callback returns before touching a member.
  handle.OnDone([this, alive, handle, key] {
    if (alive.expired()) return;
    --pending_;
    if (!handle.Ok()) return;  // the asset manager has logged why
    if (Known(key)) {
      engine_.Assets().Release<SpriteAtlas>(key);  // loaded twice: keep one reference
      return;
    }
    atlases_.push_back(AtlasEntry{key, handle.Shared()});
    Changed();
  });
}

Status Sprites::LoadAtlasNow(const std::string& key) {
  auto handle = engine_.Assets().LoadNow<SpriteAtlas>(key);
  if (!handle.Ok()) return Error{handle.Error()};
  if (Known(key)) {
    engine_.Assets().Release<SpriteAtlas>(key);  // loaded twice: keep one reference
    return {};
  }
  atlases_.push_back(AtlasEntry{key, handle.Shared()});
  Changed();
  return {};
}

// Starts every load before waiting, then adds the atlases in the order of `keys`, which is also
// the order bare names are searched in. A failed key gets its error in its own slot and does not
// stop the others.
std::vector<Status> Sprites::LoadAtlasesNow(const std::vector<std::string>& keys) {
  std::vector<AssetHandle<SpriteAtlas>> handles;
  handles.reserve(keys.size());
  for (const std::string& key : keys) handles.push_back(engine_.Assets().LoadAsync<SpriteAtlas>(key));
  engine_.Assets().WaitAll();
  std::vector<Status> out(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const AssetHandle<SpriteAtlas>& handle = handles[i];
    if (!handle.Ok()) {
      out[i] = Error{handle.Error()};
      continue;
    }
    if (Known(keys[i])) {
      engine_.Assets().Release<SpriteAtlas>(keys[i]);  // loaded twice: keep one reference
      continue;
    }
    atlases_.push_back(AtlasEntry{keys[i], handle.Shared()});
  }
  Changed();
  return out;
}

std::size_t Sprites::DecodePagesAhead(const std::vector<std::string>& keys) {
  std::vector<std::shared_ptr<Texture>> pages;
  for (const std::string& key : keys) {
    // TryFind rather than Find, since a miss here must be neither logged nor remembered.
    const Sprite* sprite = key.empty() ? nullptr : TryFind(key);
    if (sprite == nullptr || !sprite->texture) continue;
    // Pages are compared by pointer: five sprites spread over two pages hand over two jobs.
    if (std::find(pages.begin(), pages.end(), sprite->texture) == pages.end()) pages.push_back(sprite->texture);
  }
  // Each job holds its page: an atlas unloaded meanwhile does not pull it away mid-decode.
  for (const std::shared_ptr<Texture>& page : pages) engine_.Assets().RunAhead([page] { page->DecodeAhead(); });
  return pages.size();
}

void Sprites::AddAtlas(std::shared_ptr<const SpriteAtlas> atlas) {
  if (!atlas) return;
  atlases_.push_back(AtlasEntry{std::string(), std::move(atlas)});
  Changed();
}

// Removes every entry that matches, so two atlases of the same name both go. Dropping an entry may
// free its atlas, so sprite pointers obtained earlier must not be used after this call.
void Sprites::UnloadAtlas(std::string_view keyOrName) {
  for (auto it = atlases_.begin(); it != atlases_.end();) {
    if (it->key == keyOrName || it->atlas->Name() == keyOrName) {
      if (!it->key.empty()) engine_.Assets().Release<SpriteAtlas>(it->key);
      it = atlases_.erase(it);
    } else {
      ++it;
    }
  }
  Changed();
}

// Adding under a key already in use frees the sprite it held, which ends earlier references and
// pointers to it.
const Sprite& Sprites::AddSprite(std::string key, Sprite sprite) {
  if (sprite.name.empty()) sprite.name = key;
  auto& slot = loose_[std::move(key)];
  slot = std::make_shared<Sprite>(std::move(sprite));
  Changed();
  return *slot;
}

const Sprite& Sprites::AddSolidSprite(std::string key, int width, int height, const Color& color, float pixelsPerUnit,
                                      glm::vec2 pivot) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Image image(width, height);
  // Clamps first so that the cast stays within a byte, then rounds to nearest: 0.5 becomes 127.5 +
  // 0.5 = 128.
  auto channel = [](float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
  image.Fill(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
  return AddImageSprite(std::move(key), std::move(image), pixelsPerUnit, pivot);
}

const Sprite& Sprites::AddImageSprite(std::string key, Image image, float pixelsPerUnit, glm::vec2 pivot) {
  Sprite sprite;
  sprite.width = image.width;
  sprite.height = image.height;
  sprite.pivot = pivot;
  // Sprite::WorldSize divides by this value, so zero, a negative number or NaN is replaced by 100.
  sprite.pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  sprite.texture = std::make_shared<Texture>(std::move(image));
  return AddSprite(std::move(key), std::move(sprite));
}

// Compares asset keys only, so an atlas added in memory under the same name does not count as
// loaded.
bool Sprites::Known(std::string_view key) const {
  return std::any_of(atlases_.begin(), atlases_.end(), [&](const AtlasEntry& e) { return e.key == key; });
}

// Splits at the last slash: "atlases/Props/Toothbrush" looks for "Toothbrush" in atlases whose key
// or name is "atlases/Props". If a matching atlas lacks the sprite, later matches are still tried,
// but a key with a slash never falls back to a search by bare name.
const Sprite* Sprites::Resolve(std::string_view key) const {
  if (auto it = loose_.find(key); it != loose_.end()) return it->second.get();
  const std::size_t slash = key.rfind('/');
  if (slash != std::string_view::npos) {
    const std::string_view atlasName = key.substr(0, slash);
    const std::string_view name = key.substr(slash + 1);
    for (const AtlasEntry& entry : atlases_) {
      if (entry.key == atlasName || entry.atlas->Name() == atlasName) {
        if (const Sprite* found = entry.atlas->Find(name)) return found;
      }
    }
    return nullptr;
  }
  for (const AtlasEntry& entry : atlases_) {
    if (const Sprite* found = entry.atlas->Find(key)) return found;
  }
  return nullptr;
}

// Uses what Find has cached, including a remembered miss, but adds nothing to the cache itself.
const Sprite* Sprites::TryFind(std::string_view key) const {
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  return Resolve(key);
}

// Atlas sprites appear under their bare names, without the atlas, so the same name in two atlases
// gives one entry.
std::vector<std::string> Sprites::Names() const {
  std::set<std::string, std::less<>> names;
  for (const auto& [key, sprite] : loose_) names.insert(key);
  for (const AtlasEntry& entry : atlases_) {
    for (const auto& [name, sprite] : entry.atlas->SpritesByName()) names.insert(name);
  }
  return {names.begin(), names.end()};
}

const Sprite* Sprites::Find(std::string_view key) {
  if (key.empty()) return nullptr;
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  const Sprite* found = Resolve(key);
  // While an atlas is on its way a key may be missing only for now: do not remember or report it.
  if (found == nullptr && pending_ > 0) return nullptr;
  // Misses are cached as null too, which spares a full search on each frame; Changed() clears
  // them, so a sprite added later is found.
  resolved_.emplace(std::string(key), found);
  // reportedMissing_ is not cleared by Changed(), so a key is logged once however often the cache
  // is emptied.
  if (found == nullptr && reportedMissing_.emplace(std::string(key)).second) {
    LogLine() << "RENDER: no sprite '" << key << "' in " << atlases_.size() << " atlas(es) or " << loose_.size()
              << " sprite(s) made in memory; drawing nothing";
  }
  return found;
}

}  // namespace engine
