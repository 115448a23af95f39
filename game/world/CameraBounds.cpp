/*
 * Turns the camera's visible half width and the picture's edges into limits for the camera's x,
 * and tells which way a pointer near the border scrolls.
 */
#include "game/world/CameraBounds.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/world/FixedLogLines.h"

// With half width 5 and edges -12 and 12, the camera moves between -7 and 7 and scrolling starts 4
// units from its centre.
CameraBounds CameraBounds::FromHalfWidth(float halfWidth, float minPosX, float maxPosX) {
  CameraBounds bounds;
  bounds.borderThresholdLR = halfWidth - 1.0f;
  bounds.minXMoveCam = minPosX + halfWidth;
  bounds.maxXMoveCam = maxPosX - halfWidth;
  return bounds;
}

CameraBounds CameraBounds::Measure(const engine::Camera& camera, float minPosX, float maxPosX) {
  const float leftEdge = camera.ViewportEdgeWorldX(0.0f);
  const float halfWidth = camera.node().Position().x - leftEdge;
  engine::LogLine() << FixedLog::kTopLeftWorld << halfWidth;
  engine::LogLine() << FixedLog::kTopLeftWorld1 << leftEdge;
  return FromHalfWidth(halfWidth, minPosX, maxPosX);
}

// The upper limit is applied last so that it wins when the limits cross; std::clamp would be
// undefined there. Half width 5 with edges -3 and 3 gives limits 2 and -2, and the result is -2.
float CameraBounds::Clamp(float x) const { return std::min(std::max(x, minXMoveCam), maxXMoveCam); }

int CameraBounds::EdgeDirection(float pointer, float camera, float threshold) {
  if (pointer < camera - threshold) return -1;
  if (pointer > camera + threshold) return 1;
  return 0;
}
