#pragma once

#include "calc/Amount.h"
#include "sheets/ListChoice.h"
#include "sheets/ListColumn.h"
#include "sheets/ListEditMode.h"
#include "sheets/ListFieldDescription.h"
#include "sheets/ListFocus.h"
#include "sheets/ListOkOutcome.h"
#include "sheets/ListRow.h"
#include "sheets/ListRowStore.h"
#include "sheets/ListSheetContext.h"
#include "sheets/ProcessNumber.h"
#include "sheets/RowMessage.h"
#include "shell/FieldGroups.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace vora {

class Database;

// The list-and-detail editing shared by the list sheets 05, 06, 08 and 09: a list of the
// declaration's rows above, the detail area of one row below, and the modes "GRID" (browsing),
// "INCLUIR" (adding) and "ALTERAR" (changing the current row). Nothing is written until "&Ok"
// succeeds or a row is deleted; every write renumbers the rows in its transaction. Reading
// never writes: the rows are held with the order numbers 1, 2, 3, ... of their place in the
// list, which is what the next write stores.
//
// A window binds its widgets to the columns of fields() and listColumns(), calls the actions
// (include, change, ok, cancel, deleteCurrent), passes typed keys through filterKey, reports
// entering and leaving fields, and after each call reads back the texts, enabled and locked
// states, colours, focus and button states. Messages come back as data (RowMessage); the
// caller shows them through the message service (showRowMessage). Store failures throw
// DatabaseError for the caller's error handling.
class ListSheetEditor {
public:
    static constexpr int MaxRows = 999;

    virtual ~ListSheetEditor() = default;
    ListSheetEditor(const ListSheetEditor&) = delete;
    ListSheetEditor& operator=(const ListSheetEditor&) = delete;

    const QString& sheetCode() const { return sheetCode_; }
    const QString& table() const { return store_.table(); }
    // "N" or "Nu_Ordem".
    const QString& orderColumn() const { return store_.orderColumn(); }
    // The sheet's title from the dictionary (No_Descricao of DIC_FICHAS).
    QString title() const;
    const ListSheetContext& context() const { return context_; }

    // The detail fields in the order the window visits them; derived ones are shown, never typed.
    const QList<ListFieldDescription>& fields() const { return fields_; }
    // The field of a column, the name compared without regard to case; nullptr when unknown.
    const ListFieldDescription* field(const QString& column) const;
    // The list's columns, the order number first.
    virtual QList<ListColumn> listColumns() const = 0;
    // The text of the label under the list; empty for a sheet whose totals stand at the foot
    // of its columns.
    virtual QString totalText() const = 0;

    // Opening the sheet: reads the rows and browses from the first row. Writes nothing.
    void open();
    // Stores the order numbers 1, 2, 3, ... of the rows in list order and reads them again;
    // the cursor stays where it was.
    void renumber();

    const QList<ListRow>& rows() const { return rows_; }
    int rowCount() const { return int(rows_.size()); }
    // The current row of the list; -1 when the list is empty.
    int currentIndex() const { return current_; }
    // Moves the list cursor (browsing only); false when not possible.
    bool setCurrentIndex(int index);
    // The index of the row with an order number; -1 when none has it.
    int indexOfOrder(int order) const;
    // A list cell as the list shows it.
    QString cellText(int index, const QString& column) const;
    // A stored row for other software: the order number, then every field by column with
    // its stored text; amounts canonical ("-1234.56", "." before two decimals, no grouping),
    // flags "1" or "0".
    QVariantMap canonicalRow(int index) const;

    ListEditMode mode() const { return mode_; }
    QString modeText() const { return listEditModeText(mode_); }
    bool isEditing() const { return mode_ != ListEditMode::Grid; }
    // The buttons: "&Incluir" while browsing with fewer than 999 rows; "Al&terar" and
    // "E&xcluir" while browsing with a row. "&Ok" and "&Cancelar" while editing.
    bool canInclude() const;
    bool canChange() const;
    bool canDelete() const;
    // Where the focus goes after the last action.
    const ListFocus& focus() const { return focus_; }

    // The detail area: the text of a field (the current row's while browsing, the pending
    // row's while editing), whether it is enabled, locked (read-only) and its background.
    QString fieldText(const QString& column) const;
    bool isFieldEnabled(const QString& column) const;
    bool isFieldLocked(const QString& column) const;
    QColor fieldBackground(const QString& column) const;
    // The entries of a drop-down field; empty for other fields.
    QList<ListChoice> choices(const QString& column) const;
    // The longest text the field takes now (the process number's by its kind); 0 for no limit.
    int maxLength(const QString& column) const;
    // The key filter of a field: the character the field receives for a typed one, or a null
    // QChar when the key is refused. Backspace passes; other control characters are refused.
    // `currentText` is the field's text without its selection, `cursor` where the key goes in
    // it (-1: at its end).
    QChar filterKey(const QString& column, const QString& currentText, QChar typed, int cursor = -1) const;
    // Whether a whole value could have been typed, pasted or chosen in the field (the command
    // line gives values this way); an amount as TypedAmount reads it, never negative.
    bool acceptsValue(const QString& column, const QString& text) const;

