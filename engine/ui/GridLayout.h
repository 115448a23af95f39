#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/LayoutController.h"

namespace engine {

// The corner of the grid's rect where the first cell goes; rows fill away from it.
enum class GridCorner : std::int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

// Places the active children that have a RectTransform in cells of one size, row by row from the
// start corner: `columns` to a row, or as many as fit the rect's width when columns is 0. Padding is
// kept inside the rect's edges (left and bottom in paddingMin, right and top in paddingMax). With
// fitHeight the grid's own rect grows or shrinks to the height of its rows, which is what a
// scrolling list of buttons wants of its content.
class GridLayout : public Component, public LayoutController {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("cellSize", &GridLayout::cellSize_)
        .Field("spacing", &GridLayout::spacing_)
        .Field("paddingMin", &GridLayout::paddingMin_)
        .Field("paddingMax", &GridLayout::paddingMax_)
        .Field("columns", &GridLayout::columns_)
        .Field("startCorner", &GridLayout::startCorner_)
        .Field("fitHeight", &GridLayout::fitHeight_);
  }

  glm::vec2 CellSize() const { return cellSize_; }
  void SetCellSize(glm::vec2 size);
  glm::vec2 Spacing() const { return spacing_; }
  void SetSpacing(glm::vec2 spacing);
  void SetPadding(glm::vec2 leftBottom, glm::vec2 rightTop);
  std::int32_t Columns() const { return columns_; }
  void SetColumns(std::int32_t columns);
  GridCorner StartCorner() const { return startCorner_; }
  void SetStartCorner(GridCorner corner);
  bool FitHeight() const { return fitHeight_; }
  void SetFitHeight(bool fit);

  /// Cells to a row for a rect this wide.
  int ColumnsFor(float width) const;
  /// The height of `count` cells in rows, padding included, for a rect this wide.
  float HeightFor(int count, float width) const;

  void LayOutSelf(RectTransform& self, const UiRect& parentRect) override;
  void LayOutChildren(RectTransform& self) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed() const;
  static int CountCells(const RectTransform& self);

  glm::vec2 cellSize_{100.0f, 100.0f};
  glm::vec2 spacing_{0.0f, 0.0f};
  glm::vec2 paddingMin_{0.0f, 0.0f};
  glm::vec2 paddingMax_{0.0f, 0.0f};
  std::int32_t columns_ = 0;
  GridCorner startCorner_ = GridCorner::UpperLeft;
  bool fitHeight_ = false;
};

}  // namespace engine
