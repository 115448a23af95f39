#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Result.h"
#include "tools/atlas/TextRasteriser.h"

namespace atlas {

struct ContactSheetOptions {
  int columns = 8;
  int cell = 200;       // a cell is cell x (cell + label) px; sprites larger than it are scaled down
  bool showPivots = true;  // a small cross where each sprite's pivot is
};

// One PNG that shows every sprite of the given manifests on a grid, each with its name under it,
// atlas by atlas.
engine::Status WriteContactSheet(const std::filesystem::path& out, const std::vector<std::filesystem::path>& manifests,
                                 const TextRasteriser& text, const ContactSheetOptions& options = {});

}  // namespace atlas
