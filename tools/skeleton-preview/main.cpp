// plumvale-skeleton-preview: draws one animation of a skeleton file as a strip of frames, or a
// contact sheet of a figure drawn from its atlases.
//
//   plumvale-skeleton-preview skeletons/Character.json --animation idle [--skin Hat/Red]
//       [--frames 8] [--size 256] [--loop] [--images DIR] [--no-bones] [--out strip.png]
//   plumvale-skeleton-preview skeletons/Character.json --contact-sheet --atlas character.json...
//       [--skins Body/Body,Eye/Eye1,...] [--animation NAME]... [--frames 6] [--size 160] [--out sheet.png]
//           one row per animation (every animation unless named)
//   plumvale-skeleton-preview skeletons/Character.json --looks 16 --look-rules looks.json --atlas ...
//       [--seed 1] [--columns 8] [--size 200] [--animation NAME]... [--out looks.png]
//           a grid of random looks; with --contact-sheet as well, the first look's sheet follows

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tools/atlas/TextRasteriser.h"
#include "tools/skeleton-preview/PreviewSheet.h"
#include "tools/skeleton-preview/PreviewStrip.h"

#ifndef PLUMVALE_FONT_DIR
// Stands in when the build defines no font folder. It is a relative path, so the fonts are then
// looked up from the working directory.
#define PLUMVALE_FONT_DIR "assets/fonts"
#endif

