#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// Eight-bit RGBA pixels, straight (not premultiplied) alpha, rows from the top row down: the
// layout of PNG files and of every read-back in the renderer.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* Pixel(int x, int y) {
    return rgba.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  const std::uint8_t* Pixel(int x, int y) const {
    return rgba.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  void Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
};

// PNG files through stb. Errors name the file: "RENDER: cannot read 'x.png': ...".
Result<Image> ReadPng(const std::filesystem::path& path);
// The width and height a PNG file says it has, from its header alone (nothing is decoded).
Result<std::pair<int, int>> ReadPngSize(const std::filesystem::path& path);
Result<Image> DecodePng(std::span<const std::uint8_t> bytes);
Status WritePng(const Image& image, const std::filesystem::path& path);

}  // namespace engine
