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
    // it before every command and before it closes. Throwing is allowed: callers that must go
    // on catch.
    virtual void Atualiza_Campos() {}

    // A list sheet in the middle of adding or changing a row: the window's close box is then
    // refused without a message (Sair still closes).
    virtual bool isEditingRow() const { return false; }

protected:
    Session& session() const { return session_; }
    // Runs a step that works on the store; a failure goes to the common error handler and
    // gives false.
    bool guarded(const std::function<void()>& step);
    QVBoxLayout* body() const { return body_; }

private:
    Session& session_;
    SheetListEntry sheet_;
    int helpContext_ = 0;
    QLabel* title_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

} // namespace vora
