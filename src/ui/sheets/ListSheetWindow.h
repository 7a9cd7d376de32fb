#pragma once

#include "SheetWindow.h"
#include "sheets/ListSheetEditor.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vora {

// The window of a list sheet ("05", "06", "08", "09"): the list of the declaration's rows above
// with its total label or column totals at the foot, the detail area of one row below, and
// the buttons "&Incluir", "Al&terar", "E&xcluir", which give way to "&Ok" and "&Cancelar" while
// a row is added or changed. Everything but the widgets is the sheet's editor: after each
// action the window reads back the texts, states, colours, buttons and focus.
//
// A typed text reaches the editor when its field is left (or before "&Ok"); choices and
// check boxes reach it at once. Leaving a field runs its own check, except towards
// "&Cancelar"; a refusal is shown once the focus change is over, and the field takes the focus
// back.
//
// A row whose write the store refuses (disk full, write-protected) is told by its cause, with
// Retry where the failure offers it, and stays in the detail area as typed, the list unchanged.
//
// Derived windows name themselves and call initialise() with the rows of their detail area.
class ListSheetWindow : public SheetWindow {
    Q_OBJECT

public:
    ~ListSheetWindow() override;

    ListSheetEditor& editor() const { return *editor_; }
    QTableWidget* list() const { return list_; }
    // The label under the list ("Total Rendimentos :  ..."); hidden for a sheet whose totals
    // stand at the foot of its columns.
    QLabel* totalLabel() const { return total_; }
    // The foot of the list's columns; nullptr for a sheet with a total label.
    QTableWidget* footer() const { return footer_; }
    // The widget of a detail field by its column: a line edit, a multi-line text, a combo box,
    // a check box, or a label for a field the sheet fills itself.
    QWidget* fieldWidget(const QString& column) const;
    QPushButton* includeButton() const { return include_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // "GRID", "INCLUIR" or "ALTERAR".
    QString modeText() const { return editor_->modeText(); }

    // While a row is added or changed: the typed text of the focused field is taken and the
    // row goes through "&Ok". A valid row is written; a refused one shows its message and
    // stays in the detail area (a window closed afterwards discards it). False when the store
    // could not write the row, which stays in the detail area.
    bool Atualiza_Campos() override;
    bool isEditingRow() const override { return editor_->isEditing(); }
    // The current row is taken for a change ("Al&terar") with the cursor on the field, so that
    // what is wrong there is corrected at once. A row already being added or changed, or a
    // database opened for viewing only, keeps its mode: the field takes the cursor if it can.
    bool focusField(const QString& column) override;

protected:
    ListSheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent);

    // Builds the widgets and lays the detail area out: each inner list is one line of fields,
    // each field its caption and its cell. Called at the end of the derived constructor.
    void initialise(const QList<QStringList>& detailRows);
    // The cell of a field in the detail area; by default its widget.
    virtual QWidget* detailCell(const QString& column);
    // The foot of a list column; a sheet that has one returns true from hasColumnFooter.
    virtual bool hasColumnFooter() const { return false; }
    virtual QString columnFooter(const QString&) const { return {}; }
    // After "&Incluir" or "Al&terar".
    virtual void editStarted() {}
    // After the widgets were brought in line with the editor.
    virtual void refreshed() {}

    // Brings every widget in line with the editor (list, totals, fields, buttons).
    void refresh();
    // Brings the detail area and the buttons in line with the editor (the rows are unchanged).
    void refreshDetail();
    // Puts the focus where the editor says.
    void applyFocus();
    // A typed text goes to the editor; false when the field refused it (the widget then shows
    // the editor's text again). An amount the field cannot read is told by its message, deferred.
    bool commitText(const QString& column);
    // Runs an action that reaches the store; after a store failure (shown by the error
    // handler) the window shows the editor's state again.
    void guardedRefreshing(const std::function<void()>& action);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createFieldWidget(const ListFieldDescription& field);
    void createList();
    void createButtons();
    void layOutDetail(QGridLayout* grid, const QList<QStringList>& detailRows);
    void orderTabs();

    void refreshList();
    void fitColumnsToList();
    int widestTextColumn() const;
    void fitHeaderHeight();
    void refreshFooter();
    void refreshFields();
    void refreshField(const ListFieldDescription& field);
    void refreshButtons();

    void onInclude();
    void onChange();
    // "Al&terar", with the focus on a field when one is given.
    void changeRow(const QString& focusedColumn);
    void onDelete();
    void onOk();
    void onCancel();
    void onListRowChanged(int row);
    void onChoice(const QString& column);
    void onFlag(const QString& column, bool checked);

    void fieldEntered(const QString& column);
    void fieldLeft(const QString& column);
    // Shows a refusal once the focus change under way is over.
    void deferRefusal(RowMessage refusal);
    void showDeferredRefusal();
    void showMessage(const RowMessage& message, const QString& modeText);
    // "&Ok" on the pending row; false when the store could not write it.
    bool writePendingRow();
    void enableNavigation();
    bool filterFieldKey(const QString& column, QObject* watched, QKeyEvent* event);
    // The text of a field's widget in the form the editor stores.
    QString widgetText(const QString& column) const;
    QString storedForm(const QString& column, const QString& shown) const;
    QString focusedField() const;
    QString columnOf(QObject* widget) const;

    std::unique_ptr<ListSheetEditor> editor_;
    QTableWidget* list_ = nullptr;
    QTableWidget* footer_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton* include_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QHash<QString, QWidget*> fields_;
    QHash<QString, QLabel*> captions_;
    // The width of each list column's heading and cells.
    QList<int> contentWidths_;

    // A refusal of the field just left (or of the text it was given), shown once the focus
    // change is over.
    std::optional<RowMessage> deferredRefusal_;
    // Atualiza_Campos showed the refusal of the pending row: closing does not show it again.
    bool pendingRowRefused_ = false;
    bool refreshing_ = false;
};

} // namespace vora
