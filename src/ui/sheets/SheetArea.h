#pragma once

#include <QMdiArea>

namespace vora {

class MessageService;
class SheetWindow;

// The area of the main window where the sheet windows of the open declaration are shown, each
// maximised and without a caption bar of its own.
class SheetArea : public QMdiArea {
    Q_OBJECT

public:
    explicit SheetArea(QWidget* parent = nullptr);

    // Shows a sheet window maximised and gives it the focus; the area takes ownership.
    void showSheetWindow(SheetWindow* window);
    // The open sheet windows, in the order they were opened (closed ones left out).
    QList<SheetWindow*> sheetWindows() const;
    bool hasSheetWindows() const { return !sheetWindows().isEmpty(); }
    // The sheet window on screen: the active one, or else the last opened; nullptr when none.
    SheetWindow* currentSheetWindow() const;
    // Closes every sheet window, the last opened first. Each window saves its sheet as it
    // closes, unless the user gave its pending edit up.
    void closeSheetWindows();
    // Commits the pending edit of the sheet window on screen before its window goes. When the
    // store could not keep it, asks whether to give it up (No by default). False when the user
    // keeps it: the window stays with what was typed.
    bool releasePendingEdit(MessageService& messages);
    // Gives the focus back to the sheet window on screen.
    void focusSheetWindow();
};

} // namespace vora
