// plumvale-atlas: rasterises the SVG art of one atlas into pages and a manifest, or draws a
// contact sheet of built atlases.
//
//   plumvale-atlas --name objects --input assets/art/objects --output build/assets/atlases
//                  [--scales 1,2] [--pixels-per-unit 72] [--page-size 2048] [--extrude 2] [--spacing 2]
//   plumvale-atlas --contact-sheet sheet.png [--font FILE]... [--columns 8] [--cell 200] MANIFEST.json...

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/atlas/AtlasBuilder.h"
#include "tools/atlas/ContactSheet.h"

#ifndef PLUMVALE_FONT_DIR
// A fallback for builds that do not define the folder. It is a relative path, so the default fonts
// are then found only when the tool runs from the directory that contains it.
#define PLUMVALE_FONT_DIR "assets/fonts"
#endif

namespace {

// Returns 2 for a badly formed command line, so callers can tell it from the 1 that main returns
// when the work itself fails. The help options come here with an empty problem: they print the
// usage alone, also to stderr and also with 2.
int Usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "plumvale-atlas: " << problem << "\n";
  std::cerr << "usage: plumvale-atlas --name NAME --input DIR --output DIR [--scales 1,2] [--pixels-per-unit 72]\n"
               "                      [--page-size 2048] [--extrude 2] [--spacing 2]\n"
               "       plumvale-atlas --contact-sheet OUT.png [--font FILE]... [--columns N] [--cell PX] MANIFEST...\n";
  return 2;
}

// Accepts a string only if the number reaches its very end: "12" passes, while "12px", "12 " and
// "" fail, as does a value too large for an int. Leading blanks are skipped, so the list "1, 2"
// works for scales. On failure out may already have been overwritten, so callers must test the
// result before using it.
bool ParseInt(const std::string& s, int& out) {
  std::istringstream in(s);
  in >> out;
  return in && in.eof();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  atlas::BuildOptions build;
  std::string contactSheet;
  std::vector<std::string> fonts;
  std::vector<std::filesystem::path> manifests;
  atlas::ContactSheetOptions sheet;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves the loop index past it. At the end
    // of the list it returns false and leaves the index alone. The next argument is taken even if
    // it starts with a dash, so "--extrude -1" reaches the range check instead of being read as an
    // unknown option.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    int n = 0;
    if (a == "--help" || a == "-h") return Usage("");
    if (a == "--name") {
      if (!value(build.name)) return Usage("--name needs a value");
    } else if (a == "--input") {
      if (!value(v)) return Usage("--input needs a folder");
      build.input = v;
    } else if (a == "--output") {
      if (!value(v)) return Usage("--output needs a folder");
      build.output = v;
    } else if (a == "--scales") {
      if (!value(v)) return Usage("--scales needs a list such as 1,2");
      // A given list replaces the default scales, and a repeated option replaces the earlier list.
      build.scales.clear();
      std::istringstream list(v);
      std::string item;
      while (std::getline(list, item, ',')) {
        // An empty item between commas fails to parse, so "1,,2" is refused. An empty list yields
        // no items at all and is caught by the check after the loop.
        if (!ParseInt(item, n) || n < 1 || n > 4) return Usage("--scales takes integers from 1 to 4");
        build.scales.push_back(n);
      }
      if (build.scales.empty()) return Usage("--scales needs at least one scale");
    } else if (a == "--pixels-per-unit") {
      if (!value(v) || !ParseInt(v, n) || n < 1) return Usage("--pixels-per-unit needs a positive integer");
      build.pixelsPerUnit = n;
    } else if (a == "--page-size") {
      // The order of the tests matters: n is compared with the limits only after the parse has
      // succeeded.
      if (!value(v) || !ParseInt(v, n) || n < 16 || n > 8192) return Usage("--page-size takes 16 to 8192");
      build.pack.maxPageSize = n;
    } else if (a == "--extrude") {
      if (!value(v) || !ParseInt(v, n) || n < 0 || n > 16) return Usage("--extrude takes 0 to 16");
      build.pack.extrude = n;
    } else if (a == "--spacing") {
      if (!value(v) || !ParseInt(v, n) || n < 0 || n > 16) return Usage("--spacing takes 0 to 16");
      build.pack.spacing = n;
    } else if (a == "--contact-sheet") {
      if (!value(contactSheet)) return Usage("--contact-sheet needs an output file");
    } else if (a == "--font") {
      if (!value(v)) return Usage("--font needs a file");
      fonts.push_back(v);
    } else if (a == "--cell") {
      if (!value(v) || !ParseInt(v, n) || n < 64 || n > 2048) return Usage("--cell takes 64 to 2048 (pixels)");
      sheet.cell = n;
    } else if (a == "--columns") {
      if (!value(v) || !ParseInt(v, n) || n < 1 || n > 64) return Usage("--columns takes 1 to 64");
      sheet.columns = n;
    } else if (!a.empty() && a[0] == '-') {
      // This must stay after the known options, since it claims whatever else starts with a dash.
      // Remaining arguments are gathered as manifests, and whether they are allowed is decided
      // once the mode is known.
      return Usage("unknown option " + a);
    } else {
      manifests.emplace_back(a);
    }
  }

  // An output file for the sheet selects this mode, wherever the option stood on the command line.
  // Atlas options given alongside it are parsed and checked but then have no effect.
  if (!contactSheet.empty()) {
    if (manifests.empty()) return Usage("--contact-sheet needs at least one manifest");
    // Fonts from the command line replace this pair rather than extend it. The order counts: the
    // second font draws only the characters that the first one lacks.
    if (fonts.empty()) {
      fonts.push_back(std::string(PLUMVALE_FONT_DIR) + "/Comfortaa-Bold.ttf");
      fonts.push_back(std::string(PLUMVALE_FONT_DIR) + "/DejaVuSans.ttf");
    }
    atlas::TextRasteriser text;
    for (const auto& f : fonts) {
      // The first font that fails to load ends the run before any sheet is written.
      if (engine::Status s = text.AddFont(f); !s) {
        std::cerr << s.error() << "\n";
        return 1;
      }
    }
    if (engine::Status s = atlas::WriteContactSheet(contactSheet, manifests, text, sheet); !s) {
      std::cerr << s.error() << "\n";
      return 1;
    }
    std::cout << "plumvale-atlas: wrote " << contactSheet << "\n";
    return 0;
  }

  // Loose arguments have a meaning only for a contact sheet, so a build refuses them and names the
  // first one.
  if (!manifests.empty()) return Usage("unexpected argument " + manifests.front().string());
  if (build.name.empty() || build.input.empty() || build.output.empty()) return Usage("--name, --input and --output are needed");
  const atlas::BuildReport report = atlas::BuildAtlas(build);
  // Printed before the outcome is tested, so every collected problem is shown rather than just the
  // first.
  for (const auto& e : report.errors) std::cerr << e << "\n";
  if (!report.Ok()) {
    std::cerr << "plumvale-atlas: atlas '" << build.name << "' not built (" << report.errors.size() << " problems)\n";
    return 1;
  }
  std::cout << "plumvale-atlas: " << build.name << ": " << report.spriteCount << " sprites, " << report.written.size()
            << " files\n";
  return 0;
}
