#pragma once

#include <QObject>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace vora {

// Lets the user look at a window without changing anything in it, whatever the window itself
// enables: nothing can be typed, pasted or dropped into its fields and grids, no cell editor
// opens, and its buttons, check boxes and lists of choices do not respond. Moving between
// fields and cells, scrolling, selecting and copying still work. Watches every widget of the
// window, those made later included.
class ViewingOnly : public QObject {
    Q_OBJECT

public:
    explicit ViewingOnly(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
};

} // namespace vora
