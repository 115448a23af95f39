// Skeleton files come with the art: a broken one must be refused with a message, never crash.

#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  auto skeleton = engine::ReadSkeletonJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!skeleton) return 0;
  // What loads must also pose.
  engine::Skeleton figure(*skeleton);
  figure.SetToSetupPose();
  figure.UpdateWorldTransform();
  return 0;
}
