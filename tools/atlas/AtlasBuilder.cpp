/*
 * Turns SVG art into PNG atlas pages with one JSON manifest per scale. BuildAtlas finds and loads
 * the sprites and gathers every load error and name clash, then hands a clean list to
 * BuildAtlasFromSprites. That function rasterises, packs and writes one scale at a time: pages
 * first, then the removal of leftover pages, then the manifest that names the pages. Problems
 * travel in the report's error list, and Ok() is the gate between the stages.
 */
#include "tools/atlas/AtlasBuilder.h"

#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>

#include "tools/atlas/AtlasManifest.h"
#include "tools/atlas/SvgSprite.h"

namespace atlas {
namespace {

// The views may point into temporaries such as generic_string(), which live until the end of the
// calling expression, so the text is copied into `out` before they go.
std::string Text(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

// Pages of an earlier, bigger run of the same atlas would otherwise linger beside the new ones.
void RemoveStalePages(const std::filesystem::path& folder, const std::string& name, int scale, int firstStale) {
  // Stops at the first number that has no file. If five pages were there and three are new, it
  // removes pages 3 and 4 and ends at 5.
  for (int page = firstStale;; ++page) {
    std::error_code ec;
    if (!std::filesystem::remove(folder / PageFileName(name, scale, page), ec)) break;
  }
}

}  // namespace

std::vector<std::filesystem::path> FindSvgFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error-code forms keep an unreadable folder from throwing here; a folder that cannot be
  // opened gives an empty list.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".svg") files.push_back(it->path());
  }
  // Directory order is unspecified. Sorting also settles which of two files with the same sprite
  // name keeps it in BuildAtlas: the first path.
  std::sort(files.begin(), files.end());
  return files;
}

BuildReport BuildAtlas(const BuildOptions& options) {
  BuildReport report;
  std::error_code ec;
  if (!std::filesystem::is_directory(options.input, ec)) {
    report.errors.push_back(Text({"ATLAS: ", options.input.generic_string(), ": not a folder"}));
    return report;
  }
  const auto files = FindSvgFiles(options.input);
  if (files.empty()) {
    report.errors.push_back(Text({"ATLAS: ", options.input.generic_string(), ": has no SVG files"}));
    return report;
  }

  std::vector<SvgSprite> sprites;
  std::map<std::string, std::filesystem::path> byName;
  // Bad files are skipped, not returned on, so one run reports them all.
  for (const auto& file : files) {
    auto sprite = LoadSvgSprite(file);
    if (!sprite) {
      report.errors.push_back(sprite.error());
      continue;
    }
    // emplace leaves an existing entry alone, so on a clash `it` still holds the first file. With
    // a/Cup.svg and b/Cup.svg, the error names b and points to a.
    auto [it, added] = byName.emplace(sprite->name, file);
    if (!added) {
      report.errors.push_back(Text({"ATLAS: ", file.generic_string(), ": sprite name '", sprite->name, "' is already used by ",
                                    it->second.generic_string(), " in atlas '", options.name, "'"}));
      continue;
    }
    sprites.push_back(std::move(*sprite));
  }
  if (!report.Ok()) return report;
  return BuildAtlasFromSprites(options, sprites);
}

BuildReport BuildAtlasFromSprites(const BuildOptions& options, const std::vector<SvgSprite>& sprites) {
  BuildReport report;
  std::error_code ec;
  std::filesystem::create_directories(options.output, ec);
  if (ec) {
    report.errors.push_back(Text({"ATLAS: ", options.output.generic_string(), ": cannot be created: ", ec.message()}));
    return report;
  }

  for (int scale : options.scales) {
    const double ppu = options.pixelsPerUnit * scale;
    std::vector<Image> images;
    images.reserve(sprites.size());
    for (const auto& sprite : sprites) {
      auto image = RasteriseSvg(sprite, ppu);
      if (!image) {
        report.errors.push_back(image.error());
        // The empty image keeps images[i] in step with sprites[i] while the remaining sprites are
        // tried; the check after the loop returns before it could be packed.
        images.emplace_back();
        continue;
      }
      images.push_back(std::move(*image));
    }
    if (!report.Ok()) return report;

    std::vector<const Image*> inputs;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      // Pointers are taken once `images` is full, because growing the vector could move its
      // elements.
      inputs.push_back(&images[i]);
      names.push_back(sprites[i].file.generic_string());
    }
    // A copy, so each scale multiplies the 1x values afresh: extrude 2 becomes 4 at scale 2.
    // maxPageSize is not scaled, so a larger scale may need more pages.
    PackOptions pack = options.pack;
    pack.extrude *= scale;
    pack.spacing *= scale;
    auto packed = PackSprites(inputs, names, pack);
    if (!packed) {
      report.errors.push_back(packed.error());
      return report;
    }

    AtlasManifest manifest;
    manifest.name = options.name;
    manifest.scale = scale;
    manifest.pixelsPerUnit = ppu;
    for (std::size_t p = 0; p < packed->pages.size(); ++p) {
      const Image& page = packed->pages[p];
      const std::string file = PageFileName(options.name, scale, static_cast<int>(p));
      const std::filesystem::path path = options.output / file;
      if (stbi_write_png(path.c_str(), page.width, page.height, 4, page.rgba.data(), page.width * 4) == 0) {
        report.errors.push_back(Text({"ATLAS: ", path.generic_string(), ": cannot be written"}));
        return report;
      }
      manifest.pages.push_back(file);
      report.written.push_back(path);
    }
    // Page numbers start at 0, so the new page count is the first stale number.
    RemoveStalePages(options.output, options.name, scale, static_cast<int>(packed->pages.size()));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      // Placements come back in input order, which is what lets index i join a placement to its
      // sprite's name and pivot.
      const Placement& p = packed->placements[i];
      manifest.sprites[sprites[i].name] = ManifestSprite{p.page, p.x, p.y, p.w, p.h, sprites[i].pivot};
    }
    const std::filesystem::path manifestPath = options.output / ManifestFileName(options.name, scale);
    std::ofstream out(manifestPath, std::ios::binary | std::ios::trunc);
    out << ManifestToJson(manifest);
    if (!out) {
      report.errors.push_back(Text({"ATLAS: ", manifestPath.generic_string(), ": cannot be written"}));
      return report;
    }
    report.written.push_back(manifestPath);
  }
  // Reached once every scale is done; an early return leaves the count at 0.
  report.spriteCount = static_cast<int>(sprites.size());
  return report;
}

}  // namespace atlas
