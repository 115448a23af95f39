/*
 * Loads font files by key and opens faces from them through the installed backend, keeping both
 * for later calls. A request runs from Chain through Face to Bytes, each stopping early when its
 * cache already holds the answer or the step below fails. Failures are cached as null, so a bad
 * font costs one attempt per size. Returned face pointers belong to the cache and last until the
 * backend is replaced or this object goes.
 */
#include "engine/ui/Fonts.h"

#include <algorithm>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"

namespace engine {

Fonts::Fonts(Engine& engine) : engine_(engine) {}

Fonts::~Fonts() {
  // Faces may belong to the backend's library: they go first.
  faces_.clear();
  backend_.reset();
}

// Faces handed out earlier dangle after this call. File bytes stay cached, so the new backend
// opens fonts without reading them again.
void Fonts::SetBackend(std::unique_ptr<FontBackend> backend) {
  faces_.clear();
  backend_ = std::move(backend);
  reportedNoBackend_ = false;
  ++generation_;
}

void Fonts::SetFallbacks(std::vector<std::string> keys) {
  fallbacks_ = std::move(keys);
  ++generation_;
}

std::shared_ptr<const std::vector<std::uint8_t>> Fonts::Bytes(const std::string& key) {
  if (auto it = files_.find(key); it != files_.end()) return it->second;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  const auto& root = engine_.Assets().RootFor(key);
  auto path = AssetManager::ResolvePath(root, key, {".ttf", ".otf"});
  if (!path.ok()) {
    LogLine() << "UI: no font '" << key << "': " << path.error();
  } else if (auto text = AssetManager::ReadFile(*path); !text.ok()) {
    LogLine() << "UI: cannot read font '" << key << "': " << text.error();
  } else {
    bytes = std::make_shared<const std::vector<std::uint8_t>>(text->begin(), text->end());
  }
  files_[key] = bytes;  // a missing file is asked for once
  return bytes;
}

FontFace* Fonts::Face(const std::string& key, int pixelSize) {
  if (backend_ == nullptr) {
    if (!reportedNoBackend_) {
      LogLine() << "UI: no font backend; text is not drawn";
      reportedNoBackend_ = true;
    }
    return nullptr;
  }
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Built after the clamp, so sizes 512 and 600 share one face.
  const auto slot = std::make_pair(key, pixelSize);
  if (auto it = faces_.find(slot); it != faces_.end()) return it->second.get();
  std::unique_ptr<FontFace> face;
  if (auto bytes = Bytes(key)) {
    auto opened = backend_->Open(bytes, pixelSize);
    if (opened.ok()) {
      face = std::move(opened.value());
    } else if (reported_.insert(key).second) {
      LogLine() << "UI: cannot open font '" << key << "': " << opened.error();
    }
  }
  FontFace* raw = face.get();
  // A null face is stored too, which stops another try at this size until SetBackend clears the
  // cache.
  faces_[slot] = std::move(face);
  return raw;
}

std::vector<const FontFace*> Fonts::Chain(const std::string& key, int pixelSize) {
  std::vector<const FontFace*> chain;
  const FontFace* own = Face(key, pixelSize);
  if (own == nullptr) return chain;
  chain.push_back(own);
  for (const std::string& fallback : fallbacks_) {
    if (fallback == key) continue;
    if (const FontFace* face = Face(fallback, pixelSize)) chain.push_back(face);
  }
  return chain;
}

}  // namespace engine
