/*
 * Decides which Ctrl+letter presses a text field lets through to the menu shortcuts. The
 * platform's standard editing sequences always stay with the field. Of the other presses, only
 * Ctrl alone with a listed letter is let through.
 */
#include "EditingKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace vora::EditingKeys {

const QString kMenuLetters = QStringLiteral("ADEFGIMNPRST");

bool isTextEditingKey(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
          QKeySequence::Undo, QKeySequence::Redo}) {
        if (key.matches(editing))
            return true;
    }
    return false;
}

bool isPassedToMenus(const QKeyEvent& key, const QString& letters) {
    // Any extra modifier, such as Ctrl+Shift, or a key that is not a letter stays with the field.
    if (key.modifiers() != Qt::ControlModifier || key.key() < Qt::Key_A || key.key() > Qt::Key_Z)
        return false;
    return letters.contains(QChar(u'A' + (key.key() - Qt::Key_A))) && !isTextEditingKey(key);
}

} // namespace vora::EditingKeys
