#pragma once

#include "sheets/GridTyping.h"
#include "sheets/LineDefinition.h"

#include <QClipboard>
#include <QLineEdit>
#include <functional>

namespace vora {

// The editor of a period cell of a grid sheet: each typed character goes through the typing
// rules of the cell's line; a minus sign that the line's sign rule allows is confirmed first.
// Text that comes in otherwise (pasted from the clipboard or the mouse selection, dropped) is
// taken as the line takes a paste: a number whole or not at all, with the amount's message
// when it is refused; other text character by character, as if it were typed.
class GridCellEditor : public QLineEdit {
    Q_OBJECT

public:
    // Asks the question before a minus sign; true on Yes.
    using NegativeConfirmation = std::function<bool(const NegativeValueQuestion&)>;
    // Shows the message, by its code, of a text the cell refused.
    using RefusalNotice = std::function<void(const QString& code)>;

    GridCellEditor(const LineDefinition& line, NegativeConfirmation confirm, RefusalNotice refuse,
                   QWidget* parent = nullptr);

    const LineDefinition& line() const { return line_; }
    // The cell as the typing rules see it.
    GridTyping::CellText cellText() const;
    // Applies what a typed character does; false when the key was lost.
    bool type(QChar key);
    // Takes a pasted or dropped text at the cursor, in place of the selection.
    void paste(const QString& text);
    // The cursor at the start or the end of the text, nothing selected.
    bool isCursorAtStart() const;
    bool isCursorAtEnd() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void pasteFrom(QClipboard::Mode mode);
    // Applies a rule's outcome; false when the text stays as it was.
    bool apply(const GridTyping::Outcome& outcome);

    LineDefinition line_;
    NegativeConfirmation confirm_;
    RefusalNotice refuse_;
};

} // namespace vora
