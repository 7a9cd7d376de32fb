#pragma once

#include "calc/Amount.h"
#include "calc/CellGrid.h"
#include "calc/FormulaEvaluator.h"
#include "calc/FormulaOperands.h"
#include "calc/PreparedLine.h"
#include "calc/RateTables.h"
#include "calc/SheetTable.h"
#include "calc/SimplesGrid.h"
#include "sheets/Dictionary.h"
#include "shell/Prompter.h"
#include "store/CarriedValues.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vora {

class Session;
class SimplesComputation;
struct DeclarationContext;
struct LineDefinition;
struct TransportReference;

// A computed value out of range found by the range check: pending issue "990080" of a sheet,
// period and line.
struct OutOfRangeValue {
    QString messageCode; // "990080"
    QString sheetCode;
    QString periodLabel; // the trimmed month name for a monthly sheet; empty otherwise
    int item = 0;
    bool operator==(const OutOfRangeValue&) const = default;
};

// The one driver of the grid sheets "04A", "04B", "07" and "10": loads a sheet's stored values
// into the cell grid, fetches its transport lines, evaluates its formulas period column by
// period column, keeps the last computed value of every overridable line (kinds 3 and 4) in
// the carried values, validates edited cells, and writes the sheet back to its table. It serves
// the sheet on screen (the window's sheet, opened by ShowGridSheet) and the computation of
// sheets without display (ComputeSheet, RecomputeDeclaration), which replaces the grid.
//
// Every statement runs on the session's database; messages go through its message service.
// A store failure is told by its cause through the error handler (Retry runs the failed step
// again); a failure of a pass is shown with the critical icon and ends that pass. A sheet whose
// stored values, transports or rate tables could not be read is never saved: what is stored
// stays as it was.
class CalculationDriver : public SimplesGrid, private FormulaOperands {
public:
    // What the formula pass returns when every value was in range.
    static constexpr int NoLineOutOfRange = -1;
    // The range of a computed value: -99 999 999 999,99 to 999 999 999 999,99.
    static const Amount LowestValue;
    static const Amount HighestValue;
    static bool isInRange(Amount value) { return value >= LowestValue && value <= HighestValue; }
    // The sheets this driver computes.
    static bool isGridSheet(const QString& sheetCode);

    enum class SaveResult { Saved, Skipped, Failed };

    // The result of an edited cell's validation: whether the edit is cancelled, and the text
    // the cell holds afterwards (the grid takes it as the cell's value).
    struct EditOutcome {
        bool cancel = false;
        QString text;
    };
    // Where a window puts its cursor after the active sheet is shown again.
    struct GridCursor {
        int row = 0;
        int column = 0;
        bool operator==(const GridCursor&) const = default;
    };
    // How the recalculation before verification shows its progress: the caption of the
    // progress frame ("Executando cálculos e transportes") and the bar's value, 0 to 100.
    struct Progress {
        std::function<void(const QString&)> caption;
        std::function<void(int)> value;
    };
    using OutOfRangeRecorder = std::function<void(const OutOfRangeValue&)>;

    explicit CalculationDriver(Session& session);
    ~CalculationDriver() override;
    CalculationDriver(const CalculationDriver&) = delete;
    CalculationDriver& operator=(const CalculationDriver&) = delete;

    // The loaded sheet.
    CellGrid& grid() { return grid_; }
    const CellGrid& grid() const { return grid_; }
    const QString& sheetCode() const { return sheetCode_; }
    const SheetLines& lines() const;
    // The row of the line of an item in the loaded sheet; -1 when it has none.
    int rowOfItem(int item) const;
    CarriedValues& carriedValues() { return carried_; }
    SimplesComputation& simples() { return *simples_; }

    // The sheet a window shows (set by ShowGridSheet, cleared by CloseGridSheet).
    const QString& shownSheetCode() const { return shownSheetCode_; }