    // "&Incluir": a new row in the detail area, mode "INCLUIR". False when not possible.
    bool include();
    // "Al&terar": the current row in the detail area, mode "ALTERAR". False when not possible.
    bool change();
    // "Al&terar" with the focus on a field rather than where a change starts (the field an issue
    // of the row names), when the field is enabled once the change has begun.
    bool changeAtField(const QString& column);
    // A field's new text while editing; the sheet reacts (other fields may change). False,
    // changing nothing, when not editing, the field is unknown, disabled, or refuses the value.
    // An amount field holds the amount read, with two decimals and no grouping ("15000,50").
    bool setField(const QString& column, const QString& text);
    // The message of a text an amount field refuses (an amount it cannot read, or a negative
    // one), the focus then on the field; nothing for a text the field takes or another field.
    std::optional<RowMessage> amountRefusal(const QString& column, const QString& text);
    // The focus enters a field (remembers its value; the process number takes its editing form).
    void enterField(const QString& column);
    // The focus leaves a field (not towards "&Cancelar"): the field's own check. On refusal the
    // field is already put back and keeps the focus.
    std::optional<RowMessage> leaveField(const QString& column);
    // "&Ok": the row checks in order, then the row is written and the rows renumbered.
    ListOkOutcome ok();
    // "&Cancelar": the pending row is discarded.
    void cancel();
    // The question "E&xcluir" asks before deleting (001160, Yes/No).
    static RowMessage deleteQuestion();
    // Deletes the current row after the caller's confirmation; false when there is none.
    bool deleteCurrent();

    // The row in the detail area while editing.
    const ListRow& pendingRow() const { return pending_; }

protected:
    // The sheet's rows are in the table that stores its code.
    ListSheetEditor(const Database& database, const ListSheetContext& context, QString sheetCode,
                    QString orderColumn, QString orderBy, QList<ListFieldDescription> fields);

    // What a new row starts with, besides the amounts at 0.
    virtual void fillNewRow(ListRow& row) const;
    // Field states and remembered values after "&Incluir" or "Al&terar".
    virtual void rowStarted() {}
    // Field states after returning to browsing (opening, "&Ok", "&Cancelar", a deletion).
    virtual void browsingStarted() {}
    virtual void fieldChanged(const QString& column);
    virtual void fieldEntered(const QString& column);
    virtual std::optional<RowMessage> checkLeavingField(const QString& column);
    // The row checks of "&Ok", in order, stopping at the first failure.
    virtual std::optional<RowMessage> checkRow() = 0;
    // A message shown as a valid row is written.
    virtual std::optional<RowMessage> noticeOnWriting() const { return std::nullopt; }
    // The derived columns and normalised values of the row to write.
    virtual void completeRowForWriting(ListRow& row) const;
    // Where the list cursor goes after adding: the new row, or the last row in list order.
    virtual bool cursorOnLastRowAfterAdding() const { return false; }
    virtual ListFocus focusOnStart() const;
    virtual bool isFieldEnabledNow(const QString& column) const;
    virtual QString browsedFieldText(const ListRow& row, const QString& column) const;
    virtual QString cellTextOf(const ListRow& row, const QString& column) const;
    virtual QList<ListChoice> choicesOf(const QString& column) const;
    // The kind of the pending or current row's process number (sheets 08 and 09).
    virtual ProcessKind processKindOf(const ListRow& row) const;
    // The field colours after a change of mode or of the fields' states.
    virtual void applyFieldColours();

    // Cor_Campos: the fields whose tags the selector chooses take the colour choice; its
    // always-grey tags turn grey.
    void Cor_Campos(int selector, ColourChoice choice);

    const Database& database() const { return database_; }
    ListRow& pending() { return pending_; }
    const ListRow& pending() const { return pending_; }
    // The pending row as it was when "&Incluir" or "Al&terar" was pressed.
    const ListRow& rowAtStart() const { return rowAtStart_; }
    // The row the detail area shows: the pending row while editing, else the current row.
    const ListRow& shownRow() const;
    // The text of a field when the focus entered it (or when the edit began).
    QString valueOnEntering(const QString& column) const;
    void setFocus(const ListFocus& focus) { focus_ = focus; }
    // The amount a field's text stands for, with two decimals; 0 when it is not an amount.
    static Amount amountOf(const QString& text);

private:
    void reload();
    void writeAndReload(const std::function<void()>& write);
    void setRows(QList<ListRow> rows);
    void browse(int currentIndex);
    int indexOfSequence(qint64 sequence) const;
    ListFocus browsingFocus() const;

    const Database& database_;
    ListSheetContext context_;
    QString sheetCode_;
    ListRowStore store_;
    QList<ListFieldDescription> fields_;

    QList<ListRow> rows_;
    int current_ = -1;
    int currentBeforeEdit_ = -1;
    ListEditMode mode_ = ListEditMode::Grid;
    ListRow pending_;
    ListRow rowAtStart_;
    QHash<QString, QString> valuesOnEntering_;
    QHash<QString, QColor> colours_;
    ListFocus focus_;
};

} // namespace vora
