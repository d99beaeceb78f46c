/*
 * Sizes and places children in a grid of equal cells. `CalculateLayoutInput` reports how much room
 * the grid wants on one axis, while `SetLayoutAlongAxis` works out columns and rows from the
 * actual rectangle and writes positions and sizes on one axis. Both axes use the same child order,
 * so a child's index alone decides its cell.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <climits>
#include <cmath>

namespace engine {
namespace {

// Rounds up, so a partly filled line counts as a whole one: 7 children at 3 per line give (7 + 2)
// / 3 = 3 lines. No children give 0.
int CeilDivide(int count, int per) {
    return per <= 0 ? 0 : (count + per - 1) / per;
}

} // namespace

void GridLayoutGroup::Register() {
    EnumBuilder<Corner>("GridLayoutGroupCorner")
        .Value("UpperLeft", Corner::UpperLeft)
        .Value("UpperRight", Corner::UpperRight)
        .Value("LowerLeft", Corner::LowerLeft)
        .Value("LowerRight", Corner::LowerRight);
    EnumBuilder<Axis>("GridLayoutGroupAxis")
        .Value("Horizontal", Axis::Horizontal)
        .Value("Vertical", Axis::Vertical);
    EnumBuilder<Constraint>("GridLayoutGroupConstraint")
        .Value("Flexible", Constraint::Flexible)
        .Value("FixedColumnCount", Constraint::FixedColumnCount)
        .Value("FixedRowCount", Constraint::FixedRowCount);
    TypeBuilder<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// Axis 0 derives columns from the child count and the constraint alone. Axis 1 in flexible mode
// reads the group's current width, so the width has to be settled before the height is calculated.
void GridLayoutGroup::CalculateLayoutInput(int axis) const {
    const int childCount = static_cast<int>(RectChildren().size());
    // A count below 1 set from outside is treated as 1 here, without changing the field.
    const int fixed = std::max(constraintCount, 1);
    if (axis == 0) {
        int minimumColumns = 1;
        int preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minimumColumns = preferredColumns = fixed;
        } else if (constraint == Constraint::FixedRowCount) {
            minimumColumns = preferredColumns = CeilDivide(childCount, fixed);
        } else {
            // Prefers a roughly square grid: 10 children have a root of about 3.16, hence 4
            // columns. The minimum stays at one column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(childCount))));
        }
        const float padded = static_cast<float>(padding.Horizontal());
        // Each column brings one gap, and the last gap is taken off again: 3 columns of 100 with
        // spacing 10 need 110 * 3 - 10 = 320, plus padding.
        SetTotals(0, padded + (cellSize.x + spacing.x) * static_cast<float>(minimumColumns) - spacing.x,
                  padded + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                  -1.0f);
        return;
    }
    int minimumRows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minimumRows = CeilDivide(childCount, fixed);
    } else if (constraint == Constraint::FixedRowCount) {
        minimumRows = fixed;
    } else {
        const float width = OwnRect().width;
        // Adding one spacing to the room makes up for the last column having no gap after it. A
        // width of 320 without padding, with cells of 100 and spacing 10, gives 330.001 / 110, so
        // 3 columns; the 0.001 keeps rounding from losing a column that fits exactly. Seven
        // children then need 3 rows.
        const int columns =
            std::max(1, static_cast<int>(std::floor(
                            (width - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) /
                            (cellSize.x + spacing.x))));
        minimumRows = CeilDivide(childCount, columns);
    }
    const float space = static_cast<float>(padding.Vertical()) +
                        (cellSize.y + spacing.y) * static_cast<float>(minimumRows) - spacing.y;
    SetTotals(1, space, space, -1.0f);
}

// With a fixed count, the other count follows from the number of children. In flexible mode both
// are what the rectangle can hold, independent of the children, so they may exceed what is used;
// `SetLayoutAlongAxis` clamps them afterwards.
void GridLayoutGroup::CellCounts(int childCount, int& columns, int& rows) const {
    const int fixed = std::max(constraintCount, 1);
    const Rect rect = OwnRect();
    columns = 1;
    rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = CeilDivide(childCount, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = CeilDivide(childCount, rows);
    } else {
        auto fit = [](float room, float cell, float gap) {
            if (cell + gap <= 0.0f) {
                return INT_MAX;
            }
            return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
        };
        columns = fit(rect.width - static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x);
        rows = fit(rect.height - static_cast<float>(padding.Vertical()), cellSize.y, spacing.y);
    }
}

// Works out the whole grid on each call but writes only the given axis, so both axes must be run
// to place a child fully.
void GridLayoutGroup::SetLayoutAlongAxis(int axis) {
    const std::vector<RectTransform*> children = RectChildren();
    const int childCount = static_cast<int>(children.size());
    // The clamps below need at least one child: with none, their upper bound would be 0, under the
    // lower bound of 1, which `std::clamp` does not allow.
    if (childCount == 0) {
        return;
    }
    int columns = 1;
    int rows = 1;
    CellCounts(childCount, columns, rows);
    const bool horizontalFirst = startAxis == Axis::Horizontal;
    // Number of cells filled along the start axis before moving to the next line.
    const int perLine = std::max(1, horizontalFirst ? columns : rows);
    // Trims the grid to the cells in use, so that alignment ignores empty ones. With 5 children,
    // room for 3 columns and 4 rows, and a horizontal start axis, the block is 3 by 2.
    const int usedColumns = horizontalFirst ? std::clamp(columns, 1, childCount)
                                            : std::clamp(columns, 1, CeilDivide(childCount, perLine));
    const int usedRows = horizontalFirst ? std::clamp(rows, 1, CeilDivide(childCount, perLine))
                                         : std::clamp(rows, 1, childCount);
    const Vector2 required{
        static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
        static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y};
    const float start = GetStartOffset(axis, required[axis]);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int index = 0; index < childCount; ++index) {
        // With 3 per line, index 5 lands in column 2, row 1 when filling horizontally, and in
        // column 1, row 2 when filling vertically.
        int column = horizontalFirst ? index % perLine : index / perLine;
        int row = horizontalFirst ? index / perLine : index % perLine;
        // Mirrors within the used block: of 3 columns, 0 becomes 2. A partly filled last row
        // therefore gathers at the right.
        if (fromRight) {
            column = usedColumns - 1 - column;
        }
        if (fromBottom) {
            row = usedRows - 1 - row;
        }
        const int cell = axis == 0 ? column : row;
        SetChildAlongAxis(*children[static_cast<std::size_t>(index)], axis,
                          start + (cellSize[axis] + spacing[axis]) * static_cast<float>(cell),
                          cellSize[axis]);
    }
}

} // namespace engine