    // Run flags. The calculation mode is on while a declaration is computed without display;
    // callers that turn it on turn it off when they finish.
    bool calculationMode() const override { return calculationMode_; }
    void setCalculationMode(bool on) { calculationMode_ = on; }
    bool isPaintingSuspended() const { return paintingSuspended_; }
    void setPaintingSuspended(bool suspended) { paintingSuspended_ = suspended; }
    bool hasOpenedGridSheet() const { return openedGridSheet_; }
    // Failures shown since the driver was made, its formulas' and Simples functions' included
    // (the command line's exit status reads it).
    int failureCount() const { return failures_; }
    // The grid holds the loaded sheet's stored values and transports, read whole.
    bool isSheetLoaded() const { return sheetLoaded_; }

    // Loads a grid sheet into the cell grid and computes it. Without a sheet code, the sheet a
    // window shows, for display; with one, that sheet without display, saved at the end unless
    // its computation showed a failure. False when a read or the save failed, or a sheet
    // computed without display showed a failure (each already shown).
    bool OpenSheet(int presentation, const QString& periodKind, int valueGroups,
                   const QString& sheetCode = {});
    // OpenSheet without display: period kind "M" for "04A", "04B" and "10", "A" for "07";
    // other codes do nothing and give false.
    bool ComputeSheet(const QString& sheetCode, int presentation = Dictionary::ScreenPresentation);
    // A grid window loads its sheet: "07" with period kind "A", "04A", "04B" and "10" with
    // "M"; other codes do nothing and give false. False when the sheet could not be read.
    bool ShowGridSheet(const QString& sheetCode);
    // The window of the shown sheet closed.
    void CloseGridSheet() { shownSheetCode_.clear(); }

    // The transport pass over the lines of kinds 4 and 7. False when a fetched value could not
    // be read (already shown).
    bool RunTransports(const QString& sheetCode);
    // The formula pass over the lines of kinds 2 and 3, in one period column (2 to the last)
    // or, with column 0, in all of them. Returns the item number of the first line whose
    // value is out of range (the pass stops there), or NoLineOutOfRange.
    int RunFormulas(const QString& sheetCode, int column = 0);
    // The value a transport line fetches for a period (line given by its row).
    Amount EvaluateTransport(int row, int valueGroup, int period, int item);
    // The stored value of a line of another sheet for a period; 0 when there is none.
    Amount ReadStoredLine(const TransportReference& reference, int period);

    // Loads the stored rows of the loaded sheet, each into the column of its period (In_Mes,
    // or In_Trimestre of the annual sheet), and its carried values; a period without a row
    // shows as a sheet without rows does. False when the read failed or was cut short (already
    // shown).
    bool LoadSheetValues(const QString& sheetCode);
    // Rewrites the sheet's rows whole and saves its carried values, in one transaction.
    // Skipped while a message is on screen, when the grid holds another sheet, and when the
    // sheet was not read whole. Failed when the store refused it and the user gave up, or a
    // cell could not be stored (already shown); the grid keeps what it holds.
    SaveResult SaveSheetValues(const QString& sheetCode);

    // The validation run before the grid takes the new value of a period cell: the date
    // checks (170090, 170095, 080160), the recomputation of the column and its range check
    // (990080, which undoes the edit), and the carried value of a typed overridable line.
    // Messages are shown with the validation flag raised.
    EditOutcome AcceptEditedCell(int row, int column, QString previousValue, QString editedText);
    // Run after an accepted edit: for sheets "04A" and "04B" the columns from the current one
    // to the last are recomputed. Returns the row the cursor goes to: the nearest input line
    // below a line of kind 3 or 4, otherwise the current row.
    int RecomputeFollowingColumns(int currentRow, int currentColumn);

    // Computes every grid sheet of the declaration's sheet list, in order, and writes each
    // once, in one transaction: with the save flag its rows and carried values, otherwise its
    // carried values only. Turns the calculation mode off.
    // Stops at the first sheet that could not be read, computed or saved: nothing more is
    // saved. False then (already shown).
    bool RecomputeDeclaration(bool save);
    // Before the verification: sheet "07" is computed, saved and range-checked; the progress
    // moves by tens to 100. False when sheet "07" could not be computed or saved (already
    // shown); it is then neither saved nor checked.
    bool RecalculateForVerification(const Progress& progress = {});
    // Evaluates every formula of the loaded sheet in every period column and records each value
    // out of range.
    void CheckComputedRanges(const QString& sheetCode);
    void setOutOfRangeRecorder(OutOfRangeRecorder recorder) { recorder_ = std::move(recorder); }

