#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace vora {

class Session;

// The main window: the frame of every command and the area where the sheet windows of the
// open declaration appear. Only the commands that work are shown.
class MDIVORA : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIVORA(Session& session);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void createToolBar();
    void createStatusPanels();

    Session& session_;
    QMdiArea* sheetArea_ = nullptr;
    QList<QLabel*> statusPanels_;
    QAction* exitAction_ = nullptr;
};

} // namespace vora
