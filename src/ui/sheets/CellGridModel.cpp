/*
 * Presents the driver's cell grid to Qt views as a flat table and turns view edits into driver
 * calls. Reads go through displayText and editText. These pass the period cells of rows that have
 * a loaded line through CellDisplay and return every other cell exactly as the grid stores it. The
 * constructor turns the grid's reset and change signals into model resets and dataChanged, so
 * views follow every grid change, including those that setData makes. setData asks the driver to
 * accept the edit, stores the driver's text, recomputes the following columns and then normalizes
 * the held texts over every period cell.
 */
#include "CellGridModel.h"

#include "calc/CalculationDriver.h"
#include "calc/CellDisplay.h"
#include "calc/DisplayMask.h"
#include "sheets/GridTyping.h"

namespace vora {

namespace {

const QString kCaptionHeading = QStringLiteral("Discriminação");

} // namespace

const QColor CellGridModel::Background = QColor(192, 192, 192);
const QColor CellGridModel::HeadingText = QColor(0, 0, 128);
const QColor CellGridModel::TotalText = QColor(0, 0, 255);
const QColor CellGridModel::PlainText = QColor(0, 0, 0);

CellGridModel::CellGridModel(CalculationDriver& driver, QObject* parent)
    : QAbstractTableModel(parent)
    , driver_(driver) {
    CellGrid& grid = driver_.grid();
    // The connections are made once, to the grid object the driver holds. A grid reset reaches
    // views as a model reset, one changed cell repaints one index, and cellsChanged repaints the
    // whole table.
    connect(&grid, &CellGrid::gridReset, this, &CellGridModel::gridReset);
    connect(&grid, &CellGrid::cellChanged, this, &CellGridModel::cellChanged);
    connect(&grid, &CellGrid::cellsChanged, this, &CellGridModel::cellsChanged);
}

int CellGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, so only the root reports the grid's size, as a flat table
    // needs.
    return parent.isValid() ? 0 : driver_.grid().rowCount();
}

int CellGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : driver_.grid().columnCount();
}

const LineDefinition* CellGridModel::lineAt(int row) const {
    const SheetLines& lines = driver_.lines();
    // The row must lie within both the loaded lines and the grid's rows. Grid rows beyond the
    // loaded lines get nullptr, and every caller then falls back to the raw text, black text, no
    // editing and right alignment.
    if (row < 0 || row >= lines.size() || row >= driver_.grid().rowCount())
        return nullptr;
    return &lines.at(row);
}

bool CellGridModel::isPeriodColumn(int column) const {
    // The grid's own column count is checked first, so a period layout that reaches past the grid
    // never marks a column the grid lacks.
    return column < driver_.grid().columnCount() && driver_.grid().periods().isPeriodColumn(column);
}

int CellGridModel::firstPeriodColumn() const {
    return CellGrid::FirstPeriodColumn;
}

int CellGridModel::lastPeriodColumn() const {
    // Clamped to the grid's last column. For example, if the periods end at column 14 but the grid
    // has 12 columns, the result is 11.
    return std::min(driver_.grid().periods().lastColumn(), driver_.grid().columnCount() - 1);
}

QString CellGridModel::displayText(int row, int column) const {
    const QString& text = driver_.grid().text(row, column);
    const LineDefinition* line = lineAt(row);
    // The caption column, the symbol column and rows without a line show the stored text
    // unchanged. Only period cells go through the line's display rules, with the last argument
    // false, whereas editText passes true.
    if (!isPeriodColumn(column) || !line)
        return text;
    return CellDisplay::show(text, *line, driver_.sheetCode(), false).text;
}

// A numeric cell is edited without its grouping and percent sign; a character cell without the
// blanks its mask pads it with.
QString CellGridModel::editText(int row, int column) const {
    const LineDefinition* line = lineAt(row);
    if (!isPeriodColumn(column) || !line)
        return driver_.grid().text(row, column);
    const QString shown =
        CellDisplay::show(driver_.grid().text(row, column), *line, driver_.sheetCode(), true).text;
    // The first group's display mask decides whether the whole row is character or numeric. data
    // uses the same test to choose the alignment.
    if (DisplayMask(line->groups[0].displayMask).isCharacter())
        return shown.trimmed();
    return GridTyping::editedForm(shown);
}

