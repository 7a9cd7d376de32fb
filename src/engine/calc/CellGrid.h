#pragma once

#include "calc/PeriodColumns.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vora {

// The cell grid of the loaded grid sheet: a matrix of texts, one row per line of the sheet in
// line-table order; column 0 the caption, column 1 the symbol text, columns 2 to the last the
// period columns. The calculation reads and writes it; a grid window shows it.
//
// Every change of a text is announced (cellChanged), except inside a batch of changes, which
// announces itself once at its end (cellsChanged) when it changed anything. A new shape
// (reset) is announced with gridReset. Announcements need no widgets.
class CellGrid : public QObject {
    Q_OBJECT

public:
    static constexpr int CaptionColumn = 0;
    static constexpr int SymbolColumn = 1;
    static constexpr int FirstPeriodColumn = PeriodColumns::FirstColumn;

    explicit CellGrid(QObject* parent = nullptr);

    // Gives the grid `rows` rows and `columns` columns of empty texts.
    void reset(int rows, int columns);
    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    bool contains(int row, int column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }

    // The text of a cell; empty outside the grid.
    const QString& text(int row, int column) const;
    // Changes the text of a cell; a cell outside the grid is ignored.
    void setText(int row, int column, const QString& text);

    // The period columns of the loaded sheet (set up by the calculation when it opens a sheet).
    PeriodColumns& periods() { return periods_; }
    const PeriodColumns& periods() const { return periods_; }

    // Changes between begin and end are announced once, at the outermost end. Batches nest.
    void beginChanges();
    void endChanges();

    // A batch of changes for the lifetime of the object.
    class ChangeBatch {
    public:
        explicit ChangeBatch(CellGrid& grid)
            : grid_(grid) {
            grid_.beginChanges();
        }
        ~ChangeBatch() { grid_.endChanges(); }
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        CellGrid& grid_;
    };

signals:
    void gridReset();
    void cellChanged(int row, int column);
    void cellsChanged();

private:
    int rows_ = 0;
    int columns_ = 0;
    QList<QString> texts_;
    PeriodColumns periods_;
    int batchDepth_ = 0;
    bool changedInBatch_ = false;
};

} // namespace vora
