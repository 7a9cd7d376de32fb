#pragma once

#include <QDialog>
#include <functional>

namespace vora {

// Runs a modal dialog and gives back its result. The program executes the dialog; the tests
// put a runner in its place that sets the dialog's fields and presses its buttons.
using DialogRunner = std::function<int(QDialog&)>;

// A dialog with a parent blocks the windows it stands on, not the whole program: the help, a
// window of its own, stays usable beside it.
inline int execDialog(QDialog& dialog) {
    if (dialog.parentWidget())
        dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

} // namespace vora
