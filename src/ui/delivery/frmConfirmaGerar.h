#pragma once

#include "calc/CalculationDriver.h"
#include "delivery/ReceiptUnits.h"
#include "shell/DialogRunner.h"
#include "store/DeclarationList.h"
#include "verify/PendingIssues.h"

#include <QDialog>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vora {

class DeclarationBoxes;

class PendingIssueVerifier;
class Session;
struct DeliveryTarget;

// Checks the selected declarations one at a time, in the order they were selected, and writes
// for delivery those the user asks for. Each declaration is verified first, with the bar
// moving: one with errors cannot be written, one with warnings only can. The user chooses the
// unit (the program's folder "Declaracoes Gravadas" or a removable medium) and presses Gravar,
// looks at the pending issues, passes to the next declaration (Cancelar) or ends (Encerrar).
class frmConfirmaGerar : public QDialog {
    Q_OBJECT

public:
    static const QString kVerifyingCaption; // "Verificando pendências da declaração"
    static const QString kChooseUnitText;   // "Selecione a letra correspondente à unidade ..."
    static const QString kWarningsText;     // "A declaração examinada apresenta pendências que não ..."
    static const QString kUncheckedText;    // the verification could not be finished
    static constexpr int kStartDelayMs = 200;

    // selected: the declarations in the order they are handled. run: how the pending-issue list
    // and the dialogs it opens run.
    frmConfirmaGerar(Session& session, QList<ListedDeclaration> selected, DialogRunner run = execDialog,
                     QWidget* parent = nullptr);
    ~frmConfirmaGerar() override;

    // The declaration on screen: its index in the selection.
    int currentIndex() const { return index_; }
    // A declaration is being verified or written: the buttons are hidden meanwhile.
    bool isBusy() const { return busy_; }

    QGroupBox* frame() const { return frame_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* countLabel() const { return count_; }
    QLabel* nameBox() const;
    QLabel* messageLine() const { return message_; }
    QGroupBox* unitFrame() const { return unitFrame_; }
    QListWidget* unitList() const { return units_; }
    const QList<ReceiptUnit>& units() const { return listed_; }
    QStringList targetLines() const;
    QPushButton* writeButton() const { return write_; }
    QPushButton* issuesButton() const { return issues_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* endButton() const { return end_; }

    // Lists the units again, keeping the chosen one when it is still there.
    void refreshUnits();
    // Where removable media are mounted: the system's media folders, unless a test names its own.
    void setMediaRoots(std::function<QStringList()> mediaRoots);

    // Esc and the close box end the run as Encerrar does, but never in the middle of a check or
    // of a writing.
    void reject() override;

signals:
    // F1 in the list of pending issues it shows.
    void helpRequested(int topic);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What a check found, and so what the user may do.
    struct Verdict {
        bool writable = false;
        bool hasIssues = false;
        QString message;
    };

    QLayout* createDeclarationData();
    QLayout* createButtons();
    void start();
    void showDeclarationData();
    void checkCurrent();
    Verdict verifyCurrent();
    void showVerdict(const Verdict& verdict);
    void writeCurrent();
    void showIssues();
    void moveToNext();
    void setWorking(bool working);
    void showTarget(const DeliveryTarget& target);
    void clearTarget();
    CalculationDriver::Progress progressReport();
    void setCaption(const QString& caption);
    void setProgress(int value);

    Session& session_;
    QList<ListedDeclaration> selected_;
    DialogRunner run_;
    std::unique_ptr<PendingIssueVerifier> verifier_;
    std::function<QStringList()> mediaRoots_ = mountedMediaRoots;
    QList<ReceiptUnit> listed_;
    PendingIssueTotals totals_;
    int index_ = 0;
    bool started_ = false;
    bool busy_ = false;

    QGroupBox* frame_ = nullptr;
    DeclarationBoxes* declarationBoxes_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* message_ = nullptr;
    QGroupBox* unitFrame_ = nullptr;
    QListWidget* units_ = nullptr;
    QList<QLabel*> target_;
    QWidget* buttonRow_ = nullptr;
    QPushButton* write_ = nullptr;
    QPushButton* issues_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* end_ = nullptr;
    QFileSystemWatcher* mediaWatcher_ = nullptr;
};

} // namespace vora
