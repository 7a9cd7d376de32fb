#pragma once

#include <QString>

class QKeyEvent;

namespace vora::EditingKeys {

// The letters whose Ctrl combinations are the main window's menu shortcuts.
extern const QString kMenuLetters;

// Select all, copy, cut, paste, undo and redo, as the platform spells them: the keys a text
// field keeps while it has the focus, whatever menu shortcut shares them.
bool isTextEditingKey(const QKeyEvent& key);

// Ctrl with one of the letters, unless the key edits text: a key that a text field lets through
// to the main window's menu shortcuts.
bool isPassedToMenus(const QKeyEvent& key, const QString& letters);

} // namespace vora::EditingKeys