QVariant CellGridModel::data(const QModelIndex& index, int role) const {
    // An index outside the grid gives an empty variant for every role.
    if (!index.isValid() || !driver_.grid().contains(index.row(), index.column()))
        return {};
    const int row = index.row();
    const int column = index.column();
    const LineDefinition* line = lineAt(row);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::EditRole:
        return editText(row, column);
    case Qt::ToolTipRole:
        // Only the caption column has a tooltip, and it holds the full stored text.
        return column == CellGrid::CaptionColumn ? driver_.grid().text(row, column) : QVariant();
    case Qt::ForegroundRole:
        // A row without a loaded line is always drawn in plain black.
        return line && CellDisplay::isBlue(*line) ? TotalText : PlainText;
    case Qt::BackgroundRole:
        return Background;
    case Qt::TextAlignmentRole:
        if (column == CellGrid::CaptionColumn)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (column == CellGrid::SymbolColumn)
            return int(Qt::AlignCenter);
        // The caption and symbol columns are handled above. Period cells of character lines align
        // left; numeric cells and rows without a line align right.
        if (line && DisplayMask(line->groups[0].displayMask).isCharacter())
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CellGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows have no headers. A column heading is the caption title, the trimmed period heading, or
    // an empty string for the symbol column and any other column.
    if (orientation != Qt::Horizontal)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (section == CellGrid::CaptionColumn)
            return kCaptionHeading;
        if (isPeriodColumn(section))
            return driver_.grid().periods().heading(section).trimmed();
        return QString();
    case Qt::ForegroundRole:
        return HeadingText;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

Qt::ItemFlags CellGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const LineDefinition* line = lineAt(index.row());
    // A cell is editable only in a period column of a row with a loaded line that GridTyping does
    // not mark read-only. setData checks this same test before calling the driver.
    if (isPeriodColumn(index.column()) && line && !GridTyping::isReadOnly(*line))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CellGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The caption cell, the symbol cell, read-only cells and roles other than EditRole are refused
    // here and never reach the driver.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int column = index.column();
    CellGrid& grid = driver_.grid();
    // The driver receives the old text and the typed text, and it either returns the text to store
    // or cancels the edit.
    const CalculationDriver::EditOutcome outcome =
        driver_.AcceptEditedCell(row, column, grid.text(row, column), value.toString());
    // lastCommit_ is overwritten on every attempt that passes the editable check, cancelled or
    // not. cursorRow starts at the edited row and is replaced by the row the recomputation returns
    // only when the edit is taken.
    lastCommit_ = Commit{!outcome.cancel, row, column, row};
    if (outcome.cancel)
        return false;
    // The text stored is the one the driver returned, which may differ from what was typed.
    grid.setText(row, column, outcome.text);
    lastCommit_.cursorRow = driver_.RecomputeFollowingColumns(row, column);
    // A recomputation can rewrite many cells, so every period cell is normalized again afterwards.
    holdDisplayedTexts();
    return true;
}

void CellGridModel::holdDisplayedTexts() {
    // holding_ turns a nested call, made while the loop below is still running, into a no-op.
    if (holding_)
        return;
    holding_ = true;
    CellGrid& grid = driver_.grid();
    {
        // The inner block ends the ChangeBatch before holding_ is cleared, so anything that runs
        // when the batch ends still finds holding_ set.
        CellGrid::ChangeBatch batch(grid);
        for (int row = 0; row < grid.rowCount(); ++row) {
            const LineDefinition* line = lineAt(row);
            // lineAt fails for every row from the first failing one onward, because both of its
            // bounds only grow stricter with the row. The scan therefore stops at the first row
            // without a line.
            if (!line)
                break;
            for (int column = firstPeriodColumn(); column <= lastPeriodColumn(); ++column) {
                const CellDisplay::Shown shown =
                    CellDisplay::show(grid.text(row, column), *line, driver_.sheetCode(), false);
                // Only cells that the display reports as normalized are rewritten, with their held
                // form; every other cell is left untouched.
                if (shown.normalized)
                    grid.setText(row, column, shown.held);
            }
        }
    }
    holding_ = false;
}

void CellGridModel::gridReset() {
    // By this point the grid has already replaced its contents. The empty begin/end pair makes
    // views ask again for the row count, the column count and every cell.
    beginResetModel();
    endResetModel();
}

void CellGridModel::cellChanged(int row, int column) {
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

void CellGridModel::cellsChanged() {
    // An empty grid has no valid corner indexes, so nothing is emitted. Otherwise one range covers
    // every cell.
    if (rowCount() == 0 || columnCount() == 0)
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace vora
