#pragma once

#include "shell/CommandEnabling.h"

#include <QHash>
#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace vora {

class HelpWindow;
class Session;

// The main window: the frame of every command and the area where the sheet windows of the
// open declaration appear. Only the commands that work are shown.
class MDIVORA : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIVORA(Session& session);

    QAction* action(MainCommand command) const { return actions_.value(command); }
    HelpWindow* helpWindow() const { return help_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addCommand(QMenu* menu, MainCommand command, const QString& caption,
                        const QKeySequence& shortcut = {});
    void createMenus();
    void createHelpMenu();
    void createToolBar();
    void createStatusPanels();
    void applyEnabling();
    EnablingState enablingState() const;

    void configurePrinter();
    void openWebPage();
    void showAbout();

    Session& session_;
    QMdiArea* sheetArea_ = nullptr;
    HelpWindow* help_ = nullptr;
    QHash<MainCommand, QAction*> actions_;
    QList<QAction*> helpActions_;
    QList<QLabel*> statusPanels_;
    bool commandRunning_ = false;
};

} // namespace vora