    // Around commands that leave the sheet: the shown grid sheet is saved with the calculation
    // mode on, and later loaded again for display. Restoring gives where the cursor goes (the
    // sheet's first captation column and first focus line), or nothing when no grid sheet is
    // shown or the reload failed ("Restaura Grid: " and the failure, shown).
    SaveResult SaveActiveGridSheet();
    std::optional<GridCursor> RestoreActiveGridSheet();

    // The text a computed value takes in a cell of a line: its display mask, or its compact
    // format when the display mask is a percentage.
    QString cellTextOf(int row, Amount value) const;

    // SimplesGrid: the loaded sheet as the Simples computation sees it.
    std::optional<Amount> value(int item, int column) const override;
    QString text(int item, int column) const override;
    void setValue(int item, int column, Amount value) override;
    int monthOfColumn(int column) const override;
    void writeCarriedValue(int item, int period, int group, const QString& value) override;
    void runFormulas(int column) override;

private:
    // The prompter of the formulas and the Simples functions: the session's, each failure they
    // show (critical icon) counted among the driver's.
    class FailureCountingPrompter : public Prompter {
    public:
        FailureCountingPrompter(Prompter& prompter, int& failures)
            : prompter_(prompter)
            , failures_(failures) {}
        Answer ask(const Prompt& prompt) override;

    private:
        Prompter& prompter_;
        int& failures_;
    };

    // FormulaOperands: the cell grid read as formula operands.
    std::optional<Amount> itemValue(int item, int column) const override;

    const DeclarationContext& declaration() const;
    bool isSimplesSheet() const;
    bool runStoreStep(const std::function<void()>& step);
    bool loadAndCompute(int presentation, const QString& periodKind, const QString& code);
    // A grid sheet loaded and computed without display, not saved yet. False when it could
    // not be read or its computation showed a failure (already shown): it is not to be saved.
    bool computeUnsaved(const QString& sheetCode);
    void selectSheet(const QString& code, int presentation, const QString& periodKind);
    bool prepareSimples();
    void computeColumns();
    void prepareLines(const SheetLines& lines);
    void fillCaptions(const SheetLines& lines);
    void refreshMonthIndicators(int column, bool withoutRecomputation);
    SheetTable& tableNamed(const QString& table);
    void runTransportPass();
    Amount builtInTransport(const QString& name, int item);
    void readStoredRows(const QString& sheetCode);
    void fillValuesOfSheetWithoutRows();
    QList<int> lineFields(const QSqlRecord& row) const;
    void loadRow(const QSqlRecord& row, const QList<int>& fields, int column);
    void writeSheetRows(const QString& sheetCode);
    void storeRow(int column);
    bool saveCarriedValues(const QString& sheetCode);
    bool recomputeGridSheets(bool save);
    QVariant storedValueOf(int row, int column, const QString& tableColumn) const;
    QString declarationYear() const;
    void report(const QString& description);

    Session& session_;
    CellGrid grid_;
    CarriedValues carried_;
    FailureCountingPrompter engineMessages_;
    FormulaEvaluator evaluator_;
    RateTables rateTables_;
    bool rateTablesLoaded_ = false;
    std::unique_ptr<SimplesComputation> simples_;

    QString sheetCode_;
    QString shownSheetCode_;
    SheetTable table_;
    QHash<QString, SheetTable> tables_;
    QList<PreparedLine> prepared_;
    std::array<int, 100> itemRows_{};

    bool calculationMode_ = false;
    bool paintingSuspended_ = false;
    bool openedGridSheet_ = false;
    bool sheetLoaded_ = false;
    int failures_ = 0;
    OutOfRangeRecorder recorder_;
};

} // namespace vora
