#include "MDIVORA.h"

#include "AboutBox.h"
#include "HelpWindow.h"
#include "backup/frmCopiasAutomaticas.h"
#include "backup/frmGravarCopia.h"
#include "backup/frmRecuperarCopia.h"
#include "delivery/TransmissionComponent.h"
#include "delivery/frmGerar_Decla.h"
#include "delivery/frmImprimir_Recibo.h"
#include "delivery/frmLumVex.h"
#include "import/frmImportar.h"
#include "print/DeclarationPrintRun.h"
#include "print/frmImprimir_Decla.h"
#include "sheets/NavigationPanel.h"
#include "sheets/SheetArea.h"
#include "sheets/SheetWindow.h"
#include "shell/Emblem.h"
#include "shell/HelpTopics.h"
#include "shell/ProgramInfo.h"
#include "shell/ProgramSettings.h"
#include "shell/Session.h"
#include "store/DeclarationRegistry.h"
#include "store/frmAbrir.h"
#include "store/frmExcluir.h"
#include "store/frmNova.h"
#include "verify/IssueCursor.h"
#include "verify/PendingIssueVerifier.h"
#include "verify/PendingIssues.h"
#include "verify/VerificationProgressWindow.h"
#include "verify/frmVerifica.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace vora {

namespace {

// The commands that have a toolbar button: their enabling follows the toolbar's rules (the
// menus they sit in are switched off as a whole when the menus are).
bool hasToolButton(MainCommand command) {
    switch (command) {
    case MainCommand::Nova:
    case MainCommand::Abrir:
    case MainCommand::Fechar:
    case MainCommand::VerificarPendencias:
    case MainCommand::Transmitir:
    case MainCommand::Ajuda:
    case MainCommand::Sair:
        return true;
    default:
        return false;
    }
}

// On a database opened for viewing only, the commands that would change it say why they are off.
void explainViewingOnly(const QHash<MainCommand, QAction*>& actions) {
    const QString reason =
        QStringLiteral("Banco de dados protegido contra gravação: somente consulta e impressão");
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        if (changesDeclarations(it.key())) {
            it.value()->setToolTip(reason);
            it.value()->setStatusTip(reason);
        }
    }
}

QLabel* statusPanel(const QString& name, int minimumWidth) {
    auto* panel = new QLabel;
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMargin(3);
    panel->setMinimumWidth(minimumWidth);
    return panel;
}

} // namespace

MDIVORA::MDIVORA(Session& session)
    : session_(session) {
    setObjectName(QStringLiteral("MDIVORA"));
    setWindowTitle(program::kTitle);
    setWindowIcon(QIcon(Emblem::program(64)));
    // The help stays usable beside the dialogs, so it is a window of its own.
    help_ = new HelpWindow(QApplication::applicationDirPath());
    createNavigation();
    createMenus();
    createToolBar();
    createStatusPanels();
    if (session_.database().isReadOnly())
        explainViewingOnly(actions_);
    session_.messages().setEditingHost(this);
    session_.messages().setActionOrigin(ActionOrigin::Edicao);
    countListable();
    applyEnabling();
}

MDIVORA::~MDIVORA() {
    session_.messages().setEditingHost(nullptr);
    delete help_;
}

QAction* MDIVORA::addCommand(QMenu* menu, MainCommand command, const QString& caption,
                             const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    actions_.insert(command, action);
    return action;
}

void MDIVORA::createNavigation() {
    sheetArea_ = new SheetArea;
    navigation_ = new NavigationPanel(session_, sheetArea_);
    auto* centre = new QWidget;
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navigation_);
    layout->addWidget(sheetArea_, 1);
    setCentralWidget(centre);
}

