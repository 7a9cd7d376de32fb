#include "HelpWindow.h"

#include "shell/HelpTopics.h"
#include "shell/ProgramInfo.h"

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
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 480);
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
}

} // namespace vora
