#pragma once

#include "shell/StartupSequence.h"

#include <QWidget>

class QLabel;

namespace vora {

class Session;

// The splash window: shows who the program is for while the start-up checks run from its
// one-shot timer, then reports whether the program may go on. Clicks and keys do nothing.
class frmAbertura : public QWidget {
    Q_OBJECT

public:
    frmAbertura(Session& session, StartupEnvironment environment);

    // Starts the one-second timer that runs the start-up.
    void start();
    // What the start-up mended and settled.
    const StartupReport& report() const { return sequence_.report(); }

signals:
    void startupFinished(bool succeeded);

private:
    void runStartup();
    void shrinkPicture();
    void placeOnScreen();

    StartupSequence sequence_;
    QLabel* picture_ = nullptr;
};

} // namespace vora