void MDIVORA::createMenus() {
    QMenu* declaration = menuBar()->addMenu(QStringLiteral("&Declaração"));
    QAction* create = addCommand(declaration, MainCommand::Nova, QStringLiteral("&Nova..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_N));
    create->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    create->setToolTip(QStringLiteral("Nova"));
    connect(create, &QAction::triggered, this,
            [this] { runCommand(ContextUse::Kept, [this] { return newDeclaration(); }); });

    QAction* open = addCommand(declaration, MainCommand::Abrir, QStringLiteral("&Abrir..."),
                               QKeySequence(Qt::CTRL | Qt::Key_A));
    open->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    open->setToolTip(QStringLiteral("Abrir"));
    connect(open, &QAction::triggered, this,
            [this] { runCommand(ContextUse::Kept, [this] { return openDeclaration(); }); });

    QAction* import = addCommand(declaration, MainCommand::Importar, QStringLiteral("I&mportar..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(import, &QAction::triggered, this,
            [this] { runCommand(ContextUse::Kept, [this] { return importDeclarations(); }); });

    QAction* close = addCommand(declaration, MainCommand::Fechar, QStringLiteral("&Fechar"),
                                QKeySequence(Qt::CTRL | Qt::Key_F));
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close->setToolTip(QStringLiteral("Fechar"));
    connect(close, &QAction::triggered, this, &MDIVORA::closeDeclaration);

    QAction* remove = addCommand(declaration, MainCommand::Excluir, QStringLiteral("&Excluir..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(remove, &QAction::triggered, this,
            [this] { runCommand(ContextUse::Kept, [this] { return deleteDeclarations(); }); });

    QAction* verify = addCommand(declaration, MainCommand::VerificarPendencias,
                                 QStringLiteral("Verificar &Pendências"), QKeySequence(Qt::CTRL | Qt::Key_P));
    verify->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    verify->setToolTip(QStringLiteral("Verificar pendências da declaração corrente"));
    connect(verify, &QAction::triggered, this, &MDIVORA::verifyPendingIssues);

    QAction* deliver = addCommand(declaration, MainCommand::GravarEntrega,
                                  QStringLiteral("&Gravar Declaração para Entrega à ZEL..."),
                                  QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(deliver, &QAction::triggered, this,
            [this] { runCommand(ContextUse::SavedAndRestored, [this] { return deliverDeclarations({}); }); });
    // The toolbar's Gravar works on the open declaration alone, so it has an action of its own.
    deliverOpen_ = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                               QStringLiteral("Gravar declaração corrente para entrega à ZEL"), this);
    deliverOpen_->setObjectName(QStringLiteral("tbrGravar"));
    connect(deliverOpen_, &QAction::triggered, this, &MDIVORA::deliverOpenDeclaration);

    QAction* transmit =
        addCommand(declaration, MainCommand::Transmitir, QStringLiteral("&Transmitir via Internet..."));
    transmit->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    transmit->setToolTip(QStringLiteral("Transmitir declaração via Internet"));
    connect(transmit, &QAction::triggered, this,
            [this] { runCommand(ContextUse::Kept, [this] { return transmitDeclaration(); }); });
    createPrintMenu(declaration->addMenu(QStringLiteral("&Imprimir")));

    declaration->addSeparator();
    connect(
        addCommand(declaration, MainCommand::ConfigurarImpressao, QStringLiteral("&Configurar Impressão...")),
        &QAction::triggered, this, &MDIVORA::configurePrinter);
    declaration->addSeparator();
    QAction* exit = addCommand(declaration, MainCommand::Sair, QStringLiteral("&Sair"),
                               QKeySequence(Qt::CTRL | Qt::Key_S));
    exit->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    exit->setToolTip(QStringLiteral("Sair do programa"));
    connect(exit, &QAction::triggered, this, &MDIVORA::exitProgram);
    createToolsMenu();
    createHelpMenu();
}

void MDIVORA::createToolsMenu() {
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Ferramentas"));
    connect(addCommand(tools, MainCommand::GravarCopia, QStringLiteral("Gravar Cópia de &Segurança...")),
            &QAction::triggered, this,
            [this] { runCommand(ContextUse::SavedAndRestored, [this] { return writeBackupCopies(); }); });
    connect(
        addCommand(tools, MainCommand::RecuperarCopia, QStringLiteral("&Recuperar Cópia de Segurança...")),
        &QAction::triggered, this,
        [this] { runCommand(ContextUse::SavedAndRestored, [this] { return restoreBackupCopies(); }); });
    tools->addSeparator();
    connect(addCommand(tools, MainCommand::CopiasAutomaticas,
                       QStringLiteral("Cópias &Automáticas do Banco de Dados...")),
            &QAction::triggered, this,
            [this] { runCommand(ContextUse::SavedAndRestored, [this] { return showAutomaticCopies(); }); });
}

void MDIVORA::createPrintMenu(QMenu* print) {
    connect(addCommand(print, MainCommand::ImprimirDeclaracao, QStringLiteral("&Declaração..."),
                       QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this,
            [this] { runCommand(ContextUse::SavedAndRestored, [this] { return printDeclarations(); }); });
    connect(addCommand(print, MainCommand::ImprimirFicha, QStringLiteral("F&icha Corrente"),
                       QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, [this] { printOpenDeclaration(PrintMode::CurrentSheet); });
    connect(addCommand(print, MainCommand::Recibo, QStringLiteral("&Recibo..."),
                       QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this,
            [this] { runCommand(ContextUse::SavedAndRestored, [this] { return printDeliveryReceipt(); }); });

    // The toolbar's Imprimir prints the sheet on screen; its drop-down also the whole declaration.
    printOpen_ = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                             QStringLiteral("Imprimir ficha corrente"), this);
    printOpen_->setObjectName(QStringLiteral("tbrImprimir"));
    connect(printOpen_, &QAction::triggered, this, [this] { printOpenDeclaration(PrintMode::CurrentSheet); });
    auto* choices = new QMenu(this);
    connect(choices->addAction(QStringLiteral("Imprimir Ficha Corrente")), &QAction::triggered, this,
            [this] { printOpenDeclaration(PrintMode::CurrentSheet); });
    connect(choices->addAction(QStringLiteral("Imprimir Declaração Corrente")), &QAction::triggered, this,
            [this] { printOpenDeclaration(PrintMode::WholeDeclarations); });
    printOpen_->setMenu(choices);
}

void MDIVORA::createHelpMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("A&juda"));
    QAction* contents = addCommand(menu, MainCommand::Ajuda, QStringLiteral("&Conteúdo"));
    contents->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    contents->setToolTip(QStringLiteral("Ajuda do programa"));
    connect(contents, &QAction::triggered, this, &MDIVORA::showHelp);
    // F1 asks for the help of what is on screen, as the Conteúdo item does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &MDIVORA::showHelp);
    const QList<std::pair<QString, int>> topics{
        {QStringLiteral("Instruções de &Preenchimento"), HelpTopics::kFillingInstructions},
        {QStringLiteral("Instruções de &Importação"), HelpTopics::kImportInstructions},
        {QStringLiteral("Instruções de &Navegação"), HelpTopics::kNavigationInstructions},
    };
    for (const auto& [caption, context] : topics) {
        QAction* item = menu->addAction(caption);
        connect(item, &QAction::triggered, help_, [this, context = context] { help_->showTopic(context); });
        helpActions_.append(item);
    }
    menu->addSeparator();
    QAction* page = menu->addAction(QStringLiteral("&Acesso à Página da ZEL na Internet"));
    connect(page, &QAction::triggered, this, &MDIVORA::openWebPage);
    QAction* about = menu->addAction(QStringLiteral("&Sobre o VORA 2005"));
    about->setObjectName(QStringLiteral("mnuSobre"));
    connect(about, &QAction::triggered, this,
            [this] { runCommand(ContextUse::SavedAndRestored, [this] { return showAbout(); }); });
    helpActions_ << page << about;
}

// Buttons by position: 1 separator, 2 Nova, 3 Abrir, 4 Fechar, 5 Verificar, 6 Gravar, then after
// a separator each: 8 Imprimir (with its drop-down), 10 Transmitir, 12 Ajuda and 14 Sair.
void MDIVORA::createToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Ferramentas"));
    toolBar_->setObjectName(QStringLiteral("BarraFerramentas"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.value(MainCommand::Nova));
    toolBar_->addAction(actions_.value(MainCommand::Abrir));
    toolBar_->addAction(actions_.value(MainCommand::Fechar));
    toolBar_->addAction(actions_.value(MainCommand::VerificarPendencias));
    toolBar_->addAction(deliverOpen_);
    toolBar_->addSeparator();
    toolBar_->addAction(printOpen_);
    qobject_cast<QToolButton*>(toolBar_->widgetForAction(printOpen_))
        ->setPopupMode(QToolButton::MenuButtonPopup);
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.value(MainCommand::Transmitir));
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.value(MainCommand::Ajuda));
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.value(MainCommand::Sair));
}

// CNPJ, year and company name of the open declaration, at the right of the toolbar; hidden
// while none is open.
void MDIVORA::createStatusPanels() {
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar_->addWidget(spacer);
    statusPanels_ = {statusPanel(QStringLiteral("pnlCNPJ"), 130), statusPanel(QStringLiteral("pnlAno"), 50),
                     statusPanel(QStringLiteral("pnlNome"), 340)};
    for (QLabel* panel : statusPanels_)
        statusPanelActions_.append(toolBar_->addWidget(panel));
    hideStatusPanels();
}

bool MDIVORA::areStatusPanelsVisible() const {
    return statusPanelActions_.constFirst()->isVisible();
}

void MDIVORA::showStatusPanels() {
    const StatusPanelTexts texts = DeclarationRegistry(session_).statusPanels();
    statusPanels_.at(0)->setText(texts.cnpj);
    statusPanels_.at(0)->setToolTip(texts.cnpj);
    statusPanels_.at(1)->setText(texts.situation);
    statusPanels_.at(1)->setToolTip(texts.situation);
    statusPanels_.at(2)->setText(texts.company);
    statusPanels_.at(2)->setToolTip(texts.companyToolTip);
    for (QAction* panel : statusPanelActions_)
        panel->setVisible(true);
}

void MDIVORA::refreshStatusPanels() {
    if (areStatusPanelsVisible())
        showStatusPanels();
}

void MDIVORA::hideStatusPanels() {
    for (QLabel* panel : statusPanels_) {
        panel->clear();
        panel->setToolTip(QString());
    }
    for (QAction* panel : statusPanelActions_)
        panel->setVisible(false);
}

EnablingState MDIVORA::enablingState() const {
    EnablingState state;
    state.declarationOpen = declarationShown_;
    state.listableDeclarations = listableCount_;
    state.commandRunning = commandRunning_;
    state.editingMessage = navigationSuspended_;
    state.readOnly = session_.database().isReadOnly();
    return state;
}

void MDIVORA::applyEnabling() {
    const EnablingState state = enablingState();
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setEnabled(menusEnabled(state));
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        it.value()->setEnabled(hasToolButton(it.key()) ? toolButtonEnabled(it.key(), state)
                                                       : menuItemEnabled(it.key(), state));
    }
    for (QAction* item : helpActions_)
        item->setEnabled(menusEnabled(state));
    deliverOpen_->setEnabled(toolButtonEnabled(MainCommand::GravarEntrega, state));
    printOpen_->setEnabled(toolButtonEnabled(MainCommand::ImprimirFicha, state));
    navigation_->setEnabled(navigationEnabled(state));
}

