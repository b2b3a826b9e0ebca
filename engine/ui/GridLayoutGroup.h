#pragma once
#include "engine/ui/LayoutGroup.h"
#include "engine/core/Math.h"

namespace engine {

/// Places the children in a grid of equal cells, filling rows (or columns) in sibling order
/// from a start corner. Every child is sized to the cell.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint {
        /// As many columns as fit the width.
        Flexible,
        FixedColumnCount,
        FixedRowCount,
    };

    Vec2 cellSize() const { return cellSize_; }
    void SetCellSize(Vec2 size) { cellSize_ = size; }
    /// Units between cells, horizontally and vertically.
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
    /// The corner the first child goes in.
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner) { startCorner_ = corner; }
    /// Horizontal fills a row before the next; Vertical fills a column first.
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis) { startAxis_ = axis; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint constraint) { constraint_ = constraint; }
    /// Columns or rows for the fixed constraints; below 1 is refused with an error.
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count);

protected:
    LayoutInput Input(int axis) const override;
    void SetLayout(int axis) override;

private:
    /// Columns and rows the children occupy for the current rectangle.
    void CellCounts(int childCount, int& columns, int& rows) const;
    int FlexibleColumns() const;

    Vec2 cellSize_{100, 100};
    Vec2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
