#pragma once

namespace engine {
class Camera;
}  // namespace engine

// The one rule every scene's camera keeps: the view stays between two authored world x edges of
// the picture. The rooms' touch controller and the map's finger pan both measure and clamp with
// it, so a room and the map stop at their edges the same way.
struct CameraBounds {
  float borderThresholdLR = 0.0f;  // from the camera's x to where edge scrolling starts
  float minXMoveCam = 0.0f;        // the camera's x stays within these
  float maxXMoveCam = 0.0f;

  // From half the view's width and the picture's edges: the edge band is one world unit wide.
  static CameraBounds FromHalfWidth(float halfWidth, float minPosX, float maxPosX);
  // Measures the camera's view as it stands now and writes the two "TopLeftWorld" log lines.
  static CameraBounds Measure(const engine::Camera& camera, float minPosX, float maxPosX);

  // The camera's x kept within the bounds; a picture narrower than the view keeps it at
  // maxXMoveCam.
  float Clamp(float x) const;
  // -1 (scroll left), 1 (right) or 0 for a pointer at `pointer` with the camera at `camera`,
  // along one axis: only a pointer strictly beyond the band's limit scrolls.
  static int EdgeDirection(float pointer, float camera, float threshold);
};
