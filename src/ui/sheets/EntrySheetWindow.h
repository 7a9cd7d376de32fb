#pragma once

#include "SheetWindow.h"
#include "sheets/FieldVerdict.h"
#include "sheets/SheetEntryField.h"
#include "store/Database.h"

#include <QHash>
#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLayout;
class QScrollArea;

namespace vora {

class EntryFieldCombo;
class EntryFieldEdit;

// The frame of the sheets whose fields are bound to one row of the open declaration (sheets 02
// and 03). Each field shows its record's value; leaving it hands its text to the sheet's check,
// shows the check's message, shows the record's value again and saves the record. A refused
// entry keeps the focus in its field. Atualiza_Campos and closing commit every field without
// messages (a refused value goes back to the last accepted one) and save.
//
// A save the store refuses (disk full, write-protected) is told by its cause, with Retry where
// the failure offers it; the record keeps what was typed, so the fields go on showing it and
// the next save writes it.
class EntrySheetWindow : public SheetWindow {
    Q_OBJECT

public:
    EntrySheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);

    bool Atualiza_Campos() override;

    // The widget bound to a column (an EntryFieldEdit or an EntryFieldCombo); nullptr when none.
    QWidget* fieldWidget(const QString& column) const { return widgets_.value(column); }

    bool focusField(const QString& column) override;

protected:
    // The sheet under the window.
    virtual const QList<SheetEntryField>& sheetFields() const = 0;
    virtual FieldVerdict enterValue(const QString& column, const QString& text) = 0;
    virtual QString recordValue(const QString& column) const = 0;
    virtual void saveRecord() = 0;
    // What closing the window does with the sheet once its fields are committed.
    virtual void closeSheet() { saveRecord(); }
    // What closing the window does with the sheet when the user gave its unsaved edit up.
    virtual void discardRecord() {}
    // After a field was judged and shows its record's value again: what else follows from it.
    virtual void fieldEntered(const QString& column) { Q_UNUSED(column); }

    // Makes the widget of a field (a list for UF and municipality fields) and binds it.
    QWidget* makeField(const SheetEntryField& field);
    EntryFieldEdit* edit(const QString& column) const;
    EntryFieldCombo* combo(const QString& column) const;
    // Shows the fields laid out on a page, which scrolls when the window is too small for it.
    void setPage(QLayout* page);
    // Adds a field's caption and widget to a grid row, the widget spanning some columns.
    void addToGrid(QGridLayout* grid, const QString& column, int row, int labelColumn, int span = 1);
    QLabel* captionOf(const QString& column) const { return captions_.value(column); }
    // A short field is as wide as so many characters of its font, and its frame.
    static void setWidthInCharacters(QWidget* field, int characters);

    // Shows the record's values in every field.
    void showRecordValues();
    void showRecordValue(const QString& column);
    QString widgetValue(const QString& column) const;

    // Leaving a field: the check with its message, and the focus kept on a refusal.
    void fieldLeft(const QString& column);
    // Every field judged without messages, then the record saved; false when the store failed
    // (the failure was shown).
    bool commitSilently();
    // Saves the record, telling each failure by its cause and trying again on Retry; false
    // when the user gave the save up.
    bool saveRetrying();

    void closeEvent(QCloseEvent* event) override;

private:
    // A field's message waiting for the focus change that judged the field to end.
    struct PendingMessage {
        QString column;
        FieldMessage message;
        bool accepted = false;
    };

    void fieldPasted(const QString& column);
    bool judgeFieldsSilently();
    void showPendingMessage();
    void reportFailedSave();

    QHash<QString, QWidget*> widgets_;
    QHash<QString, QLabel*> captions_;
    QScrollArea* page_ = nullptr;
    bool busy_ = false;
    bool closing_ = false;
    std::optional<PendingMessage> pendingMessage_;
    // The save of the field just left failed; told once the focus change is over.
    std::optional<DatabaseError> failedSave_;
};

} // namespace vora
