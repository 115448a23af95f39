/*
 * Moves RGBA pixels between PNG data and Image, with stb doing the decoding and encoding. Both
 * decoders ask stb for four channels whatever the source holds, then pass the raw buffer to one
 * shared helper that turns it into an Image or an error. The size query parses the header bytes
 * itself and never calls stb. Failures come back as Result or Status values whose text starts with
 * "RENDER:".
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/Format.h"

namespace engine {

// The bound i + 4 <= size makes an empty buffer a no-op and leaves a trailing partial pixel
// untouched.
void Image::Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const std::uint8_t px[4] = {r, g, b, a};
  for (std::size_t i = 0; i + 4 <= rgba.size(); i += 4) std::memcpy(rgba.data() + i, px, 4);
}

namespace {

// Takes ownership of data: the pixels are copied into the image, then the buffer is released with
// stb's own free. Null means the decode failed, and w and h are not used then.
Result<Image> FromStb(unsigned char* data, int w, int h, const std::string& what) {
  if (data == nullptr) {
    const char* reason = stbi_failure_reason();
    return Error{Concat("RENDER: cannot decode ", what, ": ", reason != nullptr ? reason : "unknown error")};
  }
  Image image;
  image.width = w;
  image.height = h;
  // Widening before multiplying keeps the byte count out of int arithmetic; a 2x3 image copies 24
  // bytes.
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

Result<std::pair<int, int>> ReadPngSize(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{Concat("RENDER: cannot read '", path.string(), "': no such file")};
  // The signature, then the IHDR chunk: length, type, width and height as big-endian numbers.
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A file shorter than 24 bytes fails on gcount. The chunk type sits at 12, after 8 signature
  // bytes and a 4-byte length.
  if (in.gcount() != static_cast<std::streamsize>(sizeof head) || !std::equal(kSignature, kSignature + 8, head) ||
      !std::equal(head + 12, head + 16, "IHDR")) {
    return Error{Concat("RENDER: cannot decode '", path.string(), "': not a PNG file")};
  }
  // Bytes 00 00 05 00 give 5 << 8 = 1280. The unsigned casts keep a high first byte from shifting
  // into a sign bit.
  auto number = [&head](int at) {
    return static_cast<std::uint32_t>(head[at]) << 24 | static_cast<std::uint32_t>(head[at + 1]) << 16 |
           static_cast<std::uint32_t>(head[at + 2]) << 8 | static_cast<std::uint32_t>(head[at + 3]);
  };
  const std::uint32_t w = number(16);
  const std::uint32_t h = number(20);
  constexpr std::uint32_t kLargest = 1u << 14;  // no page of ours comes near; stb refuses far less
  // The upper bound also guarantees that the casts to int below lose nothing.
  if (w == 0 || h == 0 || w > kLargest || h > kLargest) {
    return Error{Concat("RENDER: cannot decode '", path.string(), "': a size of ", w, "x", h)};
  }
  return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}

Status WritePng(const Image& image, const std::filesystem::path& path) {
  // stb reads height rows of width * 4 bytes, so the buffer must match the dimensions exactly.
  if (image.Empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return Error{Concat("RENDER: cannot write '", path.string(), "': the image is empty or malformed")};
  }
  std::error_code ec;
  // With ec passed, a filesystem error does not throw here; a directory that is still absent makes
  // the write below fail.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const int ok =
      stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
  if (ok == 0) return Error{Concat("RENDER: cannot write '", path.string(), "'")};
  return {};
}

}  // namespace engine
