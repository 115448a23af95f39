#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "engine/render/Image.h"

namespace engine {

// A page of pixels that sprites cut regions from. Backends keep their own copy (an uploaded GPU
// texture) keyed by Id() and refresh it when Version() changes, so a page is uploaded once.
class Texture {
 public:
  // Transient textures are made by the renderer for one frame or a few (masked layers); backends
  // drop their copies of those soon after they stop being drawn.
  explicit Texture(Image image, bool transient = false);
  // A page whose pixels are made when first wanted (an atlas page read from its file when first
  // drawn): `decode` returns them, or an empty image when it fails, and may run again after
  // ReleasePixels. The size is known beforehand (from the file's header).
  Texture(int width, int height, std::function<Image()> decode);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }
  bool IsTransient() const { return transient_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Decodes a page made from its file the first time (and after ReleasePixels). While the page is
  // being decoded ahead on another thread, waits for that decode instead of starting its own.
  const Image& Pixels() const;
  // Decodes now what Pixels will want soon (an asset worker, before the first frame draws the
  // page). Does nothing when the pixels are there, when a backend already holds its own copy (the
  // pixels were let go: decoding them again would only take memory back) or when decoding failed.
  void DecodeAhead() const;

  // New pixels (any size): backends upload again.
  void Replace(Image image);
  // A backend holds its own copy now: a page that can decode its pixels again lets them go
  // (they are a cache of the file). Others keep theirs.
  void ReleasePixels() const;

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  bool transient_;
  int width_ = 0;
  int height_ = 0;
  mutable std::function<Image()> decode_;  // dropped after a failure: it is not tried every frame
  mutable std::mutex mutex_;               // a page may be first wanted on two threads at once
  void DecodeLocked() const;

  mutable bool decoded_ = true;
  mutable bool letGo_ = false;  // ReleasePixels ran: a backend holds the page
  mutable Image image_;
};

}  // namespace engine
