/*
 * Reads an SVG's size, world scale and pivot, and renders it to a straight-alpha image at a
 * requested density. Loading and rendering are separate steps that each read and parse the file:
 * the first keeps the construction marks because it may measure one, the second hides them. The
 * loaded description holds sizes in the drawing's own units, so one sprite can be rendered at
 * several densities. librsvg does the parsing and drawing, while the custom root attributes are
 * found by a small text scan.
 */
#include "tools/atlas/SvgSprite.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace atlas {
namespace {

// Construction marks: the pivot circle and anything an artist tags as a guide.
constexpr const char* kHideGuides = "#pivot, .guide { display: none !important; }";

struct GObjectDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, GObjectDeleter>;

std::string Where(const std::filesystem::path& file) { return "ATLAS: " + file.generic_string() + ": "; }

engine::Error FileError(const std::filesystem::path& file, const std::string& problem) {
  std::string message = Where(file);
  message += problem;
  return engine::Error{message};
}

// Takes ownership: the error is freed here and must not be used afterwards. A null error gives
// "unknown error".
std::string TakeGError(GError* error) {
  std::string text = error != nullptr && error->message != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  // librsvg's messages may span lines; a log line must not.
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

engine::Result<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileError(file, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

engine::Result<HandlePtr> OpenHandle(const std::filesystem::path& file, const std::string& text, bool hideGuides) {
  GError* error = nullptr;
  // From memory with the file as base, so relative references still resolve.
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
  GFile* base = g_file_new_for_path(file.c_str());
  HandlePtr handle(rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
  g_object_unref(base);
  g_object_unref(stream);
  if (!handle) return FileError(file, "not a readable SVG: " + TakeGError(error));
  // LoadSvgSprite passes false because it may need the geometry of #pivot; RasteriseSvg passes
  // true so that guides do not end up in the pixels.
  if (hideGuides &&
      !rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(kHideGuides), std::strlen(kHideGuides), &error)) {
    return FileError(file, "cannot hide its guides: " + TakeGError(error));
  }
  return handle;
}

// Needs exactly count finite numbers. For two, "0.5, 0" passes, while "0.5" and "0.5 0 1" fail. On
// failure out may already hold the first values.
bool ParseNumbers(const std::string& text, double* out, int count) {
  std::istringstream in(text);
  for (int i = 0; i < count; ++i) {
    if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
    // Allow "0.5, 0" as well as "0.5 0".
    if (in.peek() == ',') in.get();
  }
  std::string rest;
  in >> rest;
  return rest.empty();
}

}  // namespace

// Returns the raw text between the quotes, with entities left undecoded. An absent attribute, an
// empty value and malformed markup all give an empty string, which LoadSvgSprite treats as not
// set.
std::string RootAttribute(const std::string& svgText, const std::string& attribute) {
  // The root is the first element whose tag is "svg" (after the prolog, comments and doctype).
  std::size_t pos = 0;
  while (true) {
    pos = svgText.find('<', pos);
    if (pos == std::string::npos) return {};
    // Comments are tested before the "<!" case, which would match them too. They have to be
    // skipped as a whole, since a comment may contain a tag that looks like the root.
    if (svgText.compare(pos, 4, "<!--") == 0) {
      pos = svgText.find("-->", pos);
      if (pos == std::string::npos) return {};
      continue;
    }
    if (svgText.compare(pos, 2, "<?") == 0 || svgText.compare(pos, 2, "<!") == 0) {
      // Stepping over this '<' lets the next find move on to the following one; otherwise the loop
      // would stay here.
      ++pos;
      continue;
    }
    break;
  }
  std::size_t p = pos + 1;
  while (p < svgText.size() && !std::isspace(static_cast<unsigned char>(svgText[p])) && svgText[p] != '>' && svgText[p] != '/') ++p;
  const std::string tag = svgText.substr(pos + 1, p - pos - 1);
  // Accepts a prefixed tag such as "x:svg" as well as the plain one. Any other first element means
  // there is no SVG root to read.
  if (tag != "svg" && (tag.size() < 4 || tag.compare(tag.size() - 4, 4, ":svg") != 0)) return {};
  // Attributes: name = "value" or name = 'value', until the tag closes.
  while (p < svgText.size()) {
    while (p < svgText.size() && std::isspace(static_cast<unsigned char>(svgText[p]))) ++p;
    if (p >= svgText.size() || svgText[p] == '>' || svgText[p] == '/') return {};
    const std::size_t nameStart = p;
    while (p < svgText.size() && svgText[p] != '=' && !std::isspace(static_cast<unsigned char>(svgText[p])) && svgText[p] != '>') ++p;
    const std::string name = svgText.substr(nameStart, p - nameStart);
    while (p < svgText.size() && std::isspace(static_cast<unsigned char>(svgText[p]))) ++p;
    // p already stands on the next attribute or on the closing mark, so the loop simply carries on
    // from there.
    if (p >= svgText.size() || svgText[p] != '=') continue;  // an attribute without a value
    ++p;
    while (p < svgText.size() && std::isspace(static_cast<unsigned char>(svgText[p]))) ++p;
    if (p >= svgText.size() || (svgText[p] != '"' && svgText[p] != '\'')) return {};
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    const char quote = svgText[p++];
    const std::size_t end = svgText.find(quote, p);
    if (end == std::string::npos) return {};
    if (name == attribute) return svgText.substr(p, end - p);
    p = end + 1;
  }
  return {};
}

int SvgSprite::PixelWidth(double pixelsPerUnit) const {
  // A drawing 100 units wide with 50 units per world at 72 px per unit is 100 / 50 * 72 = 144 px
  // wide. The minimum of 1 keeps a tiny drawing from becoming an empty image, which BlitExtruded
  // could not clamp into.
  return std::max(1, static_cast<int>(std::lround(userWidth / unitsPerWorld * pixelsPerUnit)));
}
int SvgSprite::PixelHeight(double pixelsPerUnit) const {
  return std::max(1, static_cast<int>(std::lround(userHeight / unitsPerWorld * pixelsPerUnit)));
}

engine::Result<SvgSprite> LoadSvgSprite(const std::filesystem::path& file) {
  auto text = ReadText(file);
  if (!text) return engine::Error{text.error()};
  auto handle = OpenHandle(file, *text, /*hideGuides=*/false);
  if (!handle) return engine::Error{handle.error()};

  SvgSprite sprite;
  sprite.name = file.stem().string();
  sprite.file = file;

  gboolean hasWidth = FALSE;
  gboolean hasHeight = FALSE;
  gboolean hasViewBox = FALSE;
  RsvgLength width{};
  RsvgLength height{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle->get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
  // A viewBox takes precedence over width and height, which are accepted only when both are in px.
  if (hasViewBox) {
    sprite.userWidth = viewBox.width;
    sprite.userHeight = viewBox.height;
  } else if (hasWidth && hasHeight && width.unit == RSVG_UNIT_PX && height.unit == RSVG_UNIT_PX) {
    sprite.userWidth = width.length;
    sprite.userHeight = height.length;
  } else {
    return FileError(file, "has no size (give the root a viewBox)");
  }
  // The negated comparisons also catch NaN, and the finite tests catch infinity. The pivot and
  // pixel sizes below depend on these values being usable.
  if (!(sprite.userWidth > 0.0) || !(sprite.userHeight > 0.0) || !std::isfinite(sprite.userWidth) ||
      !std::isfinite(sprite.userHeight)) {
    return FileError(file, "zero size");
  }

  if (const std::string units = RootAttribute(*text, "data-units-per-world"); !units.empty()) {
    double value = 0.0;
    if (!ParseNumbers(units, &value, 1) || value <= 0.0) {
      return FileError(file, "data-units-per-world must be a positive number, not '" + units + "'");
    }
    sprite.unitsPerWorld = value;
  }

  // The attribute takes precedence over a #pivot element. Its numbers are stored unchanged, so
  // they must already be fractions measured from the bottom-left.
  if (const std::string pivot = RootAttribute(*text, "data-pivot"); !pivot.empty()) {
    double xy[2] = {0.0, 0.0};
    if (!ParseNumbers(pivot, xy, 2)) return FileError(file, "data-pivot must be two numbers \"x y\", not '" + pivot + "'");
    sprite.pivot = {xy[0], xy[1]};
  } else if (rsvg_handle_has_sub(handle->get(), "#pivot")) {
    // A viewport of exactly the drawing's size makes the geometry come back in the same units as
    // userWidth and userHeight.
    const RsvgRectangle viewport{0.0, 0.0, sprite.userWidth, sprite.userHeight};
    RsvgRectangle ink{};
    RsvgRectangle logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle->get(), "#pivot", &viewport, &ink, &logical, &error)) {
      return FileError(file, "cannot place its pivot element: " + TakeGError(error));
    }
    // The logical rectangle leaves out stroke width, so the outline of the mark does not affect
    // its centre.
    const double cx = logical.x + logical.width * 0.5;
    const double cy = logical.y + logical.height * 0.5;
    // Turns the centre into fractions and flips y, as SVG counts downwards. In a 100 x 200 drawing
    // a centre at (50, 180) becomes (0.5, 0.1).
    sprite.pivot = {cx / sprite.userWidth, 1.0 - cy / sprite.userHeight};
  }
  return sprite;
}

engine::Result<Image> RasteriseSvg(const SvgSprite& sprite, double pixelsPerUnit) {
  auto text = ReadText(sprite.file);
  if (!text) return engine::Error{text.error()};
  auto handle = OpenHandle(sprite.file, *text, /*hideGuides=*/true);
  if (!handle) return engine::Error{handle.error()};

  const int w = sprite.PixelWidth(pixelsPerUnit);
  const int h = sprite.PixelHeight(pixelsPerUnit);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return FileError(sprite.file, "cannot make a " + std::to_string(w) + " x " + std::to_string(h) + " image");
  }
  cairo_t* cr = cairo_create(surface);
  const double scale = pixelsPerUnit / sprite.unitsPerWorld;
  // The exact (unrounded) size, so the drawing keeps its proportions; rounding loses < 1/2 px.
  const RsvgRectangle viewport{0.0, 0.0, sprite.userWidth * scale, sprite.userHeight * scale};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle->get(), cr, &viewport, &error);
  // The context is released here, ahead of the branch, so the failure path has only the surface
  // left to free.
  cairo_destroy(cr);
  if (!drawn) {
    cairo_surface_destroy(surface);
    return FileError(sprite.file, "cannot be drawn: " + TakeGError(error));
  }
  // Finishes pending drawing before the pixels are read directly.
  cairo_surface_flush(surface);

  // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel.
  Image image(w, h);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows may be longer than w * 4 bytes, so each row is located by the stride.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      std::uint32_t px = 0;
      std::memcpy(&px, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
      const std::uint32_t a = px >> 24;
      std::uint8_t* out = image.At(x, y);
      // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
      // division by zero.
      if (a == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      const auto unpremultiply = [a](std::uint32_t c) {
        // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. The
        // cap handles a colour above its alpha, such as 129 with 128, which would give 257 and
        // wrap in 8 bits.
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (c * 255u + a / 2u) / a));
      };
      out[0] = unpremultiply((px >> 16) & 0xffu);
      out[1] = unpremultiply((px >> 8) & 0xffu);
      out[2] = unpremultiply(px & 0xffu);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace atlas
