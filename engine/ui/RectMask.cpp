/*
 * Gives the node a RectTransform when it wakes and asks the canvases for a new layout whenever
 * clipping starts or stops.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::Awake() { RectTransform::Ensure(node()); }

void RectMask::OnEnable() {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

void RectMask::OnDisable() {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

}  // namespace engine
