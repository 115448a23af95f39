#pragma once

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Result.h"
#include "tools/atlas/Image.h"

namespace atlas {

// SVG user units in one world unit unless the root says otherwise (data-units-per-world).
constexpr double kDefaultUnitsPerWorld = 100.0;
// Where a sprite is anchored when its SVG says nothing: bottom centre.
constexpr glm::dvec2 kDefaultPivot{0.5, 0.0};

// One art source: an SVG file whose file name (without ".svg") is the sprite's name.
//
// What the file may say, besides its drawing:
// - the size: the root's viewBox (or, without one, its width and height in px);
// - `data-units-per-world="N"` on the root: N user units make one world unit (default 100);
// - the pivot: `data-pivot="x y"` on the root (normalised, from the bottom-left), or an element
//   with id "pivot" (a small circle) whose centre is the pivot; the root attribute wins;
// - elements with id "pivot" or class "guide" are construction marks and are never drawn.
struct SvgSprite {
  std::string name;
  std::filesystem::path file;
  double userWidth = 0.0;   // the drawing's size in SVG user units
  double userHeight = 0.0;
  double unitsPerWorld = kDefaultUnitsPerWorld;
  glm::dvec2 pivot = kDefaultPivot;  // normalised, from the bottom-left

  // Size in pixels at a density of `pixelsPerUnit` pixels per world unit (at least 1 x 1).
  int PixelWidth(double pixelsPerUnit) const;
  int PixelHeight(double pixelsPerUnit) const;
};

// Reads size, units and pivot. Errors name the file: "ATLAS: art/objects/Cup.svg: zero size".
engine::Result<SvgSprite> LoadSvgSprite(const std::filesystem::path& file);

// Draws the sprite at a density (pixels per world unit) into a straight-alpha RGBA image.
engine::Result<Image> RasteriseSvg(const SvgSprite& sprite, double pixelsPerUnit);

// The value of an attribute of the SVG root element, read from the file's text ("" when absent).
// Exposed for tests: it is the only XML the tool reads itself.
std::string RootAttribute(const std::string& svgText, const std::string& attribute);

}  // namespace atlas
