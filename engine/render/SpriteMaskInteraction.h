#pragma once

#include <cstdint>

namespace engine {

// How a renderer reacts to the sprite masks that cover it.
enum class SpriteMaskInteraction : std::int32_t { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

}  // namespace engine
