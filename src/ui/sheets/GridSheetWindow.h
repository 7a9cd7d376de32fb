#pragma once

#include "SheetWindow.h"
#include "calc/CalculationDriver.h"

#include <memory>

class QHBoxLayout;
class QTableView;

namespace vora {

class CellGridModel;
class SheetGridView;
struct NegativeValueQuestion;

// The window of a grid sheet ("04A", "04B", "07", "10"): the sheet's lines in a grid built from
// the dictionary, the caption and symbol columns fixed at the left and the period columns
// scrolling beside them. The window owns the sheet's cell grid through its calculation driver:
// it loads and computes the sheet as it opens (ShowGridSheet), validates and recomputes each
// edit the user leaves, and saves the sheet when it closes, when the focus goes elsewhere in
// the main window, and in Atualiza_Campos. A sheet that could not be read is not shown and
// never saved: the window says so in place of the grid. A save the store refuses is told by
// its cause and leaves what was typed on screen.
class GridSheetWindow : public SheetWindow {
    Q_OBJECT

public:
    GridSheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);
    ~GridSheetWindow() override;

    CalculationDriver& driver() { return *driver_; }
    const CalculationDriver& driver() const { return *driver_; }
    CellGridModel* model() const { return model_; }
    // The sheet was read whole: its grid is shown and may be saved.
    bool isLoaded() const { return driver_->isSheetLoaded(); }
    // The period columns, where the user types.
    SheetGridView* grid() const { return grid_; }
    // The caption and symbol columns.
    QTableView* captionGrid() const { return captionGrid_; }

    // Commits the pending cell edit and saves the sheet; false when the save failed.
    bool Atualiza_Campos() override;
    // Gives the pending cell edit to the calculation; false when it was refused.
    bool commitPendingEdit();
    // Saves the sheet's values (skipped while a message is on screen).
    CalculationDriver::SaveResult saveSheet();
    // Gives the grid the focus on the sheet's first focus line and first captation column.
    void placeCursorOnFirstFocusLine();
    // The sheet's first focus line (the cursor's row on opening).
    int firstFocusLine() const;

protected:
    QHBoxLayout* gridRow() const { return gridRow_; }
    // The window first shows: the cursor is placed and the grid has the focus.
    virtual void firstShown();
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpCaptionGrid();
    void setUpPeriodGrid();
    void showUnreadSheet();
    void fitColumns();
    void focusChanged(QWidget* old, QWidget* now);
    bool isInside(const QWidget* widget) const;
    bool confirmNegative(const NegativeValueQuestion& question);

    std::unique_ptr<CalculationDriver> driver_;
    CellGridModel* model_ = nullptr;
    QTableView* captionGrid_ = nullptr;
    SheetGridView* grid_ = nullptr;
    QHBoxLayout* gridRow_ = nullptr;
    int firstFocusLine_ = 0;
    int firstCaptureColumn_ = 2;
    bool shown_ = false;
    bool closed_ = false;
};

} // namespace vora
