/*
 * Builds the frame that every sheet window shares: a title label above a body layout that the
 * derived windows fill. The window is deleted when it closes. When the database is read-only, the
 * title gets a suffix and a viewing-only filter is attached.
 */
#include "SheetWindow.h"

#include "ViewingOnly.h"
#include "shell/Session.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vora {

SheetWindow::SheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , sheet_(sheet) {
    // Closing the window destroys it, so no holder may keep the pointer after the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    title_ = new QLabel(sheet.description);
    title_->setObjectName(QStringLiteral("lblTituloForm"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    // The title font is three points larger than the inherited one, and bold.
    QFont font = title_->font();
    font.setPointSize(font.pointSize() + 3);
    font.setBold(true);
    title_->setFont(font);
    title_->setAutoFillBackground(true);
    QPalette shade = title_->palette();
    shade.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x79));
    shade.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(shade);
    title_->setMargin(6);

    // The body gets stretch 1 when it is added below, so it takes all the height the title leaves.
    body_ = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addLayout(body_, 1);
    // A database opened read-only: the sheet is shown for viewing and printing only.
    if (session.database().isReadOnly()) {
        title_->setText(sheet.description + QStringLiteral(" (somente consulta)"));
        // Parented to the window, so it is deleted with it; because it follows ChildAdded, the
        // fields that derived constructors add later are watched too.
        new ViewingOnly(this);
    }
}

bool SheetWindow::guarded(const std::function<void()>& step) {
    // The retry loop is run by the session's error handler, so every sheet retries the same way.
    return session_.errors().runRetrying(step);
}

} // namespace vora
