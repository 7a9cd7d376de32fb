/*
 * Moves the cursor of a sheet window to the place a pending issue names, choosing the way by the
 * window's class. Grid sheets get a row from the issue's line and a column from its month. List
 * sheets get the row whose order number is the line, then the field. Any other window is sent to
 * the issue's field. When a place cannot be found, the grid keeps or picks a fallback cell, while
 * the list leaves things as they are.
 */
#include "IssueCursor.h"

#include "sheets/CellGridModel.h"
#include "sheets/GridSheetWindow.h"
#include "sheets/ListSheetWindow.h"
#include "sheets/SheetGridView.h"
#include "sheets/frm04ApuracaoSimples.h"
#include "verify/PendingIssues.h"

#include <QTableWidget>

namespace vora {

namespace {

// Does nothing until the sheet is loaded. A row or column that cannot be found falls back to the
// current cell, or, when there is none, to the sheet's first focus line or first capture column.
void placeGridCursor(GridSheetWindow& window, const PendingIssue& issue) {
    if (!window.isLoaded())
        return;
    SheetGridView* grid = window.grid();
    const QModelIndex current = grid->currentIndex();
    // rowOfItem gives a negative row when the sheet has no item with that line number.
    int row = window.driver().rowOfItem(issue.line);
    if (row < 0)
        row = current.isValid() ? current.row() : window.firstFocusLine();
    // Column 0 means either that the issue has no month or that the month has no column; both fall
    // back below.
    int column = issue.column ? window.driver().grid().periods().columnOfPeriod(*issue.column) : 0;
    if (column == 0)
        column = current.isValid() ? current.column() : grid->firstCaptureColumn();
    // Only the monthly computation sheet is scrolled, and only when the issue has a month.
    if (auto* simples = qobject_cast<frm04ApuracaoSimples*>(&window); simples && issue.column)
        simples->showMonthFirst(*issue.column);
    grid->setFocus();
    grid->placeCursor(row, column);
}

void placeListCursor(ListSheetWindow& window, const PendingIssue& issue) {
    const int index = window.editor().indexOfOrder(issue.line);
    // An issue whose line has no row is skipped, and so is any issue while a row is being edited,
    // so that edit is not interrupted.
    if (index < 0 || window.isEditingRow())
        return;
    window.list()->setFocus();
    window.list()->setCurrentCell(index, 0);
    if (!issue.field.isEmpty())
        window.focusField(issue.field);
}

} // namespace

void placeCursorOnIssue(SheetWindow& window, const PendingIssue& issue) {
    if (auto* grid = qobject_cast<GridSheetWindow*>(&window))
        placeGridCursor(*grid, issue);
    else if (auto* list = qobject_cast<ListSheetWindow*>(&window))
        placeListCursor(*list, issue);
    else if (!issue.field.isEmpty())
        window.focusField(issue.field);
}

} // namespace vora
