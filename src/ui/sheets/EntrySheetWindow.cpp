/*
 * Base window for sheets bound to one record. makeField creates and registers each field widget,
 * and subclasses supply the field list, the check, the record values and the save. Leaving a field
 * runs the check and the save at once, but any message or save failure waits for a zero-delay
 * timer, so dialogs open only after the focus change has finished. busy_ stops focus changes
 * caused by the window's own work from starting another check, and closing_ stops that path once
 * closing begins. Atualiza_Campos and closing judge every field silently and then save.
 */
#include "EntrySheetWindow.h"

#include "EntryFieldCombo.h"
#include "EntryFieldEdit.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTimer>
#include <utility>

namespace vora {

namespace {

// Widgets are named after the column they are bound to, with the prefix of their kind.
QString objectNameFor(const SheetEntryField& field) {
    switch (field.kind) {
    case EntryKind::Uf:
    case EntryKind::Municipality:
        return QStringLiteral("cbo") + field.column;
    case EntryKind::Digits:
        return (field.hasMask() ? QStringLiteral("TDBM") : QStringLiteral("txt")) + field.column;
    default:
        return QStringLiteral("txt") + field.column;
    }
}

bool isListField(const SheetEntryField& field) {
    return field.kind == EntryKind::Uf || field.kind == EntryKind::Municipality;
}

} // namespace

EntrySheetWindow::EntrySheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : SheetWindow(session, sheet, parent) {
    // Loading a sheet lowers the indicator of user-triggered checks; each check raises it.
    session.messages().setValidationEnabled(false);
}

bool EntrySheetWindow::Atualiza_Campos() {
    return commitSilently();
}

QWidget* EntrySheetWindow::makeField(const SheetEntryField& field) {
    QWidget* widget = nullptr;
    if (isListField(field)) {
        auto* list = new EntryFieldCombo(field, this);
        // Each lambda captures the column by value, so the handlers find their field by name in
        // widgets_, not through the sender.
        connect(list, &EntryFieldCombo::left, this, [this, column = field.column] { fieldLeft(column); });
        // Only a list that can be typed into has an edit, so a choose-only list never reports a
        // paste.
        if (EntryFieldEdit* typed = list->entryEdit())
            connect(typed, &EntryFieldEdit::pasted, this,
                    [this, column = field.column] { fieldPasted(column); });
        widget = list;
    } else {
        auto* line = new EntryFieldEdit(field, this);
        connect(line, &EntryFieldEdit::left, this, [this, column = field.column] { fieldLeft(column); });
        connect(line, &EntryFieldEdit::pasted, this, [this, column = field.column] { fieldPasted(column); });
        widget = line;
    }
    widget->setObjectName(objectNameFor(field));
    auto* caption = new QLabel(field.caption, this);
    caption->setObjectName(QStringLiteral("lbl") + field.column);
    // The buddy lets the caption's mnemonic move the focus to the field.
    caption->setBuddy(widget);
    widgets_.insert(field.column, widget);
    captions_.insert(field.column, caption);
    return widget;
}

EntryFieldEdit* EntrySheetWindow::edit(const QString& column) const {
    // qobject_cast returns nullptr when the column's widget is of the other kind, which is how
    // edit and combo tell the two kinds apart.
    return qobject_cast<EntryFieldEdit*>(widgets_.value(column));
}

EntryFieldCombo* EntrySheetWindow::combo(const QString& column) const {
    return qobject_cast<EntryFieldCombo*>(widgets_.value(column));
}

void EntrySheetWindow::setPage(QLayout* page) {
    auto* fields = new QWidget;
    // The inner widget takes the layout. widgetResizable lets it grow with the scroll area, which
    // scrolls only when the window is smaller than the page.
    fields->setLayout(page);
    page_ = new QScrollArea;
    page_->setObjectName(QStringLiteral("scrCampos"));
    page_->setWidgetResizable(true);
    page_->setFrameShape(QFrame::NoFrame);
    page_->setWidget(fields);
    // Stretch factor 1 gives the page the body's spare room.
    body()->addWidget(page_, 1);
}

bool EntrySheetWindow::focusField(const QString& column) {
    QWidget* widget = fieldWidget(column);
    // An unknown or disabled field returns false and leaves the focus where it is.
    if (!widget || !widget->isEnabled())
        return false;
    // The field is scrolled into view first, because the page may be taller than the window.
    if (page_)
        page_->ensureWidgetVisible(widget);
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}

void EntrySheetWindow::addToGrid(QGridLayout* grid, const QString& column, int row, int labelColumn,
                                 int span) {
    grid->addWidget(captions_.value(column), row, labelColumn);
    grid->addWidget(widgets_.value(column), row, labelColumn + 1, 1, span);
}

void EntrySheetWindow::setWidthInCharacters(QWidget* field, int characters) {
    // A fixed 24 pixels is added for the frame and button. For example, an average width of 8
    // pixels and 2 characters give a maximum width of 8*2+24 = 40.
    constexpr int kFrameAndButton = 24;
    field->setMaximumWidth(field->fontMetrics().averageCharWidth() * characters + kFrameAndButton);
}

void EntrySheetWindow::showRecordValues() {
    for (const SheetEntryField& field : sheetFields())
        showRecordValue(field.column);
}

void EntrySheetWindow::showRecordValue(const QString& column) {
    // The method picks the handling by widget kind; a column without a widget is ignored.
    if (EntryFieldEdit* line = edit(column))
        line->setStoredValue(recordValue(column));
    else if (EntryFieldCombo* list = combo(column))
        list->setStoredValue(recordValue(column));
}

QString EntrySheetWindow::widgetValue(const QString& column) const {
    if (EntryFieldEdit* line = edit(column))
        return line->storedValue();
    if (EntryFieldCombo* list = combo(column))
        return list->storedValue();
    return {};
}

void EntrySheetWindow::fieldLeft(const QString& column) {
    // Focus changes caused by the window's own work arrive while busy_ is set, so they judge
    // nothing. Once closing, closeEvent does the judging instead.
    if (busy_ || closing_)
        return;
    // The rollback restores busy_ on every exit, including the early return below.
    QScopedValueRollback<bool> guard(busy_, true);
    FieldVerdict verdict;
    // When guarded returns false, nothing is shown again, saved or queued for this field.
    if (!guarded([&] { verdict = enterValue(column, widgetValue(column)); }))
        return;
    showRecordValue(column);
    fieldEntered(column);
    // Only an accepted value is saved. A save error is stored rather than shown, so no dialog
    // opens during the focus change.
    if (verdict.accepted) {
        try {
            saveRecord();
        } catch (const DatabaseError& error) {
            failedSave_ = error;
        }
    }
    // A message is kept only when the verdict has one. A later leave that happens before the timer
    // fires replaces it.
    if (verdict.message)
        pendingMessage_ = PendingMessage{column, *verdict.message, verdict.accepted};
    // A message box opened in the middle of a focus change leaves the focus nowhere once it
    // closes: the messages wait until the focus has reached where the user sent it.
    if (failedSave_ || pendingMessage_)
        QTimer::singleShot(0, this, &EntrySheetWindow::showPendingMessage);
}

// After a notice the focus goes where the user was going; after a refusal it stays in the field.
void EntrySheetWindow::showPendingMessage() {
    // The save failure is reported first, and even when no field message is waiting.
    reportFailedSave();
    if (!pendingMessage_)
        return;
    // The message is taken out of the member before it is shown, so a nested call during the
    // message box finds nothing pending.
    const PendingMessage pending = *std::exchange(pendingMessage_, std::nullopt);
    // The message is dropped if the window is closing or hidden.
    if (closing_ || !isVisible())
        return;
    // A QPointer is used because the focus widget may be destroyed while the message runs. In that
    // case data() is null and the focus is not moved.
    QPointer<QWidget> next = QApplication::focusWidget();
    pending.message.show(session().messages());
    QWidget* focus = pending.accepted ? next.data() : fieldWidget(pending.column);
    // isVisible is checked again because the window may have been closed while the message box was
    // open.
    if (focus && isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

// The failure is told by its cause; Retry saves again.
void EntrySheetWindow::reportFailedSave() {
    if (!failedSave_)
        return;
    const DatabaseError failure = *std::exchange(failedSave_, std::nullopt);
    // Closing saves again and tells its own failure.
    if (!closing_ && session().errors().Trata_Erro(failure) == int(Answer::Retry))
        saveRetrying();
}

void EntrySheetWindow::fieldPasted(const QString& column) {
    // Only free-text fields: a code is judged when its field is left.
    const SheetEntryField* field = nullptr;
    // If several fields share the column, the last one wins. A column that is not among the
    // sheet's fields makes the paste do nothing.
    for (const SheetEntryField& candidate : sheetFields()) {
        if (candidate.column == column)
            field = &candidate;
    }
    if (!field || (field->kind != EntryKind::Text && field->kind != EntryKind::Email))
        return;
    // On a paste the check runs with no message and its verdict is ignored. The save runs when
    // guarded succeeds, and fieldEntered runs in every case.
    QScopedValueRollback<bool> guard(busy_, true);
    if (guarded([&] { enterValue(column, widgetValue(column)); }))
        saveRetrying();
    fieldEntered(column);
}

bool EntrySheetWindow::commitSilently() {
    QScopedValueRollback<bool> guard(busy_, true);
    // Nothing is saved when judging returned false.
    return judgeFieldsSilently() && saveRetrying();
}

bool EntrySheetWindow::saveRetrying() {
    return session().errors().runRetrying([this] { saveRecord(); });
}

bool EntrySheetWindow::judgeFieldsSilently() {
    return guarded([this] {
        // Each field is checked in turn and its verdict is ignored. The record's value is then
        // shown again, so a refused value goes back on screen to what the record kept.
        for (const SheetEntryField& field : sheetFields()) {
            enterValue(field.column, widgetValue(field.column));
            showRecordValue(field.column);
            fieldEntered(field.column);
        }
    });
}

void EntrySheetWindow::closeEvent(QCloseEvent* event) {
    // closing_ is set once, so any later close event goes straight to the base handler without
    // committing again.
    if (!closing_) {
        closing_ = true;
        // busy_ stops fieldLeft from reacting to the focus changes that closing causes.
        QScopedValueRollback<bool> guard(busy_, true);
        // An edit the user gave up skips judging and saving. Otherwise closeSheet runs only when
        // judging succeeded, and it retries on store failures.
        if (isPendingEditDiscarded())
            guarded([this] { discardRecord(); });
        else if (judgeFieldsSilently())
            session().errors().runRetrying([this] { closeSheet(); });
    }
    // The base handler runs on every close event, whatever the commit's result.
    SheetWindow::closeEvent(event);
}

} // namespace vora
