#pragma once

#include "print/ReportCancel.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace vora {

class PrintSurface;

// A small modal window that shows "Imprimindo..." while it prints: it runs its printer once,
// shortly after it appears, and closes itself. The pointer is the hourglass except over
// "&Cancelar". "&Cancelar" (also Enter and Esc) raises the cancel flag and abandons the job at
// once, so nothing more reaches the printer; the printer stops at its next test of the flag.
class PrintingWindow : public QDialog {
    Q_OBJECT

public:
    // Prints on the window's surface, testing the flag at its fixed points.
    using Printer = std::function<void(ReportCancel& cancel)>;

    struct Look {
        QString caption;
        qreal labelPoints = 0;
        int startDelayMilliseconds = 0;
    };

    PrintingWindow(const Look& look, PrintSurface& surface, Printer printer, QWidget* parent = nullptr);

    const ReportCancel& cancelFlag() const { return cancel_; }
    QLabel* printingLabel() const { return printing_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // Esc: cancels the printing; the window closes when the printer has stopped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runPrinter();
    void cancelPrinting();

    PrintSurface& surface_;
    Printer printer_;
    int startDelay_;
    ReportCancel cancel_;
    bool started_ = false;
    bool finished_ = false;
    QLabel* printing_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace vora