void MDIVORA::countListable() {
    try {
        listableCount_ = DeclarationRegistry(session_).countListable();
    } catch (const DatabaseError&) {
        // The menus keep the count they had; the store reports its failures where it is used.
    }
}

void MDIVORA::setNavigationEnabled(bool enabled) {
    navigationSuspended_ = !enabled;
    applyEnabling();
}

void MDIVORA::focusOpenFolder() {
    navigation_->FocusOpenFolder();
}

bool MDIVORA::Atualiza_Campos() {
    return sheetArea_->releasePendingEdit(session_.messages());
}

// A pending edit the store refused is never dropped unasked: when the user keeps it, the
// command gives way and the sheet stays on screen as it was.
bool MDIVORA::commitPendingEdit() {
    session_.messages().setActionOrigin(ActionOrigin::Menu);
    if (Atualiza_Campos())
        return true;
    session_.messages().setActionOrigin(ActionOrigin::Edicao);
    return false;
}

int MDIVORA::runDialog(QDialog& dialog) {
    return runner_(dialog);
}

void MDIVORA::runCommand(ContextUse contextUse, const std::function<Reopening()>& dialog) {
    if (!commitPendingEdit())
        return;
    closeOnScreen();
    commandRunning_ = true;
    applyEnabling();
    if (contextUse == ContextUse::SavedAndRestored)
        session_.declaration().saveCopy();

    Reopening reopening = Reopening::AsLeft;
    try {
        reopening = dialog();
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
    }

    commandRunning_ = false;
    countListable();
    applyEnabling();
    if (contextUse == ContextUse::SavedAndRestored)
        session_.declaration().restoreCopy();
    if (session_.declaration().current().isOpen())
        showDeclaration(reopening);
}

