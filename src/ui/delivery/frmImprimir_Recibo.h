#pragma once

#include "delivery/ReceiptUnits.h"
#include "shell/DialogRunner.h"
#include "store/DeclarationList.h"

#include <QDialog>
#include <optional>

class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QPushButton;

namespace vora {

class Session;

// The choice of the unit that holds a delivered declaration: the removable media mounted now
// (the list follows media as they come and go) and the program's folder "Declaracoes Gravadas".
// In mode "Recibo" Ok prints the declaration's receipt; in mode "LumVex" it transmits it.
class frmImprimir_Recibo : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Recibo, LumVex };

    // run: how the dialogs this one opens are run (modally by default; tests answer them).
    frmImprimir_Recibo(Session& session, Mode mode, DialogRunner run = execDialog, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    QListWidget* unitList() const { return units_; }
    QPushButton* okButton() const { return ok_; }
    // The units now listed, in list order.
    const QList<ReceiptUnit>& units() const { return listed_; }

    // Lists the units again, keeping the chosen one when it is still there.
    void refreshUnits();
    // The declaration on screen when the command began: the list of the program's folder starts
    // with its delivery file selected.
    void chooseDeclaration(const ListedDeclaration& declaration) { chosen_ = declaration; }

signals:
    void helpRequested(int topic);

private:
    void runChosenUnit();
    void runProgramFolder();
    void runMedium(const QString& root);
    void printReceiptOf(const QString& unitRoot);
    void transmit(const QString& deliveryFile, const QString& caption);

    Session& session_;
    Mode mode_;
    DialogRunner run_;
    QList<ReceiptUnit> listed_;
    std::optional<ListedDeclaration> chosen_;
    QLabel* prompt_ = nullptr;
    QListWidget* units_ = nullptr;
    QPushButton* ok_ = nullptr;
    QFileSystemWatcher* mediaWatcher_ = nullptr;
};

} // namespace vora
