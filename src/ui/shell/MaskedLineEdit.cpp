#include "MaskedLineEdit.h"

namespace vora {

MaskedLineEdit::MaskedLineEdit(QWidget* parent)
    : QLineEdit(parent) {}

int MaskedLineEdit::firstBlankPosition() const {
    const QString mask = inputMask();
    if (mask.isEmpty())
        return -1;
    // inputMask() ends with ";" and the blank character.
    const QString blankPart = mask.section(u';', -1);
    const QChar blank = blankPart.isEmpty() ? QChar(u' ') : blankPart.at(0);
    return displayText().indexOf(blank);
}

void MaskedLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    keepCursorAtFirstBlank();
}

void MaskedLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    keepCursorAtFirstBlank();
}

void MaskedLineEdit::keepCursorAtFirstBlank() {
    if (hasSelectedText())
        return;
    const int firstBlank = firstBlankPosition();
    if (firstBlank >= 0 && cursorPosition() > firstBlank)
        setCursorPosition(firstBlank);
}

} // namespace vora