// The declaration's windows go, its context stays: the selection is remembered for showing it
// again, the sheet windows closed, the status panels and the navigation hidden.
void MDIVORA::closeOnScreen() {
    navigation_->RememberSelection();
    navigation_->ClearTrees();
    if (sheetArea_->sheetWindows().size() > 1)
        session_.messages().showText(QStringLiteral("Problemas, mais de duas telas abertas"),
                                     MessageStyle{Buttons::Ok, Icon::None});
    sheetArea_->closeSheetWindows();
    hideStatusPanels();
    navigation_->HidePanel();
    navigation_->ResetState();
    declarationShown_ = false;
    countListable();
    applyEnabling();
}

// Shows the declaration the context holds: its status panels, its folders rebuilt from its
// profile and a sheet (the first one, or the one it was left on).
void MDIVORA::showDeclaration(Reopening reopening) {
    showStatusPanels();
    navigation_->BuildSheetList();
    declarationShown_ = true;
    applyEnabling();
    navigation_->ShowPanel(reopening == Reopening::AsLeft);
    session_.messages().setActionOrigin(ActionOrigin::Edicao);
}

MDIVORA::Reopening MDIVORA::newDeclaration() {
    frmNova dialog(session_, this);
    runDialog(dialog);
    return dialog.outcome().isCompleted() ? Reopening::Afresh : Reopening::AsLeft;
}

