#pragma once

#include <QDialog>
#include <functional>

namespace vora {

// Runs a modal dialog and gives back its result. The program executes the dialog; the tests
// put a runner in its place that sets the dialog's fields and presses its buttons.
using DialogRunner = std::function<int(QDialog&)>;

inline int execDialog(QDialog& dialog) {
    return dialog.exec();
}

} // namespace vora
