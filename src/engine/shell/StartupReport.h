#pragma once

#include "shell/Prompter.h"

#include <QStringList>

namespace vora {

// What a start mended in the database and settled of the operations an earlier run left
// unfinished, one plain line each in the order done: the user hears of it, since it usually
// follows a failing disk or a run that did not end well.
struct StartupReport {
    QStringList mended;
    // The operations the store refused to settle, each with its cause; the next start tries
    // them again.
    QStringList leftUndone;

    bool isEmpty() const { return mended.isEmpty() && leftUndone.isEmpty(); }
    // The notice the windows show once the main window is up: information, or a warning when
    // something was left undone.
    Prompt notice() const;
};

} // namespace vora