MDIVORA::Reopening MDIVORA::openDeclaration() {
    frmAbrir dialog(listableDeclarations(session_.database()), session_.years(), this);
    connect(&dialog, &frmAbrir::helpRequested, help_, &HelpWindow::showContents);
    if (runDialog(dialog) != QDialog::Accepted || dialog.chosenKey() == 0)
        return Reopening::AsLeft;
    if (!DeclarationRegistry(session_).open(dialog.chosenKey()))
        return Reopening::AsLeft;
    return Reopening::Afresh;
}

MDIVORA::Reopening MDIVORA::deleteDeclarations() {
    frmExcluir dialog(session_, runner_, this);
    connect(&dialog, &frmExcluir::helpRequested, help_, &HelpWindow::showContents);
    runDialog(dialog);
    return Reopening::AsLeft;
}

MDIVORA::Reopening MDIVORA::showAbout() {
    AboutBox about(ProgramSettings(session_.folder()).webAddress(), this);
    runDialog(about);
    return Reopening::AsLeft;
}

// The declaration on screen as the lists of declarations show it; none when none is open.
std::optional<ListedDeclaration> MDIVORA::shownDeclaration() const {
    const int key = session_.declaration().current().key;
    if (key == 0)
        return std::nullopt;
    for (const ListedDeclaration& declaration : listableDeclarations(session_.database())) {
        if (declaration.key == key)
            return declaration;
    }
    return std::nullopt;
}

MDIVORA::Reopening MDIVORA::printDeliveryReceipt() {
    frmImprimir_Recibo dialog(session_, frmImprimir_Recibo::Mode::Recibo, runner_, this);
    connect(&dialog, &frmImprimir_Recibo::helpRequested, help_, &HelpWindow::showTopic);
    if (const std::optional<ListedDeclaration> shown = shownDeclaration())
        dialog.chooseDeclaration(*shown);
    runDialog(dialog);
    return Reopening::AsLeft;
}

// Importar makes declarations from files, and leaves none open: the open one is closed first.
MDIVORA::Reopening MDIVORA::importDeclarations() {
    navigation_->ForgetSelection();
    DeclarationRegistry(session_).close();
    frmImportar dialog(session_, runner_, this);
    connect(&dialog, &frmImportar::helpRequested, help_, &HelpWindow::showTopic);
    runDialog(dialog);
    return Reopening::AsLeft;
}

