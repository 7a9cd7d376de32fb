#pragma once

#include "sheets/SheetList.h"

#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace vora {

class Session;

// The window of one sheet of the open declaration, shown maximised in the main window's sheet
// area under a title label (lblTituloForm) with the sheet's description. The windows of the
// sheets derive from it and put their fields in body().
class SheetWindow : public QWidget {
    Q_OBJECT

public:
    SheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);

    const SheetListEntry& sheet() const { return sheet_; }
    const QString& sheetCode() const { return sheet_.code; }
    QLabel* titleLabel() const { return title_; }

    // The help topic of the sheet.
    int helpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }

    // Atualiza_Campos: commits the pending edit of the focused field (a grid cell is confirmed
    // and the sheet saved; a field is left as if the user had moved on). The main window calls
    // it before every command and before it closes. False when the store could not keep the
    // pending edit: the window has told the user why and still shows what was typed. True when
    // it was saved or nothing was pending (an entry refused by the sheet's checks was shown and
    // is not kept).
    virtual bool Atualiza_Campos() { return true; }

    // The user gave up a pending edit that could not be saved: closing the window saves nothing.
    void discardPendingEdit() { pendingEditDiscarded_ = true; }
    bool isPendingEditDiscarded() const { return pendingEditDiscarded_; }

    // A list sheet in the middle of adding or changing a row: the window's close box is then
    // refused without a message (Sair still closes).
    virtual bool isEditingRow() const { return false; }

    // Puts the cursor on the field of a column (on a list sheet, of the current row), scrolled
    // into view; false when the sheet shows no such field that can take it.
    virtual bool focusField(const QString& column) {
        Q_UNUSED(column);
        return false;
    }

protected:
    Session& session() const { return session_; }
    // Runs a step that works on the store; each failure is told by its cause and the step runs
    // again when the user answers Retry. False when the step was given up.
    bool guarded(const std::function<void()>& step);
    QVBoxLayout* body() const { return body_; }

private:
    Session& session_;
    SheetListEntry sheet_;
    int helpContext_ = 0;
    bool pendingEditDiscarded_ = false;
    QLabel* title_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

} // namespace vora
