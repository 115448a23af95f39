/*
 * Draws the sprites of several manifests onto one PNG, one headed grid per manifest. Each manifest
 * is read before drawing starts, because the sheet's height depends on the sprite counts. Drawing
 * then moves a running top downwards by the same amounts that the height was summed from, so the
 * two calculations must change together. Page images are loaded per manifest, converted to cairo's
 * pixel format and released before the next one.
 */
#include "tools/atlas/ContactSheet.h"

#include <cairo.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "tools/atlas/AtlasManifest.h"

namespace atlas {
namespace {

// Strip heights in pixels: kLabel is added below each cell for the sprite's name, and kHeading
// stands above each grid.
constexpr int kLabel = 28;
constexpr int kHeading = 44;
constexpr float kLabelPx = 15.0f;
constexpr float kHeadingPx = 24.0f;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A page as a premultiplied cairo surface.
engine::Result<SurfacePtr> LoadPage(const std::filesystem::path& file) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 makes stb return four channels whatever the file holds, so the loop can step by 4
  // bytes.
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (pixels == nullptr) return engine::Error{"ATLAS: " + file.generic_string() + ": cannot read the page"};
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
      const std::uint32_t a = p[3];
      // Scales a colour by alpha and rounds: c = 200 with a = 128 gives (25600 + 127) / 255 = 100.
      // Cairo expects colours already multiplied by alpha.
      const auto pm = [a](std::uint32_t c) { return (c * a + 127u) / 255u; };
      const std::uint32_t word = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
      // The pixel is built as one native-endian word and copied whole, so the code needs no case
      // for byte order.
      std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 4, &word, 4);
    }
  }
  stbi_image_free(pixels);
  // Cairo has to be told that the pixels were changed without its drawing calls.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

void DrawText(cairo_t* cr, const TextRasteriser& text, const std::string& s, float px, double cx, double top, double maxWidth,
              bool centred) {
  // Long names shrink to fit their cell rather than run into the next one.
  float size = px;
  while (size > 8.0f && text.Measure(s, size) > maxWidth) size -= 1.0f;
  TextMask mask = text.Render(s, size);
  if (mask.width <= 0 || mask.height <= 0) return;
  // Cairo sets its own row length, which can exceed the mask's: a 13 px wide A8 row takes 16
  // bytes. That is why the rows are copied one at a time.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, mask.width);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(stride) * static_cast<std::size_t>(mask.height), 0);
  for (int y = 0; y < mask.height; ++y) {
    std::memcpy(buffer.data() + static_cast<std::ptrdiff_t>(y) * stride,
                mask.alpha.data() + static_cast<std::ptrdiff_t>(y) * mask.width, static_cast<std::size_t>(mask.width));
  }
  // The surface uses buffer in place without owning it. As it is declared later it is destroyed
  // first, and that order must stay.
  SurfacePtr a8(cairo_image_surface_create_for_data(buffer.data(), CAIRO_FORMAT_A8, mask.width, mask.height, stride));
  // cx is the middle of the text when centred and its left edge otherwise.
  const double x = centred ? std::round(cx - mask.width / 2.0) : cx;
  // The mask supplies only coverage; the colour is the context's current source, which callers set
  // before DrawText.
  cairo_mask_surface(cr, a8.get(), x, top);
}

}  // namespace