// Transmitir works on delivered files, not on the open declaration: the declaration is closed,
// and the list of delivered files starts with its file. Without the transmission program's
// settings the information window tells how to install it.
MDIVORA::Reopening MDIVORA::transmitDeclaration() {
    const std::optional<ListedDeclaration> shown = shownDeclaration();
    navigation_->ForgetSelection();
    DeclarationRegistry(session_).close();
    if (!TransmissionComponent::installed()) {
        frmLumVex information(ProgramSettings(session_.folder()).webAddress(), this);
        connect(&information, &frmLumVex::helpRequested, help_, &HelpWindow::showTopic);
        runDialog(information);
        return Reopening::AsLeft;
    }
    frmImprimir_Recibo dialog(session_, frmImprimir_Recibo::Mode::LumVex, runner_, this);
    connect(&dialog, &frmImprimir_Recibo::helpRequested, help_, &HelpWindow::showTopic);
    if (shown)
        dialog.chooseDeclaration(*shown);
    runDialog(dialog);
    return Reopening::AsLeft;
}

// Gravar Declaração para Entrega à ZEL: the declarations chosen (the open one to begin with), or
// the open one alone, are checked and written. Each one checked passes through the context,
// which the frame then restores; when no declaration was open, none is left open.
MDIVORA::Reopening MDIVORA::deliverDeclarations(std::optional<int> onlyKey) {
    frmGerar_Decla dialog(session_, runner_, this);
    connect(&dialog, &frmGerar_Decla::helpRequested, help_, &HelpWindow::showTopic);
    if (onlyKey) {
        dialog.deliverOnly(*onlyKey);
    } else {
        dialog.chooseDeclaration(session_.declaration().current().key);
        runDialog(dialog);
    }
    if (!session_.declaration().savedCopy().isOpen())
        DeclarationRegistry(session_).close();
    return Reopening::AsLeft;
}

MDIVORA::Reopening MDIVORA::writeBackupCopies() {
    frmGravarCopia dialog(session_, runner_, this);
    connect(&dialog, &frmGravarCopia::helpRequested, help_, &HelpWindow::showTopic);
    dialog.chooseDeclaration(session_.declaration().current().key);
    runDialog(dialog);
    return Reopening::AsLeft;
}

// A copy restored over the open declaration replaces it: the restore clears the context and its
// saved copy then, so the frame opens nothing again.
MDIVORA::Reopening MDIVORA::restoreBackupCopies() {
    frmRecuperarCopia dialog(session_, runner_, this);
    connect(&dialog, &frmRecuperarCopia::helpRequested, help_, &HelpWindow::showTopic);
    runDialog(dialog);
    return Reopening::AsLeft;
}

// A copy of the whole database put back replaces every declaration: the restore clears the
// context and its saved copy then, so the frame opens nothing again.
MDIVORA::Reopening MDIVORA::showAutomaticCopies() {
    frmCopiasAutomaticas dialog(session_, this);
    connect(&dialog, &frmCopiasAutomaticas::helpRequested, help_, &HelpWindow::showTopic);
    runDialog(dialog);
    return Reopening::AsLeft;
}

// Imprimir Declaração: the dialog prints declarations the user chooses (the open one to begin
// with), each one passing through the context, which the frame then restores.
MDIVORA::Reopening MDIVORA::printDeclarations() {
    frmImprimir_Decla dialog(session_, runner_, this);
    connect(&dialog, &frmImprimir_Decla::helpRequested, help_, &HelpWindow::showTopic);
    dialog.chooseDeclaration(session_.declaration().current().key);
    runDialog(dialog);
    return Reopening::AsLeft;
}

// Ficha Corrente and the toolbar's Imprimir, while a sheet is on screen: the sheet on screen or
// the whole open declaration is printed, then the declaration is shown again from the store on
// the same sheet.
void MDIVORA::printOpenDeclaration(PrintMode mode) {
    SheetWindow* window = sheetArea_->currentSheetWindow();
    if (!window)
        return;
    PrintRequest request;
    request.mode = mode;
    request.keys = {session_.declaration().current().key};
    request.currentSheet = window->sheetCode();
    runCommand(ContextUse::SavedAndRestored, [this, &request] {
        vora::printDeclarations(this, session_, request, runner_);
        return Reopening::AsLeft;
    });
}

