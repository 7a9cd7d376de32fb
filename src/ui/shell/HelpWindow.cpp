#include "HelpWindow.h"

#include "shell/HelpTopics.h"
#include "shell/ProgramInfo.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace vora {

HelpWindow::HelpWindow(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , programFolder_(programFolder)
    , browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(program::kTitle + QStringLiteral(" - Ajuda"));
    browser_->setObjectName(QStringLiteral("txtAjuda"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);

    contents_ = new QPushButton(QStringLiteral("C&onteúdo"));
    contents_->setObjectName(QStringLiteral("cmdConteudo"));
    connect(contents_, &QPushButton::clicked, this, &HelpWindow::showContents);
    close_ = new QPushButton(QStringLiteral("&Fechar"));
    close_->setObjectName(QStringLiteral("cmdFechar"));
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the help wherever its focus is, the page included.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addLayout(buttons);
    resize(680, 520);
}

void HelpWindow::showTopic(int context) {
    showPage(HelpTopics::pagePath(programFolder_, context));
}

void HelpWindow::showContents() {
    showPage(HelpTopics::indexPath(programFolder_));
}

QString HelpWindow::currentPage() const {
    return browser_->source().toLocalFile();
}

void HelpWindow::showPage(const QString& path) {
    browser_->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
    browser_->setFocus();
}

} // namespace vora
