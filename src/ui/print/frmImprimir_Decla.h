#pragma once

#include "print/DeclarationPrinting.h"
#include "shell/DialogRunner.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace vora {

class DeclarationListView;
class SelectionOrder;
class Session;

// "Imprimir Declaração": the listable declarations, several of which the user prints whole,
// or one of which by chosen folders once "Declaração completa" is cleared. Ok prints on the
// printer the user chooses; Visualizar shows the pages first. The dialog stays open for further
// printing until Cancelar, which forgets the folder choice.
class frmImprimir_Decla : public QDialog {
    Q_OBJECT

public:
    static const QString kYearCaption; // "Ano- calendário"

    // run: how the dialogs that choose the printer, print and preview run.
    frmImprimir_Decla(Session& session, DialogRunner run = execDialog, QWidget* parent = nullptr);

    DeclarationListView* list() const { return list_; }
    QCheckBox* wholeDeclarationBox() const { return wholeBox_; }
    QTreeWidget* folderList() const { return folders_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* allButton() const { return all_; }
    QPushButton* previewButton() const { return visualizar_; }

    // Where a chosen request goes: Ok prints it, Visualizar previews it.
    using Output = std::function<void(QWidget*, Session&, const PrintRequest&, const DialogRunner&)>;
    // By default the print in frmMsgImpressao and the print preview.
    void setOutputs(Output print, Output preview);

    // Starts with a declaration selected (the one on screen), so that Ok prints it at once;
    // nothing when it is not listed.
    void chooseDeclaration(int declarationKey);

    PrintMode mode() const;
    // The selected declarations' keys in the order the user selected them.
    QList<int> chosenKeys() const;

    // Ok: the chosen declarations, or folders, are printed.
    void accept() override;
    // Cancelar (also Esc): the folder choice is forgotten and the dialog closes.
    void reject() override;

signals:
    void helpRequested(int topic);

private:
    void selectionChanged();
    void wholeBoxToggled(bool whole);
    void showWholeDeclarations();
    void showFoldersOf(int declarationKey);
    void Habilita_BotaoOK();
    void enableOk(bool enabled);
    void toggleAll();
    void showFolderPanel(bool shown);
    QList<int> chosenFolderPositions() const;
    void printChosen(const Output& output);

    Session& session_;
    DialogRunner run_;
    Output print_;
    Output preview_;
    DeclarationListView* list_ = nullptr;
    SelectionOrder* order_ = nullptr;
    QCheckBox* wholeBox_ = nullptr;
    QWidget* folderPanel_ = nullptr;
    QTreeWidget* folders_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* all_ = nullptr;
    QPushButton* visualizar_ = nullptr;
    int folderDeclaration_ = 0; // the declaration whose folders are listed
    int heightWithoutFolders_ = 0;
};

} // namespace vora