// The toolbar's Gravar, while a sheet is on screen: the open declaration alone.
void MDIVORA::deliverOpenDeclaration() {
    if (!sheetArea_->hasSheetWindows())
        return;
    const int key = session_.declaration().current().key;
    runCommand(ContextUse::SavedAndRestored, [this, key] { return deliverDeclarations(key); });
}

void MDIVORA::closeDeclaration() {
    if (!sheetArea_->hasSheetWindows() || !commitPendingEdit())
        return;
    closeOnScreen();
    navigation_->ForgetSelection();
    DeclarationRegistry(session_).close();
}

// Verificar Pendências: the sheet on screen is saved and closed, the declaration verified and
// what was found shown; then the declaration's sheet is shown again from the store (the
// verification may have stored computed values), or the sheet of the issue the user chose.
void MDIVORA::verifyPendingIssues() {
    if (!sheetArea_->hasSheetWindows())
        return;
    std::optional<PendingIssue> chosen;
    runCommand(ContextUse::Kept, [this, &chosen] {
        chosen = runVerification();
        return Reopening::AsLeft;
    });
    if (chosen)
        showIssue(*chosen);
}

// The verification runs in its progress window; then nothing more when the declaration is
// gone, the message that nothing is pending, or the list of the issues.
std::optional<PendingIssue> MDIVORA::runVerification() {
    PendingIssueVerifier verifier(session_);
    VerificationOutcome outcome;
    const bool calendarYear = session_.declaration().current().situation == "0";
    VerificationProgressWindow progress(
        calendarYear ? VerificationProgressWindow::kCalculatingCaption
                     : VerificationProgressWindow::kVerifyingCaption,
        [&](const CalculationDriver::Progress& report) { outcome = verifier.Verifica_Pendencias(report); },
        this);
    progress.run();
    // Gone, or the recomputation failed (shown): nothing to list.
    if (!outcome.declarationFound || outcome.stopped)
        return std::nullopt;
    if (outcome.listed == 0) {
        session_.messages().Mensagem(QStringLiteral("101150"), MessageStyle{Buttons::Ok, Icon::Information});
        return std::nullopt;
    }
    frmVerifica list(session_, readPendingIssues(session_.database()), outcome.totals, this);
    connect(&list, &frmVerifica::helpRequested, help_, &HelpWindow::showTopic);
    runDialog(list);
    return list.chosenIssue();
}

void MDIVORA::showIssue(const PendingIssue& issue) {
    if (!navigation_->ShowSheet(issue.sheet.trimmed()))
        return;
    if (SheetWindow* window = sheetArea_->currentSheetWindow())
        placeCursorOnIssue(*window, issue);
}

// Conteúdo: the topic of the sheet on screen, or the contents.
void MDIVORA::showHelp() {
    SheetWindow* window = sheetArea_->currentSheetWindow();
    if (window && window->helpContext() != 0)
        help_->showTopic(window->helpContext());
    else
        help_->showContents();
}

void MDIVORA::configurePrinter() {
    if (!commitPendingEdit())
        return;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        session_.messages().showText(QStringLiteral("Não há impressora instalada."),
                                     MessageStyle{Buttons::Ok, Icon::Critical});
    } else {
        QPrinter printer(QPrinter::HighResolution);
        QPageSetupDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Configurar Impressora"));
        dialog.exec();
    }
    session_.messages().setActionOrigin(ActionOrigin::Edicao);
}

void MDIVORA::openWebPage() {
    QDesktopServices::openUrl(QUrl(ProgramSettings(session_.folder()).webAddress()));
}

void MDIVORA::exitProgram() {
    exitRequested_ = true;
    close();
    exitRequested_ = false;
}

// The close box is refused while a list sheet adds or changes a row; Sair closes unless the
// user keeps a pending edit that could not be saved.
void MDIVORA::closeEvent(QCloseEvent* event) {
    SheetWindow* window = sheetArea_->currentSheetWindow();
    if ((!exitRequested_ && window && window->isEditingRow()) || !Atualiza_Campos()) {
        event->ignore();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    closeOnScreen();
    help_->close();
    QApplication::restoreOverrideCursor();
    event->accept();
}

} // namespace vora