namespace {

// Returns the exit code as well as printing, so that main can leave with "return Usage(...)". Code
// 2 marks a wrong command line; failures while reading, drawing or writing end with 1. A null
// problem prints the usage text alone.
int Usage(const char* problem) {
  if (problem != nullptr) std::cerr << "plumvale-skeleton-preview: " << problem << "\n";
  std::cerr
      << "usage: plumvale-skeleton-preview SKELETON.json --animation NAME [--skin NAME] [--frames N]\n"
         "       [--size PIXELS] [--loop] [--images DIR] [--no-bones] [--out FILE.png]\n"
         "       plumvale-skeleton-preview SKELETON.json --contact-sheet --atlas MANIFEST... [--skins A,B,...]\n"
         "       [--animation NAME]... [--frames N] [--size PIXELS] [--out FILE.png]\n"
         "       plumvale-skeleton-preview SKELETON.json --looks N --look-rules FILE --atlas MANIFEST... [--seed S]\n"
         "       [--columns N] [--size PIXELS] [--animation NAME]... [--out FILE.png]\n";
  return 2;
}

// Cuts at commas and drops empty items, so "Body/Body,,Eye/Eye1," gives two names. After a
// trailing comma start equals text.size(), which find and substr both accept, and the last item is
// then empty and skipped. Spaces are kept as part of a name.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!item.empty()) out.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// The canvas holds four bytes per pixel in rows without padding, so the stride is width * 4: 1280
// pixels make 5120 bytes. stb returns 0 when it fails.
bool WritePng(const std::string& out, const preview::Canvas& canvas) {
  if (stbi_write_png(out.c_str(), canvas.width, canvas.height, 4, canvas.rgba.data(), canvas.width * 4) != 0)
    return true;
  std::cerr << "plumvale-skeleton-preview: cannot write '" << out << "'\n";
  return false;
}

// Accepts a whole decimal number within low and high, both included. "12px" fails because end
// stops at the "p", and an empty text because end never moves. A number too large for long comes
// back as its limit, which the range test then refuses. On failure out keeps its old value.
bool ReadInt(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

// Runs in three stages: the command line is parsed and checked before any file is read, then the
// skeleton is loaded, then one of two modes draws. Sheet mode makes a grid of looks, a contact
// sheet or both, and returns from within its own block; otherwise a single animation is drawn as a
// strip.
int main(int argc, char** argv) {
  std::string file;
  std::string out = "preview.png";
  preview::StripOptions options;
  bool contactSheet = false;
  bool sizeGiven = false;
  bool framesGiven = false;
  int looks = 0;
  int columns = 8;
  int seed = 1;
  std::string lookRules;
  std::vector<std::string> atlases;
  std::vector<std::string> animations;
  std::vector<std::string> skins;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but stands last matches none of its branches and ends up in the
    // final else as an unexpected argument. This also keeps argv[++i] within the array.
    const bool hasValue = i + 1 < argc;
    if (arg == "--animation" && hasValue) {
      options.animation = argv[++i];
      // Repeated --animation options add up for grids and sheets, while a strip plays the last one
      // named.
      animations.push_back(options.animation);
    } else if (arg == "--contact-sheet") {
      contactSheet = true;
    } else if (arg == "--atlas" && hasValue) {
      atlases.emplace_back(argv[++i]);
    } else if (arg == "--skins" && hasValue) {
      skins = SplitList(argv[++i]);
    } else if (arg == "--looks" && hasValue) {
      if (!ReadInt(argv[++i], 1, 256, looks)) return Usage("--looks takes 1 to 256");
    } else if (arg == "--look-rules" && hasValue) {
      lookRules = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      if (!ReadInt(argv[++i], 0, 1 << 30, seed)) return Usage("--seed takes a number");
    } else if (arg == "--columns" && hasValue) {
      if (!ReadInt(argv[++i], 1, 64, columns)) return Usage("--columns takes 1 to 64");
    } else if (arg == "--skin" && hasValue) {
      options.skin = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      if (!ReadInt(argv[++i], 1, 64, options.frames)) return Usage("--frames takes 1 to 64");
      framesGiven = true;
    } else if (arg == "--size" && hasValue) {
      if (!ReadInt(argv[++i], 32, 2048, options.size)) return Usage("--size takes 32 to 2048");
      sizeGiven = true;
    } else if (arg == "--images" && hasValue) {
      options.images = argv[++i];
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--loop") {
      options.loop = true;
    } else if (arg == "--no-bones") {
      options.bones = false;
    } else if (!arg.starts_with("--") && file.empty()) {
      // Only the first plain argument is the skeleton; a second one is refused below.
      file = arg;
    } else {
      return Usage(("unexpected argument '" + std::string(arg) + "'").c_str());
    }
  }
  const bool sheetMode = contactSheet || looks > 0;
  if (file.empty() || (!sheetMode && options.animation.empty()))
    return Usage("a skeleton file and --animation are needed");
  if (sheetMode && atlases.empty()) return Usage("--contact-sheet and --looks draw from atlases: give --atlas");
  if (looks > 0 && lookRules.empty()) return Usage("--looks needs --look-rules");
  // Keeps skins and drawn from both being filled, which the choice of the sheet's look further
  // down relies on.
  if (looks > 0 && !skins.empty()) return Usage("--skins and --looks do not go together");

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
  if (sheetMode) {
    preview::AtlasSprites sprites;
    for (const std::string& a : atlases) {
      if (engine::Status s = sprites.Add(a); !s) {
        std::cerr << "plumvale-skeleton-preview: " << s.error() << "\n";
        return 1;
      }
    }
    atlas::TextRasteriser labels;
    for (const char* font : {"/Comfortaa-Bold.ttf", "/DejaVuSans.ttf"})
      (void)labels.AddFont(std::string(PLUMVALE_FONT_DIR) + font);
    // This takes the skeleton out of data. The strip code at the end of main also moves from data,
    // so every path through this block has to return before reaching it.
    std::shared_ptr<const engine::SkeletonData> skeleton = std::move(*data);
    std::vector<preview::Look> drawn;
    if (looks > 0) {
      auto rules = preview::ReadLookRules(lookRules);
      if (!rules) {
        std::cerr << "plumvale-skeleton-preview: " << rules.error() << "\n";
        return 1;
      }
      // One generator runs through all the looks, so each look depends on the draws before it.
      // Making a new one inside the loop would start every look from the same state.
      std::mt19937 random(static_cast<std::uint32_t>(seed));
      for (int i = 0; i < looks; ++i) drawn.push_back(preview::RandomLook(*skeleton, *rules, sprites, random));
      auto grid = preview::RenderLookGrid(skeleton, sprites, drawn, animations, columns, sizeGiven ? options.size : 200,
                                          labels);
      if (!grid) {
        std::cerr << "plumvale-skeleton-preview: " << grid.error() << "\n";
        return 1;
      }
      // With both pictures wanted, the sheet keeps the name given by --out and the grid gets its
      // own, or the sheet would overwrite it. The last four characters are taken to be the
      // extension: "preview.png" gives "preview-looks.png".
      const std::string gridOut = contactSheet ? out.substr(0, out.size() - 4) + "-looks.png" : out;
      if (!WritePng(gridOut, *grid)) return 1;
      std::cout << "wrote " << looks << " looks to " << gridOut << "\n";
      if (!contactSheet) return 0;
    }
    preview::Look look;
    if (!skins.empty()) {
      look.skins = skins;
      // Rules are optional here. Without them the named skins are worn with no slot colours set.
      if (!lookRules.empty()) {
        auto rules = preview::ReadLookRules(lookRules);
        if (!rules) {
          std::cerr << "plumvale-skeleton-preview: " << rules.error() << "\n";
          return 1;
        }
        preview::ColourLook(*skeleton, *rules, look);
      }
    } else if (!drawn.empty()) {
      look = drawn.front();
    }
    // Names are checked before drawing so that a mistyped skin stops the run with its name.
    for (const std::string& s : look.skins) {
      if (!skeleton->FindSkin(s)) {
        std::cerr << "plumvale-skeleton-preview: no skin '" << s << "'\n";
        return 1;
      }
    }
    preview::SheetOptions sheet;
    // StripOptions has its own defaults of 8 frames and 256 pixels, so the given flags decide
    // whether the user's number or the sheet's default applies.
    sheet.frames = framesGiven ? options.frames : 6;
    sheet.cell = sizeGiven ? options.size : 160;
    // When looks were drawn, the named animations posed the grid, and the empty list makes the
    // sheet show every animation.
    sheet.animations = looks > 0 ? std::vector<std::string>{} : animations;
    sheet.bones = false;
    auto canvas = preview::RenderAnimationSheet(skeleton, sprites, look, labels, sheet);
    if (!canvas) {
      std::cerr << "plumvale-skeleton-preview: " << canvas.error() << "\n";
      return 1;
    }
    if (!WritePng(out, *canvas)) return 1;
    // The row count is worked out from the picture, which relies on rows being one cell high: 800
    // pixels at 160 per cell are 5 animations.
    std::cout << "wrote " << canvas->height / sheet.cell << " animations to " << out << "\n";
    return 0;
  }

  auto strip = preview::RenderStrip(std::move(*data), options);
  if (!strip) {
    std::cerr << "plumvale-skeleton-preview: " << strip.error() << "\n";
    return 1;
  }
  if (stbi_write_png(out.c_str(), strip->width, strip->height, 4, strip->rgba.data(), strip->width * 4) == 0) {
    std::cerr << "plumvale-skeleton-preview: cannot write '" << out << "'\n";
    return 1;
  }
  // Frames are counted from the width in the same way: 2048 pixels at a size of 256 are 8.
  std::cout << "wrote " << strip->width / options.size << " frames of '" << options.animation << "' to " << out << "\n";
  return 0;
}
