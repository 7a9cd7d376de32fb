#pragma once

#include <QWidget>

class QTextBrowser;

namespace vora {

// The program's help: one window that shows a topic by its context number and lets the user
// follow the links between topics.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(const QString& programFolder, QWidget* parent = nullptr);

    // Ajuda_Contexto: brings the window up at the topic of a context number.
    void showTopic(int context);
    void showContents();
    QString currentPage() const;

private:
    void showPage(const QString& path);

    QString programFolder_;
    QTextBrowser* browser_ = nullptr;
};

} // namespace vora
