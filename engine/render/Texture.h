#pragma once

#include <cstdint>

#include "engine/render/Image.h"

namespace engine {

// A page of pixels that sprites cut regions from. Backends keep their own copy (an uploaded GPU
// texture) keyed by Id() and refresh it when Version() changes, so a page is uploaded once.
class Texture {
 public:
  // Transient textures are made by the renderer for one frame or a few (masked layers); backends
  // drop their copies of those soon after they stop being drawn.
  explicit Texture(Image image, bool transient = false);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::uint64_t Id() const { return id_; }
  std::uint64_t Version() const { return version_; }
  bool IsTransient() const { return transient_; }
  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  const Image& Pixels() const { return image_; }

  // New pixels (any size): backends upload again.
  void Replace(Image image);

 private:
  std::uint64_t id_;
  std::uint64_t version_ = 1;
  bool transient_;
  Image image_;
};

}  // namespace engine
