#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Places its children in a grid of `cellSize` cells, `spacing` apart, filled from `startCorner`
/// along `startAxis`; the block of used cells is aligned by `childAlignment`.
class GridLayoutGroup final : public LayoutGroup {
public:
    static void Register();

    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint {
        Flexible,         ///< as many columns and rows as fit the rectangle
        FixedColumnCount, ///< `constraintCount` columns
        FixedRowCount,    ///< `constraintCount` rows
    };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    /// At least 1.
    int constraintCount = 2;

protected:
    void CalculateLayoutInput(int axis) const override;
    void SetLayoutAlongAxis(int axis) override;

private:
    /// Columns and rows the children occupy.
    void CellCounts(int childCount, int& columns, int& rows) const;
};

} // namespace engine
