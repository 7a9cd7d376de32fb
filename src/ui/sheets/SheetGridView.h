#pragma once

#include "calc/NegativeValueQuestion.h"
#include "sheets/GridNavigation.h"

#include <QTableView>
#include <exception>
#include <functional>

namespace vora {

class CellGridModel;
class GridCellDelegate;
class GridCellEditor;

// The period columns of a grid sheet, where the user types: keys go through the typing rules
// of the cell's line, the keyboard navigation moves between input lines and period columns,
// and an edit is given to the cell (and so to the calculation) before the cursor moves.
// The right mouse button and the context-menu key act as Esc.
class SheetGridView : public QTableView {
    Q_OBJECT

public:
    explicit SheetGridView(CellGridModel* model, QWidget* parent = nullptr);
    using QTableView::edit;

    CellGridModel* gridModel() const { return model_; }

    // The first period column the cursor may reach (the sheet's first captation column).
    void setFirstCaptureColumn(int column) { firstCaptureColumn_ = column; }
    int firstCaptureColumn() const;
    // Sheets "04A" and "04B": a move from the first row shows the first input line at the top.
    void setFirstInputLineKeptOnTop(bool kept) { firstInputLineKeptOnTop_ = kept; }

    // Who confirms a minus sign, and whether an editor may give its value when it loses the
    // focus (not while a message is on screen).
    void setNegativeConfirmation(std::function<bool(const NegativeValueQuestion&)> confirm) {
        confirm_ = std::move(confirm);
    }
    void setFocusOutCommitCheck(std::function<bool()> check) { focusOutCheck_ = std::move(check); }
    // Who shows the message, by its code, of a text an editor refused (an amount pasted).
    void setRefusalNotice(std::function<void(const QString&)> notice) { refusalNotice_ = std::move(notice); }
    // Who shows a failure inside a key handler, given the handler's name ("Grid_KeyPress ").
    using FailureReporter = std::function<void(const QString& handler, const std::exception& failure)>;
    void setFailureReporter(FailureReporter report) { report_ = std::move(report); }
    bool confirmNegative(const NegativeValueQuestion& question);
    void showRefusal(const QString& code);
    bool mayCommitOnFocusOut() const;

    GridNavigation navigation() const;
    // Moves the cursor as a key of the navigation does, giving a pending edit to its cell
    // first; an edit the calculation refuses keeps the cursor on its cell.
    void navigate(GridNavigation::Move move);
    // Puts the cursor on a cell.
    void placeCursor(int row, int column);

    // The editor of the cell being edited; nullptr when none.
    GridCellEditor* openEditor() const;
    bool isEditing() const { return openEditor() != nullptr; }
    // Gives the pending edit to its cell and closes the editor. False when the calculation
    // refused the edit (the cell keeps its previous value); true otherwise, also without edit.
    bool commitEdit();
    // Undoes the pending edit.
    void cancelEdit();
    // While true, an editor losing the focus keeps its value to itself.
    bool isBusy() const { return busy_ > 0; }

    // The rows one page of the grid shows.
    int pageRows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;

private:
    class Busy;
    void handleKey(QKeyEvent* event);
    void typeIntoCell(QChar key);
    void startEdit(const QString& text, int cursor);

    CellGridModel* model_;
    GridCellDelegate* delegate_;
    std::function<bool(const NegativeValueQuestion&)> confirm_;
    std::function<bool()> focusOutCheck_;
    std::function<void(const QString&)> refusalNotice_;
    FailureReporter report_;
    int firstCaptureColumn_ = 2;
    bool firstInputLineKeptOnTop_ = false;
    int busy_ = 0;
};

} // namespace vora
