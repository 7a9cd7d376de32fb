#include "SheetArea.h"

#include "SheetWindow.h"
#include "shell/MessageService.h"

#include <QMdiSubWindow>

namespace vora {

namespace {

// "Não foi possível gravar as alterações da ficha. Deseja descartá-las? ..."
const QString kDiscardQuestion = QStringLiteral("001165");
const MessageStyle kDiscardStyle{Buttons::YesNo, Icon::Question, true};

} // namespace

SheetArea::SheetArea(QWidget* parent)
    : QMdiArea(parent) {
    setObjectName(QStringLiteral("SheetArea"));
    setBackground(QColor(0x80, 0x80, 0x80));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SheetArea::showSheetWindow(SheetWindow* window) {
    QMdiSubWindow* frame = addSubWindow(window, Qt::FramelessWindowHint);
    frame->setObjectName(window->objectName() + QStringLiteral("Frame"));
    frame->showMaximized();
    setActiveSubWindow(frame);
    window->setFocus();
}

QList<SheetWindow*> SheetArea::sheetWindows() const {
    QList<SheetWindow*> windows;
    for (QMdiSubWindow* frame : subWindowList(QMdiArea::CreationOrder)) {
        if (frame->isHidden())
            continue; // closed, waiting to be deleted
        if (auto* window = qobject_cast<SheetWindow*>(frame->widget()))
            windows.append(window);
    }
    return windows;
}

SheetWindow* SheetArea::currentSheetWindow() const {
    if (QMdiSubWindow* active = activeSubWindow(); active && !active->isHidden()) {
        if (auto* window = qobject_cast<SheetWindow*>(active->widget()))
            return window;
    }
    const QList<SheetWindow*> windows = sheetWindows();
    return windows.isEmpty() ? nullptr : windows.constLast();
}

void SheetArea::closeSheetWindows() {
    const QList<QMdiSubWindow*> frames = subWindowList(QMdiArea::CreationOrder);
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        if (!(*it)->isHidden())
            (*it)->close();
    }
}

bool SheetArea::releasePendingEdit(MessageService& messages) {
    SheetWindow* window = currentSheetWindow();
    if (!window || window->Atualiza_Campos())
        return true;
    if (messages.showFailure(kDiscardQuestion, kDiscardStyle).answer != Answer::Yes)
        return false;
    window->discardPendingEdit();
    return true;
}

void SheetArea::focusSheetWindow() {
    if (SheetWindow* window = currentSheetWindow()) {
        setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        window->setFocus();
    }
}

} // namespace vora
