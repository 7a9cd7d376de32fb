#pragma once

#include "backup/CopyProgress.h"

#include <QDialog>
#include <exception>
#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vora {

class DeclarationBoxes;

// The window in which backup copies are written or restored: a frame around the declaration
// being copied (company name, CNPJ, year and type), a bar that follows the tables and
// "Cancelar", which gives up the declaration under way. Shortly after it opens it runs its task
// with the hourglass pointer and closes itself; Esc and the close box press Cancelar meanwhile.
class frmProgressoCopia : public QDialog, public CopyProgress {
    Q_OBJECT

public:
    enum class Direction { Backup, Restore };
    using Task = std::function<void(CopyProgress&)>;

    static constexpr int kStartDelayMs = 200;
    static const QString kBackupCaption;  // "Gravando cópia de segurança da declaração"
    static const QString kRestoreCaption; // "Recuperando cópia de segurança da declaração"

    frmProgressoCopia(Direction direction, Task task, QWidget* parent = nullptr);

    QGroupBox* frame() const { return frame_; }
    const DeclarationBoxes* declarationBoxes() const { return declarationBoxes_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Shows the window modally until the task has run. A failure the task threw is thrown again
    // once the window has closed.
    void run();

    void showDeclaration(const DeclarationIdentification& declaration) override;
    void setStep(int step) override;
    bool takeCancelRequest() override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void runTask();
    void requestCancel();
    void letWindowRepaint();

    Task task_;
    std::exception_ptr failure_;
    bool finished_ = false;
    bool cancelRequested_ = false;
    QGroupBox* frame_ = nullptr;
    DeclarationBoxes* declarationBoxes_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace vora
