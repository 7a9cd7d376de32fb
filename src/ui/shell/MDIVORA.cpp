#include "MDIVORA.h"

#include "shell/Emblem.h"
#include "shell/ProgramInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace vora {

MDIVORA::MDIVORA(Session& session)
    : session_(session) {
    setObjectName(QStringLiteral("MDIVORA"));
    setWindowTitle(program::kTitle);
    setWindowIcon(QIcon(Emblem::program(64)));
    sheetArea_ = new QMdiArea(this);
    sheetArea_->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(sheetArea_);
    createMenus();
    createToolBar();
    createStatusPanels();
}

void MDIVORA::createMenus() {
    QMenu* declaration = menuBar()->addMenu(QStringLiteral("&Declaração"));
    exitAction_ =
        declaration->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Sair"));
    exitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    exitAction_->setToolTip(QStringLiteral("Sair do programa"));
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);
}

void MDIVORA::createToolBar() {
    QToolBar* toolBar = addToolBar(QStringLiteral("Ferramentas"));
    toolBar->setObjectName(QStringLiteral("BarraFerramentas"));
    toolBar->setMovable(false);
    toolBar->addAction(exitAction_);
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

void MDIVORA::closeEvent(QCloseEvent* event) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sheetArea_->closeAllSubWindows();
    QApplication::restoreOverrideCursor();
    event->accept();
}

} // namespace vora
