/*
 * Lays active children out in equal cells, row by row from a chosen corner. Layout runs in two
 * steps: LayOutSelf may first fit the grid's own height to its rows, then LayOutChildren places
 * the cells in the resulting rect. Both get their column count from ColumnsFor, so the fitted
 * height matches the rows placed. Setters only store values and ask for a new layout.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Counting and placing share this test; if they differed, the fitted height would not match the
// rows.
bool IsCell(const Node& node) { return node.ActiveSelf() && node.GetComponent<RectTransform>() != nullptr; }

}  // namespace

void GridLayout::SetCellSize(glm::vec2 size) {
  cellSize_ = glm::max(size, glm::vec2(0.0f));
  Changed();
}

void GridLayout::SetSpacing(glm::vec2 spacing) {
  spacing_ = spacing;
  Changed();
}

void GridLayout::SetPadding(glm::vec2 leftBottom, glm::vec2 rightTop) {
  paddingMin_ = leftBottom;
  paddingMax_ = rightTop;
  Changed();
}

void GridLayout::SetColumns(std::int32_t columns) {
  columns_ = std::max(columns, 0);
  Changed();
}

void GridLayout::SetStartCorner(GridCorner corner) {
  startCorner_ = corner;
  Changed();
}

void GridLayout::SetFitHeight(bool fit) {
  fitHeight_ = fit;
  Changed();
}

int GridLayout::ColumnsFor(float width) const {
  if (columns_ > 0) return columns_;
  const float inner = width - paddingMin_.x - paddingMax_.x;
  const float step = cellSize_.x + spacing_.x;
  // A step of zero or less cannot be divided by; written as a negation, the test catches NaN as
  // well.
  if (!(step > 0.0f)) return 1;
  // n cells need n * cell + (n - 1) * spacing.
  return std::max(1, static_cast<int>(std::floor((inner + spacing_.x) / step + 1e-4f)));
}

float GridLayout::HeightFor(int count, float width) const {
  const int columns = ColumnsFor(width);
  // Rounds up: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows.
  const int rows = count <= 0 ? 0 : (count + columns - 1) / columns;
  const float cells =
      rows == 0 ? 0.0f : static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y;
  return paddingMin_.y + paddingMax_.y + cells;
}

int GridLayout::CountCells(const RectTransform& self) {
  int count = 0;
  for (const auto& child : self.node().Children()) count += IsCell(*child) ? 1 : 0;
  return count;
}

void GridLayout::LayOutSelf(RectTransform& self, const UiRect& parentRect) {
  if (!fitHeight_) return;
  const glm::vec2 parent = parentRect.Size();
  // The grid's own rect is not placed yet, so its width is worked out from the anchors and size
  // delta.
  const float width = (self.AnchorMax().x - self.AnchorMin().x) * parent.x + self.SizeDelta().x;
  const float height = HeightFor(CountCells(self), width);
  const float span = (self.AnchorMax().y - self.AnchorMin().y) * parent.y;
  // Size delta is added to the anchor span, so the span is taken off: rows of 320 in a span of 400
  // need -80.
  self.Drive(self.AnchorMin(), self.AnchorMax(), self.Pivot(), {self.SizeDelta().x, height - span},
             self.AnchoredPosition());
}

void GridLayout::LayOutChildren(RectTransform& self) {
  const UiRect r = self.LaidOutRect();
  const int columns = ColumnsFor(r.Size().x);
  const bool fromRight = startCorner_ == GridCorner::UpperRight || startCorner_ == GridCorner::LowerRight;
  const bool fromBottom = startCorner_ == GridCorner::LowerLeft || startCorner_ == GridCorner::LowerRight;
  // Each cell is anchored at the start corner of the grid's rect, pivot in its middle.
  const glm::vec2 anchor(fromRight ? 1.0f : 0.0f, fromBottom ? 0.0f : 1.0f);
  // Offsets are measured inwards from the start corner as positive lengths; the sign turns them
  // into the y-up direction of that corner.
  const glm::vec2 sign(fromRight ? -1.0f : 1.0f, fromBottom ? 1.0f : -1.0f);
  const glm::vec2 start(fromRight ? paddingMax_.x : paddingMin_.x, fromBottom ? paddingMin_.y : paddingMax_.y);
  int index = 0;
  for (const auto& child : self.node().Children()) {
    if (!IsCell(*child)) continue;
    const int column = index % columns;
    const int row = index / columns;
    // From the upper left, index 4 in 3 columns of 100 with spacing 10 is column 1, row 1: offset
    // (160, 160), driven as (160, -160).
    const glm::vec2 offset = start +
                             glm::vec2(static_cast<float>(column) * (cellSize_.x + spacing_.x),
                                       static_cast<float>(row) * (cellSize_.y + spacing_.y)) +
                             cellSize_ * 0.5f;
    child->GetComponent<RectTransform>()->Drive(anchor, anchor, {0.5f, 0.5f}, cellSize_, offset * sign);
    // Advances for cells only, so inactive children leave no gap.
    ++index;
  }
}

void GridLayout::Awake() { RectTransform::Ensure(node()); }
void GridLayout::OnEnable() { Changed(); }
void GridLayout::OnDisable() { Changed(); }

void GridLayout::Changed() const {
  if (Canvases* canvases = CanvasesOf(*this)) canvases->MarkDirty();
}

}  // namespace engine
