#pragma once

#include "store/DeclarationList.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vora {

class Session;

// Confirms the deletion of the selected declarations one at a time: Sim deletes the one
// shown, Não passes it over, Todas deletes it and every one after it without asking again,
// Cancelar stops (what was deleted stays deleted). A short progress bar runs while a
// declaration is deleted.
class frmConfirmaExclusao : public QDialog {
    Q_OBJECT

public:
    static const QString kFrameCaption;    // "Excluir declaração"
    static const QString kDeletingCaption; // "Excluindo declaração"
    static const QString kFirstQuestion;   // "Confirma exclusão?"
    static const QString kNextQuestion;    // "Confirma exclusão ?"

    frmConfirmaExclusao(Session& session, const QList<ListedDeclaration>& selected,
                        QWidget* parent = nullptr);

    // How long each half of the progress bar takes to run (about 200 ms by default).
    void setHalfPauseMilliseconds(int milliseconds) { halfPause_ = milliseconds; }
    // The declarations deleted so far, in order.
    const QList<int>& deletedKeys() const { return deleted_; }
    // Whether a deletion failed and the user gave it up.
    bool failed() const { return failed_; }
    const ListedDeclaration& shownDeclaration() const { return selected_.at(shown_); }
    QLabel* question() const { return question_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void answerYes();
    void answerNo();
    void answerAll();
    void showDeclaration(int index);
    void showNextOrClose();
    bool deleteShown();
    bool deleteReported(int key);
    void runBar(int from, int to);
    void setButtonsEnabled(bool enabled);

    Session& session_;
    QList<ListedDeclaration> selected_;
    int shown_ = 0;
    int halfPause_ = 200;
    bool busy_ = false;
    bool failed_ = false;
    QList<int> deleted_;

    QGroupBox* frame_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* cnpj_ = nullptr;
    QLabel* year_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* question_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QList<QPushButton*> buttons_;
};

} // namespace vora
