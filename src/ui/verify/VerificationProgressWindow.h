#pragma once

#include "calc/CalculationDriver.h"

#include <QDialog>
#include <exception>
#include <functional>

class QGroupBox;
class QProgressBar;

namespace vora {

// The small window without a title in which a verification runs: a frame whose caption the run
// sets around a progress bar that the run moves. Shortly after it opens it runs its task with
// the hourglass pointer, repainting as the bar moves, and closes itself; the user cannot close
// it meanwhile.
class VerificationProgressWindow : public QDialog {
    Q_OBJECT

public:
    using Task = std::function<void(const CalculationDriver::Progress&)>;

    static const QString kVerifyingCaption;   // "Verificando pendências da declaração"
    static const QString kCalculatingCaption; // "Executando cálculos e transportes"
    static constexpr int kStartDelayMs = 200;

    VerificationProgressWindow(const QString& caption, Task task, QWidget* parent = nullptr);

    QGroupBox* frame() const { return frame_; }
    QProgressBar* bar() const { return bar_; }

    // Shows the window modally until the task has run. A failure the task threw is thrown again
    // once the window has closed.
    void run();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void runTask();
    void setCaption(const QString& caption);
    void setValue(int value);

    Task task_;
    std::exception_ptr failure_;
    bool finished_ = false;
    QGroupBox* frame_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

} // namespace vora
