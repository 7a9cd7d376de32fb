#include "ViewingOnly.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vora {

namespace {

// Widgets whose every press or key chooses something.
bool isChoice(const QObject* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// Keys that move the focus, ask for help or close something.
bool leavesValuesAlone(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_F1:
        return true;
    default:
        return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll);
    }
}

// In a field or a grid, keys that type, erase, paste or open an editor change values; the
// others (arrows, pages, home and end) move.
bool changesValues(const QObject* widget, const QKeyEvent* key) {
    if (leavesValuesAlone(key))
        return false;
    if (isChoice(widget))
        return true;
    switch (key->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return !key->text().isEmpty();
    }
}

// A double click opens a cell editor or a row for change; the middle button pastes.
bool changesValues(const QObject* widget, const QMouseEvent* mouse) {
    return isChoice(widget) || mouse->type() == QEvent::MouseButtonDblClick ||
           mouse->button() == Qt::MiddleButton;
}

} // namespace

ViewingOnly::ViewingOnly(QWidget* window)
    : QObject(window) {
    watch(window);
}

void ViewingOnly::watch(QObject* object) {
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

bool ViewingOnly::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent*>(event)->child());
        return false;
    case QEvent::KeyPress:
        return changesValues(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return changesValues(watched, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return isChoice(watched);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace vora
