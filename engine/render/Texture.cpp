#include "engine/render/Texture.h"

#include <atomic>
#include <utility>

namespace engine {
namespace {
// Atlases decode on worker threads: ids must be unique across threads.
std::atomic<std::uint64_t> gNextTextureId{1};
}  // namespace

Texture::Texture(Image image, bool transient)
    : id_(gNextTextureId.fetch_add(1, std::memory_order_relaxed)),
      transient_(transient),
      width_(image.width),
      height_(image.height),
      image_(std::move(image)) {}

Texture::Texture(int width, int height, std::function<Image()> decode)
    : id_(gNextTextureId.fetch_add(1, std::memory_order_relaxed)),
      transient_(false),
      width_(width),
      height_(height),
      decode_(std::move(decode)),
      decoded_(false) {}

void Texture::DecodeLocked() const {
  image_ = decode_();
  // A file that changed size since its header was read draws as nothing rather than overrunning.
  if (image_.width != width_ || image_.height != height_) image_ = Image{};
  if (image_.Empty()) decode_ = nullptr;
  decoded_ = true;
}

const Image& Texture::Pixels() const {
  std::lock_guard lock(mutex_);
  if (!decoded_) DecodeLocked();
  return image_;
}

void Texture::DecodeAhead() const {
  std::lock_guard lock(mutex_);
  if (!decoded_ && !letGo_ && decode_) DecodeLocked();
}

void Texture::Replace(Image image) {
  std::lock_guard lock(mutex_);
  width_ = image.width;
  height_ = image.height;
  image_ = std::move(image);
  decode_ = nullptr;
  decoded_ = true;
  letGo_ = false;
  ++version_;
}

void Texture::ReleasePixels() const {
  std::lock_guard lock(mutex_);
  if (!decode_) return;
  image_ = Image{};
  decoded_ = false;
  letGo_ = true;
}

}  // namespace engine
