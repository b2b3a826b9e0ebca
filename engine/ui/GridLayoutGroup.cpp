/*
 * Sizes and places children in a grid of equal cells, one axis at a time. Input reports the space
 * the grid needs and SetLayout positions the children, with CellCounts turning the constraint into
 * columns and rows. Without a fixed count, the columns come from the rect's current width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"
#include "platform/Log.h"

namespace engine {

namespace {
// Rounds up, so a partly filled line counts as a whole one: 7 children in lines of 3 give (7 + 3 -
// 1) / 3 = 3.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

void GridLayoutGroup::SetConstraintCount(int count) {
    if (count < 1) {
        platform::Log::Error("GridLayoutGroup.SetConstraintCount(" + std::to_string(count) + ") on \"" + name() +
                             "\" refused: the count must be at least 1.");
        return;
    }
    constraintCount_ = count;
}

int GridLayoutGroup::FlexibleColumns() const {
    RectTransform* self = rectTransform();
    float width = self ? self->rect().width : 0;
    float step = cellSize_.x + spacing_.x;
    if (step <= 0) return 1;
    // Cells in a row need one gap fewer than their number, so one gap is added to the width before
    // dividing. With cells of 100, a gap of 10 and no padding, a width of 320 gives 330 / 110 = 3
    // columns. The small extra keeps rounding from losing a column that just fits.
    return std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) / step)));
}

GridLayoutGroup::LayoutInput GridLayoutGroup::Input(int axis) const {
    int count = static_cast<int>(rectChildren().size());
    int minCells = 0, preferredCells = 0;
    if (axis == 0) {
        if (constraint_ == Constraint::FixedColumnCount) {
            minCells = preferredCells = constraintCount_;
        } else if (constraint_ == Constraint::FixedRowCount) {
            minCells = preferredCells = CeilDiv(count, constraintCount_);
        } else {
            minCells = count > 0 ? 1 : 0;
            // Prefers a nearly square grid: 7 children give a root of about 2.65, so 3 columns.
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
    } else {
        if (constraint_ == Constraint::FixedColumnCount) {
            minCells = CeilDiv(count, constraintCount_);
        } else if (constraint_ == Constraint::FixedRowCount) {
            minCells = constraintCount_;
        } else {
            // Depends on the width already being set, so the horizontal layout has to come before
            // this vertical query.
            minCells = CeilDiv(count, FlexibleColumns());
        }
        preferredCells = minCells;
    }
    float cell = axis == 0 ? cellSize_.x : cellSize_.y;
    float gap = axis == 0 ? spacing_.x : spacing_.y;
    float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
    // Three cells of 100 with gaps of 10 take 330 - 10 = 320 plus padding. Zero cells would give
    // minus one gap, which the clamp turns into padding alone.
    auto span = [&](int cells) { return padding + std::max(0.0f, (cell + gap) * static_cast<float>(cells) - gap); };
    return {span(minCells), span(preferredCells), -1};
}

void GridLayoutGroup::CellCounts(int childCount, int& columns, int& rows) const {
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = CeilDiv(childCount, columns);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        columns = CeilDiv(childCount, rows);
    } else {
        columns = FlexibleColumns();
        rows = CeilDiv(childCount, columns);
    }
    // SetLayout divides by these counts, so neither may be zero.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    std::vector<RectTransform*> children = rectChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    int columns = 0, rows = 0;
    CellCounts(count, columns, rows);
    // Only the cells actually filled count for alignment.
    int perLine = startAxis_ == Axis::Horizontal ? columns : rows;
    int usedColumns = startAxis_ == Axis::Horizontal ? std::min(columns, count) : CeilDiv(count, perLine);
    int usedRows = startAxis_ == Axis::Horizontal ? CeilDiv(count, perLine) : std::min(rows, count);
    bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    float cell = axis == 0 ? cellSize_.x : cellSize_.y;
    float gap = axis == 0 ? spacing_.x : spacing_.y;
    int used = axis == 0 ? usedColumns : usedRows;
    float start = GetStartOffset(axis, cell * static_cast<float>(used) + gap * static_cast<float>(used - 1));
    for (int i = 0; i < count; ++i) {
        int column = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
        int row = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the used cells only, which keeps the block where the alignment put it.
        // With 3 used columns, the sixth child (i = 5) moves from column 2 to column 0.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        int index = axis == 0 ? column : row;
        SetChildAlongAxis(*children[i], axis, start + (cell + gap) * static_cast<float>(index), cell);
    }
}

}  // namespace engine
