#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace vora {

// The program's help: one window of its own that shows a topic by its context number, lets the
// user scroll it and follow the links between topics, and closes with "&Fechar" or Esc. The
// dialogs block only the windows they stand on, so the help stays usable while one is open.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(const QString& programFolder, QWidget* parent = nullptr);

    // Ajuda_Contexto: brings the window up at the topic of a context number.
    void showTopic(int context);
    void showContents();
    QString currentPage() const;

    QTextBrowser* browser() const { return browser_; }
    QPushButton* contentsButton() const { return contents_; }
    QPushButton* closeButton() const { return close_; }

private:
    void showPage(const QString& path);

    QString programFolder_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* contents_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace vora
