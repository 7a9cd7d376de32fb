#include "sheets/GridNavigation.h"

#include "sheets/SheetLines.h"

#include <algorithm>
#include <utility>

namespace vora {

GridNavigation::GridNavigation(QList<int> kinds, int firstColumn, int lastColumn)
    : kinds_(std::move(kinds))
    , firstColumn_(firstColumn)
    , lastColumn_(lastColumn) {}

GridNavigation GridNavigation::forLines(const SheetLines& lines, int firstColumn, int lastColumn) {
    QList<int> kinds;
    kinds.reserve(lines.size());
    for (const LineDefinition& line : lines.lines())
        kinds.append(line.kind());
    return GridNavigation(kinds, firstColumn, lastColumn);
}

std::optional<GridNavigation::Move> GridNavigation::moveForKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Move::Next;
    case Qt::Key_Tab:
        return plain & Qt::ShiftModifier ? Move::Previous : Move::Next;
    case Qt::Key_Backtab:
        return Move::Previous;
    case Qt::Key_Down:
        return Move::Down;
    case Qt::Key_Up:
        return Move::Up;
    case Qt::Key_Home:
        return Move::First;
    case Qt::Key_End:
        return Move::Last;
    case Qt::Key_PageUp:
        return Move::PageUp;
    case Qt::Key_PageDown:
        return Move::PageDown;
    case Qt::Key_Left:
        return Move::Left;
    case Qt::Key_Right:
        return Move::Right;
    default:
        return std::nullopt;
    }
}

bool GridNavigation::isInputLine(int row) const {
    return row >= 0 && row < kinds_.size() && kinds_.at(row) == 1;
}

int GridNavigation::firstInputLine() const {
    return nextInputLineBelow(-1);
}

int GridNavigation::lastInputLine() const {
    return inputLineAbove(int(kinds_.size()));
}

int GridNavigation::nextInputLineBelow(int row) const {
    for (int r = row + 1; r < kinds_.size(); ++r)
        if (isInputLine(r))
            return r;
    return -1;
}

int GridNavigation::inputLineAbove(int row) const {
    for (int r = row - 1; r >= 0; --r)
        if (isInputLine(r))
            return r;
    return -1;
}

// Up stops on input lines and on the overridable lines (kinds 3 and 4).
int GridNavigation::lineAboveForUp(int row) const {
    for (int r = row - 1; r >= 0; --r) {
        const int kind = kinds_.at(r);
        if (kind == 1 || kind == 3 || kind == 4)
            return r;
    }
    return -1;
}

// The input line nearest to a row; on a tie, the one in the direction of the move.
int GridNavigation::nearestInputLine(int row, int direction) const {
    const int below = isInputLine(row) ? row : nextInputLineBelow(row);
    const int above = isInputLine(row) ? row : inputLineAbove(row);
    if (below < 0)
        return above;
    if (above < 0)
        return below;
    const int toBelow = below - row;
    const int toAbove = row - above;
    if (toBelow == toAbove)
        return direction > 0 ? below : above;
    return toBelow < toAbove ? below : above;
}

std::optional<GridNavigation::Cell> GridNavigation::inColumn(int row, int column) const {
    if (row < 0)
        return std::nullopt;
    return Cell{row, column};
}

std::optional<GridNavigation::Cell> GridNavigation::target(Move move, Cell from, int pageRows) const {
    const int rows = int(kinds_.size());
    pageRows = std::max(pageRows, 1);
    switch (move) {
    case Move::Next:
        if (const int below = nextInputLineBelow(from.row); below >= 0)
            return Cell{below, from.column};
        if (from.column >= lastColumn_)
            return std::nullopt;
        return inColumn(firstInputLine(), from.column + 1);
    case Move::Previous:
        if (const int above = lineAboveForUp(from.row); above >= 0 && above >= firstInputLine())
            return Cell{above, from.column};
        if (from.column <= firstColumn_)
            return std::nullopt;
        return inColumn(lastInputLine(), from.column - 1);
    case Move::Down:
        return inColumn(nextInputLineBelow(from.row), from.column);
    case Move::Up:
        return inColumn(lineAboveForUp(from.row), from.column);
    case Move::First:
        return inColumn(firstInputLine(), from.column);
    case Move::Last:
        return inColumn(lastInputLine(), from.column);
    case Move::PageUp:
        if (from.row - pageRows < 0)
            return inColumn(firstInputLine(), from.column);
        return inColumn(nearestInputLine(from.row - pageRows, -1), from.column);
    case Move::PageDown:
        if (from.row + pageRows >= rows)
            return inColumn(lastInputLine(), from.column);
        return inColumn(nearestInputLine(from.row + pageRows, 1), from.column);
    case Move::Left:
        if (from.column <= firstColumn_)
            return std::nullopt;
        return Cell{from.row, from.column - 1};
    case Move::Right:
        if (from.column >= lastColumn_)
            return std::nullopt;
        return Cell{from.row, from.column + 1};
    }
    return std::nullopt;
}

} // namespace vora
