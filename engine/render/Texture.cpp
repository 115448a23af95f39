#include "engine/render/Texture.h"

#include <atomic>
#include <utility>

namespace engine {
namespace {
// Atlases decode on worker threads: ids must be unique across threads.
std::atomic<std::uint64_t> gNextTextureId{1};
}  // namespace

Texture::Texture(Image image, bool transient)
    : id_(gNextTextureId.fetch_add(1, std::memory_order_relaxed)), transient_(transient), image_(std::move(image)) {}

void Texture::Replace(Image image) {
  image_ = std::move(image);
  ++version_;
}

}  // namespace engine
