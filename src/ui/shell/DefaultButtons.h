#pragma once

#include <QString>

class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace vora {

// Ok is enabled, and the button Enter presses, only while there is something to act on;
// otherwise Enter presses Cancelar.
void enableOkWhile(bool somethingChosen, QPushButton* ok, QPushButton* cancel);

// The buttons of the dialogs that choose among declarations. Todas and the help button never take
// Enter; the box is only their row: each button's clicked signal does its own work.
struct ChoiceButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* all = nullptr;
    QPushButton* help = nullptr;
};
ChoiceButtons addChoiceButtons(QDialogButtonBox& box, const QString& helpCaption = QStringLiteral("Aj&uda"));

// F1 in a dialog presses its help button, while the button is enabled.
void bindHelpKey(QWidget& dialog, QPushButton* help);

} // namespace vora
