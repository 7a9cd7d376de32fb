#pragma once

#include "delivery/DeliveredDeclarations.h"
#include "frmImprimir_Recibo.h"
#include "shell/DialogRunner.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace vora {

class SelectionOrder;
class Session;

// The declarations written for delivery to the program's folder, read from the disk when the
// window opens. In mode "Recibo" Ok prints the receipt of each selected declaration that was
// transmitted; in mode "LumVex" it transmits each one, which then reads as transmitted. The
// window stays open for a further selection; without any declaration it says so and closes.
class frmMostraDclaGerada : public QDialog {
    Q_OBJECT

public:
    using Mode = frmImprimir_Recibo::Mode;
    enum Column {
        CnpjColumn,
        NameColumn,
        TypeColumn,
        YearColumn,
        EventColumn,
        EventDateColumn,
        TransmittedColumn
    };

    // run: how the dialogs this one opens are run (modally by default; tests answer them).
    frmMostraDclaGerada(Session& session, Mode mode, DialogRunner run = execDialog,
                        QWidget* parent = nullptr);

    // The text that introduces a declaration in the transmission's messages: the captions
    // "CNPJ" and "Nome Empresarial" over the masked CNPJ and the company name.
    static QString transmissionCaption(const DeliveredDeclaration& declaration);

    QTreeWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* allButton() const { return all_; }
    QPushButton* cancelButton() const { return cancel_; }
    const QList<DeliveredDeclaration>& rows() const { return rows_; }

    // Selects the rows of the files written from a declaration (the one on screen), so that Ok
    // works at once; nothing when none was written.
    void chooseDeclaration(const ListedDeclaration& declaration);

    // Ok: acts on each selected declaration in the order it was selected (the current one
    // when none is).
    void accept() override;

signals:
    void helpRequested(int topic);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillRows();
    void showRow(int row);
    void placeOnScreen();
    void closeWhenEmpty();
    void toggleAll();
    void updateButtons();
    void setButtonsEnabled(bool enabled);
    // False when the transmission program is missing: the other rows would meet the same.
    bool transmit(int row);
    void printReceiptOf(int row);

    Session& session_;
    Mode mode_;
    DialogRunner run_;
    QList<DeliveredDeclaration> rows_;
    bool placed_ = false;

    QTreeWidget* list_ = nullptr;
    SelectionOrder* order_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* all_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace vora
