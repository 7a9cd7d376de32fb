#pragma once

#include <QList>
#include <Qt>
#include <optional>

namespace vora {

class SheetLines;

// Where the keyboard moves the cursor of a grid sheet. Input lines are the lines of kind 1;
// every move stays in its column unless it says otherwise:
// - Next (Enter, Tab): the next input line below; from the last one, the first input line of
//   the next period column; in the last column, nowhere;
// - Previous (Shift+Tab): as Up; from the first input line, the last input line of the previous
//   period column (not before the first captation column);
// - Down: the next input line below; Up: the nearest line above that is an input line or of
//   kind 3 or 4; First, Last (Home, End): the first and last input lines;
// - PageUp, PageDown: the input line nearest to one page above or below, or the first or last
//   input line when there is no full page;
// - Left, Right: the previous or next period column (Left not before the first captation column).
class GridNavigation {
public:
    enum class Move { Next, Previous, Down, Up, First, Last, PageUp, PageDown, Left, Right };
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };

    // `kinds`: the captation kind of each row; the cursor moves over the columns firstColumn
    // to lastColumn.
    GridNavigation(QList<int> kinds, int firstColumn, int lastColumn);
    static GridNavigation forLines(const SheetLines& lines, int firstColumn, int lastColumn);

    // The move a key makes; nothing for a key that does not move the cursor.
    static std::optional<Move> moveForKey(int key, Qt::KeyboardModifiers modifiers);

    // Where a move from a cell goes; nothing when it goes nowhere. `pageRows` is the number of
    // rows one page holds.
    std::optional<Cell> target(Move move, Cell from, int pageRows = 1) const;

    // -1 when the sheet has no input line.
    int firstInputLine() const;
    int lastInputLine() const;

private:
    bool isInputLine(int row) const;
    int nextInputLineBelow(int row) const;
    int inputLineAbove(int row) const;
    int lineAboveForUp(int row) const;
    int nearestInputLine(int row, int direction) const;
    std::optional<Cell> inColumn(int row, int column) const;

    QList<int> kinds_;
    int firstColumn_;
    int lastColumn_;
};

} // namespace vora