engine::Status WriteContactSheet(const std::filesystem::path& out, const std::vector<std::filesystem::path>& manifestFiles,
                                 const TextRasteriser& text, const ContactSheetOptions& options) {
  std::vector<AtlasManifest> manifests;
  for (const auto& file : manifestFiles) {
    auto m = ReadManifest(file);
    if (!m) return engine::Error{m.error()};
    manifests.push_back(std::move(*m));
  }
  if (manifests.empty()) return engine::Error{"ATLAS: a contact sheet needs at least one manifest"};

  const int columns = std::max(1, options.columns);
  const int cellH = options.cell + kLabel;
  int height = 16;
  for (const auto& m : manifests) {
    // Division rounded up: 9 sprites in 8 columns give 16 / 8 = 2 rows. With the default 200 px
    // cell that manifest takes 44 + 2 * 228 + 16 = 516 px.
    const int rows = (static_cast<int>(m.sprites.size()) + columns - 1) / columns;
    height += kHeading + rows * cellH + 16;
  }
  const int width = columns * options.cell + 32;
  SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(sheet.get()) != CAIRO_STATUS_SUCCESS) return engine::Error{"ATLAS: the contact sheet is too big"};
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.96, 0.94, 0.90);
  cairo_paint(cr);

  int top = 16;
  engine::Status status;
  // A failure inside the loop is kept in status and not returned at once, so control still reaches
  // cairo_destroy.
  for (std::size_t mi = 0; mi < manifests.size() && status; ++mi) {
    const AtlasManifest& m = manifests[mi];
    std::vector<SurfacePtr> pages;
    for (const auto& page : m.pages) {
      // Page names are relative to the manifest's own folder. manifestFiles[mi] belongs to
      // manifests[mi] because a manifest that fails to load ends the function earlier.
      auto surface = LoadPage(manifestFiles[mi].parent_path() / page);
      if (!surface) {
        status = engine::Error{surface.error()};
        break;
      }
      pages.push_back(std::move(*surface));
    }
    if (!status) break;

    cairo_set_source_rgb(cr, 0.23, 0.16, 0.20);
    const std::string heading = m.name + "  (" + std::to_string(m.sprites.size()) + " sprites, " + std::to_string(m.pages.size()) +
                                (m.pages.size() == 1 ? " page, " : " pages, ") + std::to_string(static_cast<int>(m.pixelsPerUnit)) + " px per unit)";
    DrawText(cr, text, heading, kHeadingPx, 16, top + 8, width - 32, false);
    top += kHeading;

    int i = 0;
    for (const auto& [name, s] : m.sprites) {
      // With 8 columns, sprite 9 lands in column 1 of row 1, counting both from 0.
      const double cx = 16 + (i % columns) * options.cell;
      const double cy = top + (i / columns) * cellH;
      ++i;
      // A checked cell shows where a sprite is transparent and where its edges are soft.
      const int check = 10;
      for (int yy = 0; yy < options.cell - 8; yy += check) {
        for (int xx = 0; xx < options.cell - 8; xx += check) {
          const bool dark = ((xx / check) + (yy / check)) % 2 == 0;
          cairo_set_source_rgb(cr, dark ? 0.88 : 0.93, dark ? 0.86 : 0.91, dark ? 0.83 : 0.88);
          // The last square is trimmed to the cell: a 200 px cell has a 192 px checkered area, so
          // the square at 190 is 2 px wide.
          cairo_rectangle(cr, cx + 4 + xx, cy + 4 + yy, std::min(check, options.cell - 8 - xx), std::min(check, options.cell - 8 - yy));
          cairo_fill(cr);
        }
      }
      const double box = options.cell - 16;
      // The 1.0 stops small sprites from being enlarged. A 368 x 184 sprite in a box of 184 gets a
      // fit of 0.5 and is drawn at 184 x 92.
      const double fit = std::min({1.0, box / s.w, box / s.h});
      const double dw = s.w * fit;
      const double dh = s.h * fit;
      const double dx = cx + (options.cell - dw) / 2.0;
      const double dy = cy + 8 + (box - dh);  // sprites stand on the bottom of their cell, as on a floor
      cairo_save(cr);
      // The clip is set before the scaling, in sheet pixels. Without it the paint below would also
      // show the sprite's neighbours on the page.
      cairo_rectangle(cr, dx, dy, dw, dh);
      cairo_clip(cr);
      cairo_translate(cr, dx, dy);
      cairo_scale(cr, fit, fit);
      // Shifting the page by -x, -y puts the sprite's top-left at the translated origin. The
      // offset is in page pixels because the scale is already in force.
      cairo_set_source_surface(cr, pages[static_cast<std::size_t>(s.page)].get(), -s.x, -s.y);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      if (options.showPivots) {
        const double px = dx + s.pivot.x * dw;
        // Pivots count upwards from the bottom but cairo counts down from the top, so y is
        // flipped: 0 falls on the sprite's lower edge.
        const double py = dy + (1.0 - s.pivot.y) * dh;
        cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, px - 5, py);
        cairo_line_to(cr, px + 5, py);
        cairo_move_to(cr, px, py - 5);
        cairo_line_to(cr, px, py + 5);
        cairo_stroke(cr);
      }
      // The checks and the pivot cross changed the source colour, so it is set again for the name.
      cairo_set_source_rgb(cr, 0.23, 0.16, 0.20);
      DrawText(cr, text, name, kLabelPx, cx + options.cell / 2.0, cy + options.cell - 2, options.cell - 8, true);
    }
    top += ((static_cast<int>(m.sprites.size()) + columns - 1) / columns) * cellH + 16;
  }
  cairo_destroy(cr);
  if (!status) return status;
  cairo_surface_flush(sheet.get());
  if (cairo_surface_write_to_png(sheet.get(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
    return engine::Error{"ATLAS: " + out.generic_string() + ": cannot be written"};
  }
  return {};
}

}  // namespace atlas
