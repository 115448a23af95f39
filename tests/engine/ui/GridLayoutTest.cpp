/*
 * Checks a grid layout that overrides the position and size of its child cells, reading the
 * resulting screen rects without rendering. Cells fill a row from the chosen corner and then move
 * on to the next row, with the column count either fixed or derived from the width. Inactive cells
 * give up their slot, and the grid can set its own height from the number of rows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/GridLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using engine::GridCorner;
using engine::GridLayout;
using engine::UiRect;
using uitest::UiFixture;

// A grid rect at x 100..500, y 200..600 with five 100 x 50 cells, 10 apart across and 20 down.
struct Grid {
  // The cells start as 1 x 1 at the centre, so a rect of 100 x 50 in the right slot can only have
  // come from the layout.
  explicit Grid(float width = 400.0f) {
    node = fx.Element("Grid", {0.0f, 0.0f}, {100.0f, 200.0f}, {width, 400.0f});
    grid = node->AddComponent<GridLayout>();
    grid->SetCellSize({100.0f, 50.0f});
    grid->SetSpacing({10.0f, 20.0f});
    for (int i = 0; i < 5; ++i) cells.push_back(fx.Element("Cell", {0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, node));
  }
  UiRect CellRect(int i) const {
    return cells[static_cast<std::size_t>(i)]->GetComponent<engine::RectTransform>()->ScreenRect();
  }

  // The raw pointers below lead into this fixture's scene and are good only while it lives.
  UiFixture fx;
  engine::Node* node = nullptr;
  GridLayout* grid = nullptr;
  std::vector<engine::Node*> cells;
};

TEST(GridLayout, PlacesCellsRowByRowFromItsStartCorner) {
  struct Case {
    const char* name;
    GridCorner corner;
    int columns;
    float width;
    UiRect first;
    UiRect second;
    UiRect fourth;  // the first of the second row, with three columns
  };
  // From the top left, the first cell starts at x 100 + 5 = 105 and ends at y 600 - 7 = 593. The
  // second is 100 + 10 further right, at 215, and the next row is 50 + 20 lower, at 473. Other
  // corners mirror these steps.
  const Case cases[] = {
      {"from the top left",
       GridCorner::UpperLeft,
       3,
       400.0f,
       {{105, 543}, {205, 593}},
       {{215, 543}, {315, 593}},
       {{105, 473}, {205, 523}}},
      {"from the top right",
       GridCorner::UpperRight,
       3,
       400.0f,
       {{395, 543}, {495, 593}},
       {{285, 543}, {385, 593}},
       {{395, 473}, {495, 523}}},
      {"from the bottom left",
       GridCorner::LowerLeft,
       3,
       400.0f,
       {{105, 207}, {205, 257}},
       {{215, 207}, {315, 257}},
       {{105, 277}, {205, 327}}},
      {"from the bottom right",
       GridCorner::LowerRight,
       3,
       400.0f,
       {{395, 207}, {495, 257}},
       {{285, 207}, {385, 257}},
       {{395, 277}, {495, 327}}},
      // (400 - 5 - 5 + 10) / 110: three fit.
      {"as many columns as fit",
       GridCorner::UpperLeft,
       0,
       400.0f,
       {{105, 543}, {205, 593}},
       {{215, 543}, {315, 593}},
       {{105, 473}, {205, 523}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g(c.width);
    g.grid->SetStartCorner(c.corner);
    g.grid->SetColumns(c.columns);
    g.grid->SetPadding({5.0f, 7.0f}, {5.0f, 7.0f});
    for (auto [index, expected] : {std::pair{0, c.first}, std::pair{1, c.second}, std::pair{3, c.fourth}}) {
      SCOPED_TRACE(index);
      const UiRect r = g.CellRect(index);
      EXPECT_NEAR(r.min.x, expected.min.x, 1e-3f);
      EXPECT_NEAR(r.min.y, expected.min.y, 1e-3f);
      EXPECT_NEAR(r.max.x, expected.max.x, 1e-3f);
      EXPECT_NEAR(r.max.y, expected.max.y, 1e-3f);
    }
  }
}

TEST(GridLayout, CountsOnlyActiveCellsAndFitsItsHeightToItsRows) {
  Grid g(450.0f);  // four columns fit when nothing pads
  EXPECT_EQ(g.grid->ColumnsFor(450.0f), 4);
  EXPECT_NEAR(g.CellRect(4).min.x, 100.0f, 1e-3f) << "the fifth starts the second row";
  // The active cells are now the first, third, fourth and fifth, which fill one row; the fifth
  // takes column 3, at 100 + 3 x 110 = 430.
  g.cells[1]->SetActive(false);
  EXPECT_NEAR(g.CellRect(2).min.x, 210.0f, 1e-3f) << "the third moves up into the second's place";
  EXPECT_NEAR(g.CellRect(4).min.x, 430.0f, 1e-3f);

  // Hung from the top, fitted: one row of four is 50 tall; the top edge stays.
  g.node->GetComponent<engine::RectTransform>()->PlaceAt({0.0f, 1.0f}, {100.0f, -100.0f}, {450.0f, 10.0f});
  g.grid->SetFitHeight(true);
  UiRect r = g.node->GetComponent<engine::RectTransform>()->ScreenRect();
  // The top edge hangs 100 below the screen's 720, and fitting replaces the height of 10 by moving
  // the bottom edge.
  EXPECT_NEAR(r.max.y, 620.0f, 1e-3f);
  EXPECT_NEAR(r.Size().y, 50.0f, 1e-3f);
  g.cells[1]->SetActive(true);  // five cells: two rows
  g.grid->SetPadding({0.0f, 4.0f}, {0.0f, 6.0f});
  r = g.node->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_NEAR(r.Size().y, 4.0f + 50.0f + 20.0f + 50.0f + 6.0f, 1e-3f);
  EXPECT_NEAR(r.max.y, 620.0f, 1e-3f);
}

}  // namespace
