// plumvale-skeleton-preview: draws one animation of a skeleton file as a strip of frames.
//
//   plumvale-skeleton-preview skeletons/Character.json --animation idle [--skin Hat/Red]
//       [--frames 8] [--size 256] [--loop] [--images DIR] [--no-bones] [--out strip.png]

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include <stb_image_write.h>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tools/skeleton-preview/PreviewStrip.h"

namespace {

// Returns 2 so that main can end with "return Usage(...)". Exit code 2 marks a bad command line,
// while main returns 1 when reading, drawing or writing fails. A null problem prints the usage
// text alone.
int Usage(const char* problem) {
  if (problem != nullptr) std::cerr << "plumvale-skeleton-preview: " << problem << "\n";
  std::cerr << "usage: plumvale-skeleton-preview SKELETON.json --animation NAME [--skin NAME] [--frames N]\n"
               "       [--size PIXELS] [--loop] [--images DIR] [--no-bones] [--out FILE.png]\n";
  return 2;
}

// Accepts the text only if all of it is one decimal number within low to high. No digits leaves
// end at text, and "8x" leaves end at the 'x', so both fail. A number too big for long is clamped
// by strtol to the limits of long, which the range test then rejects. On failure out keeps its old
// value.
bool ReadInt(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::string out = "preview.png";
  preview::StripOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but comes last matches none of the value branches and ends up
    // as an unexpected argument. When a value is there it is taken as it stands, so "--skin
    // --loop" asks for a skin named "--loop".
    const bool hasValue = i + 1 < argc;
    if (arg == "--animation" && hasValue) {
      options.animation = argv[++i];
    } else if (arg == "--skin" && hasValue) {
      options.skin = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      if (!ReadInt(argv[++i], 1, 64, options.frames)) return Usage("--frames takes 1 to 64");
    } else if (arg == "--size" && hasValue) {
      if (!ReadInt(argv[++i], 32, 2048, options.size)) return Usage("--size takes 32 to 2048");
    } else if (arg == "--images" && hasValue) {
      options.images = argv[++i];
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--loop") {
      options.loop = true;
    } else if (arg == "--no-bones") {
      options.bones = false;
    } else if (!arg.starts_with("--") && file.empty()) {
      file = arg;
    } else {
      return Usage(("unexpected argument '" + std::string(arg) + "'").c_str());
    }
  }
  if (file.empty() || options.animation.empty()) return Usage("a skeleton file and --animation are needed");

  auto text = engine::AssetManager::ReadFile(file);
  if (!text) {
    std::cerr << text.error() << "\n";
    return 1;
  }
  auto data = engine::ReadSkeletonJson(*text, std::filesystem::path(file).filename().string());
  if (!data) {
    std::cerr << data.error() << "\n";
    return 1;
  }
  auto strip = preview::RenderStrip(std::move(*data), options);
  if (!strip) {
    std::cerr << "plumvale-skeleton-preview: " << strip.error() << "\n";
    return 1;
  }
  // The last argument is the byte length of one row: four bytes per pixel with no padding between
  // rows. stb returns 0 when it fails.
  if (stbi_write_png(out.c_str(), strip->width, strip->height, 4, strip->rgba.data(), strip->width * 4) == 0) {
    std::cerr << "plumvale-skeleton-preview: cannot write '" << out << "'\n";
    return 1;
  }
  // The frame count is worked out from the picture itself: a strip 2048 wide with cells of 256
  // gives 8.
  std::cout << "wrote " << strip->width / options.size << " frames of '" << options.animation << "' to " << out << "\n";
  return 0;
}
