#include "MDIVORA.h"

#include "AboutBox.h"
#include "HelpWindow.h"
#include "shell/Emblem.h"
#include "shell/HelpTopics.h"
#include "shell/ProgramInfo.h"
#include "shell/ProgramSettings.h"
#include "shell/Session.h"
#include "store/DeclarationTables.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace vora {

MDIVORA::MDIVORA(Session& session)
    : session_(session) {
    setObjectName(QStringLiteral("MDIVORA"));
    setWindowTitle(program::kTitle);
    setWindowIcon(QIcon(Emblem::program(64)));
    sheetArea_ = new QMdiArea(this);
    sheetArea_->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(sheetArea_);
    help_ = new HelpWindow(QApplication::applicationDirPath(), this);
    createMenus();
    createToolBar();
    createStatusPanels();
    applyEnabling();
}

QAction* MDIVORA::addCommand(QMenu* menu, MainCommand command, const QString& caption,
                             const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    actions_.insert(command, action);
    return action;
}

void MDIVORA::createMenus() {
    QMenu* declaration = menuBar()->addMenu(QStringLiteral("&Declaração"));
    connect(
        addCommand(declaration, MainCommand::ConfigurarImpressao, QStringLiteral("&Configurar Impressão...")),
        &QAction::triggered, this, &MDIVORA::configurePrinter);
    declaration->addSeparator();
    QAction* exit = addCommand(declaration, MainCommand::Sair, QStringLiteral("&Sair"),
                               QKeySequence(Qt::CTRL | Qt::Key_S));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setToolTip(QStringLiteral("Sair do programa"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    createHelpMenu();
}

void MDIVORA::createHelpMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("A&juda"));
    QAction* contents = addCommand(menu, MainCommand::Ajuda, QStringLiteral("&Conteúdo"));
    contents->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    contents->setToolTip(QStringLiteral("Ajuda do programa"));
    connect(contents, &QAction::triggered, help_, &HelpWindow::showContents);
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
    connect(about, &QAction::triggered, this, &MDIVORA::showAbout);
    helpActions_ << page << about;
}

void MDIVORA::createToolBar() {
    QToolBar* toolBar = addToolBar(QStringLiteral("Ferramentas"));
    toolBar->setObjectName(QStringLiteral("BarraFerramentas"));
    toolBar->setMovable(false);
    toolBar->addAction(actions_.value(MainCommand::Ajuda));
    toolBar->addSeparator();
    toolBar->addAction(actions_.value(MainCommand::Sair));
}

// CNPJ, year and company name of the open declaration; hidden while none is open.
void MDIVORA::createStatusPanels() {
    QToolBar* panels = addToolBar(QStringLiteral("Declaração"));
    panels->setObjectName(QStringLiteral("PaineisDeclaracao"));
    panels->setMovable(false);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel;
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMargin(3);
        statusPanels_.append(panel);
        panels->addWidget(panel);
    }
    panels->hide();
}

EnablingState MDIVORA::enablingState() const {
    EnablingState state;
    state.declarationOpen = session_.declaration().current().isOpen();
    state.listableDeclarations = DeclarationTables(session_.database()).countListable();
    state.commandRunning = commandRunning_;
    state.editingMessage =
        session_.messages().isMessageOnScreen() && session_.messages().actionOrigin() == ActionOrigin::Edicao;
    return state;
}

void MDIVORA::applyEnabling() {
    const EnablingState state = enablingState();
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setEnabled(menusEnabled(state));
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        it.value()->setEnabled(menuItemEnabled(it.key(), state));
}

void MDIVORA::configurePrinter() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        session_.messages().showText(QStringLiteral("Não há impressora instalada."),
                                     MessageStyle{Buttons::Ok, Icon::Critical});
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPageSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Configurar Impressora"));
    dialog.exec();
}

void MDIVORA::openWebPage() {
    QDesktopServices::openUrl(QUrl(ProgramSettings(session_.folder()).webAddress()));
}

void MDIVORA::showAbout() {
    commandRunning_ = true;
    applyEnabling();
    AboutBox(ProgramSettings(session_.folder()).webAddress(), this).exec();
    commandRunning_ = false;
    applyEnabling();
}

void MDIVORA::closeEvent(QCloseEvent* event) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sheetArea_->closeAllSubWindows();
    help_->close();
    QApplication::restoreOverrideCursor();
    event->accept();
}

} // namespace vora
