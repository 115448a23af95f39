/*
 * Moves RGBA images between PNG data and Image through stb. Both readers decode from a byte buffer
 * and end in FromStb, which turns stb's result or failure into a Result; WritePng checks the pixel
 * buffer before stb sees it.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>

#include "engine/core/Format.h"

namespace engine {

void Image::Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const std::uint8_t px[4] = {r, g, b, a};
  // The bound i + 4 <= size means a buffer whose length is not a multiple of four is never
  // overrun.
  for (std::size_t i = 0; i + 4 <= rgba.size(); i += 4) std::memcpy(rgba.data() + i, px, 4);
}

namespace {

// Takes over the buffer from stb: the pixels are copied into the Image and the buffer is freed
// here, so callers must not use data afterwards.
Result<Image> FromStb(unsigned char* data, int w, int h, const std::string& what) {
  if (data == nullptr) {
    const char* reason = stbi_failure_reason();
    return Error{Concat("RENDER: cannot decode ", what, ": ", reason != nullptr ? reason : "unknown error")};
  }
  Image image;
  image.width = w;
  image.height = h;
  // Four bytes per pixel holds whatever the source had, because both callers request
  // STBI_rgb_alpha.
  image.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace

Result<Image> DecodePng(std::span<const std::uint8_t> bytes) {
  int w = 0;
  int h = 0;
  int channels = 0;
  unsigned char* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
  return FromStb(data, w, h, "an image in memory");
}

Result<Image> ReadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{Concat("RENDER: cannot read '", path.string(), "': no such file")};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0;
  int h = 0;
  int channels = 0;
  unsigned char* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
  std::string what = "'";
  what.append(path.string()).append("'");
  return FromStb(data, w, h, what);
}

Status WritePng(const Image& image, const std::filesystem::path& path) {
  // stb reads height rows of width * 4 bytes without knowing the vector's length, so a mismatch
  // has to stop here.
  if (image.Empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return Error{Concat("RENDER: cannot write '", path.string(), "': the image is empty or malformed")};
  }
  std::error_code ec;
  // The error code only keeps this from throwing; if the folder could not be made, the write below
  // fails and reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const int ok =
      stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
  if (ok == 0) return Error{Concat("RENDER: cannot write '", path.string(), "'")};
  return {};
}

}  // namespace engine
