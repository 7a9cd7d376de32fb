#pragma once

#include "DialogRunner.h"
#include "print/DeclarationPrinting.h"
#include "shell/CommandEnabling.h"
#include "shell/EditingHost.h"
#include "store/DeclarationList.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <optional>

class QLabel;
class QToolBar;

namespace vora {

class HelpWindow;
class NavigationPanel;
class Session;
class SheetArea;
class SheetWindow;
struct PendingIssue;

// The main window: the menus and toolbar with the commands that work, the status panels of the
// open declaration, the navigation panel and the area where the sheet windows appear. Every
// command that opens a dialog runs in one frame: the pending edit is committed, the sheet
// windows are closed, the menus and toolbar are disabled while the dialog runs, and then the
// declaration the context holds is shown again.
class MDIVORA : public QMainWindow, public EditingHost {
    Q_OBJECT

public:
    explicit MDIVORA(Session& session);
    ~MDIVORA() override;

    QAction* action(MainCommand command) const { return actions_.value(command); }
    HelpWindow* helpWindow() const { return help_; }
    NavigationPanel* navigationPanel() const { return navigation_; }
    SheetArea* sheetArea() const { return sheetArea_; }
    QToolBar* toolBar() const { return toolBar_; }
    // CNPJ, year and company name of the open declaration, in that order.
    const QList<QLabel*>& statusPanels() const { return statusPanels_; }
    bool areStatusPanelsVisible() const;
    // Shows the status panels again from the declaration context (a sheet changed the company
    // name); nothing while they are hidden.
    void refreshStatusPanels();
    // A declaration is shown: its folders, a sheet window and the status panels.
    bool isDeclarationShown() const { return declarationShown_; }

    // How the command dialogs run; by default modally. Tests put a runner in its place.
    void setDialogRunner(DialogRunner runner) { runner_ = std::move(runner); }

    // Commits the pending edit of the sheet window on screen, if any. When the store could not
    // keep it the user is asked whether to give it up; false when the user keeps it on screen.
    bool Atualiza_Campos();

    // Shows the sheet an issue names with the cursor on the issue's place; nothing for a sheet
    // the open declaration does not have.
    void showIssue(const PendingIssue& issue);

    // EditingHost: while a message of an edited sheet is up, the navigation, the menus and
    // the toolbar (all but Ajuda) are switched off.
    void setNavigationEnabled(bool enabled) override;
    void focusOpenFolder() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What a command does with the declaration context around its dialog.
    enum class ContextUse { Kept, SavedAndRestored };
    // How the declaration in the context is shown after the dialog: as it was left (the same
    // sheet) or afresh (its first sheet).
    enum class Reopening { AsLeft, Afresh };

    QAction* addCommand(QMenu* menu, MainCommand command, const QString& caption,
                        const QKeySequence& shortcut = {});
    void createMenus();
    void createToolsMenu();
    void createPrintMenu(QMenu* print);
    void createHelpMenu();
    void createToolBar();
    void createStatusPanels();
    void createNavigation();

    EnablingState enablingState() const;
    void applyEnabling();
    void countListable();

    // The common frame of the commands that open a dialog.
    void runCommand(ContextUse contextUse, const std::function<Reopening()>& dialog);
    // The first step of a menu command: the pending edit committed. False when it could not be
    // saved and the user kept it: the command does not run.
    bool commitPendingEdit();
    void closeOnScreen();
    void showDeclaration(Reopening reopening);
    void showStatusPanels();
    void hideStatusPanels();
    int runDialog(QDialog& dialog);

    Reopening newDeclaration();
    Reopening openDeclaration();
    Reopening importDeclarations();
    Reopening deleteDeclarations();
    Reopening showAbout();
    std::optional<ListedDeclaration> shownDeclaration() const;
    Reopening printDeliveryReceipt();
    Reopening transmitDeclaration();
    Reopening deliverDeclarations(std::optional<int> onlyKey);
    Reopening writeBackupCopies();
    Reopening restoreBackupCopies();
    Reopening showAutomaticCopies();
    void deliverOpenDeclaration();
    Reopening printDeclarations();
    void printOpenDeclaration(PrintMode mode);
    void closeDeclaration();
    void verifyPendingIssues();
    std::optional<PendingIssue> runVerification();
    void showHelp();
    void configurePrinter();
    void openWebPage();
    void exitProgram();

    Session& session_;
    SheetArea* sheetArea_ = nullptr;
    NavigationPanel* navigation_ = nullptr;
    HelpWindow* help_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QHash<MainCommand, QAction*> actions_;
    QList<QAction*> helpActions_;
    QAction* deliverOpen_ = nullptr;
    QAction* printOpen_ = nullptr;
    QList<QLabel*> statusPanels_;
    QList<QAction*> statusPanelActions_;
    DialogRunner runner_ = execDialog;

    int listableCount_ = 0;
    bool declarationShown_ = false;
    bool commandRunning_ = false;
    bool navigationSuspended_ = false;
    bool exitRequested_ = false;
};

} // namespace vora
