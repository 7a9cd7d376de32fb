#pragma once

#include <QAbstractTableModel>
#include <QColor>

namespace vora {

class CalculationDriver;
struct LineDefinition;

// The cell grid of the sheet a grid window shows, as a table: column 0 the caption ("Discriminação"),
// column 1 the symbol, then the period columns headed by their months. Texts and colours come
// from the engine's cell display; every change of the grid shows at once.
//
// A value set into a period cell is an edit the user leaves: the driver validates it
// (AcceptEditedCell), the cell takes what the driver gives unless the edit is cancelled, and
// the following columns are recomputed (RecomputeFollowingColumns).
class CellGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The grid's colours: light grey background, dark blue headings, totals and fetched lines
    // blue, other lines black.
    static const QColor Background;
    static const QColor HeadingText;
    static const QColor TotalText;
    static const QColor PlainText;

    explicit CellGridModel(CalculationDriver& driver, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The line of a row; nullptr when the loaded lines do not reach it.
    const LineDefinition* lineAt(int row) const;
    bool isPeriodColumn(int column) const;
    int firstPeriodColumn() const;
    int lastPeriodColumn() const;

    // The outcome of the last edit set into a cell: whether it was taken, and the row the
    // cursor goes to afterwards (the input line below an overridable line).
    struct Commit {
        bool accepted = false;
        int row = -1;
        int column = -1;
        int cursorRow = -1;
    };
    const Commit& lastCommit() const { return lastCommit_; }

    // Empty and "-" values of date, character and blank lines are held as the display shows
    // them.
    void holdDisplayedTexts();

private:
    void gridReset();
    void cellChanged(int row, int column);
    void cellsChanged();
    QString displayText(int row, int column) const;
    QString editText(int row, int column) const;

    CalculationDriver& driver_;
    Commit lastCommit_;
    bool holding_ = false;
};

} // namespace vora
