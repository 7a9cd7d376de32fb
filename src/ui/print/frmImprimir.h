#pragma once

#include "print/ReportCancel.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace vora {

class PrintSurface;

// The reports the printing-progress window runs.
enum class ReportMode { PendingIssues = 1, Receipt = 2, ImportErrors = 3 };

// The printing-progress window of the reports: shows "Imprimindo...", runs its report printer
// once shortly after it appears and closes itself. "&Cancelar" (also Enter and Esc) raises the
// report-cancel flag and abandons the job at once; the printer stops at its next test of the flag.
class frmImprimir : public QDialog {
    Q_OBJECT

public:
    // Prints one report on the window's surface, testing the flag at its fixed points.
    using ReportPrinter = std::function<void(ReportCancel& cancel)>;

    static constexpr int kStartDelayMilliseconds = 200;

    frmImprimir(ReportMode mode, PrintSurface& surface, ReportPrinter printer, QWidget* parent = nullptr);

    static QString captionOf(ReportMode mode);

    const ReportCancel& cancelFlag() const { return cancel_; }
    QLabel* printingLabel() const { return printing_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // Esc: cancels the printing; the window closes when the printer has stopped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runReport();
    void cancelPrinting();

    PrintSurface& surface_;
    ReportPrinter printer_;
    ReportCancel cancel_;
    bool started_ = false;
    bool finished_ = false;
    QLabel* printing_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace vora
