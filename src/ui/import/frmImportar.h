#pragma once

#include "delivery/ReceiptUnits.h"
#include "import/ImportProgress.h"
#include "shell/DialogRunner.h"
#include "store/DeclarationIdentification.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vora {

class DeclarationBoxes;

class Session;

// "Importar Declaração": the user chooses a folder (the program's folder "Declaracoes Gravadas",
// a removable medium, or any folder through "Procurar...") and one or more of its declaration
// files, and Ok imports them one after another. While they are imported a panel shows the
// progress over the files, the progress of the file being read and the declaration it gives;
// after each file that left import errors their list opens, so each file's list is seen before
// the next file's replaces it. The dialog stays open for more imports; closing it empties the
// import error list and removes what an interrupted import left unfinished.
class frmImportar : public QDialog {
    Q_OBJECT

public:
    static constexpr int kStartDelayMs = 100;
    static const QString kChooseCaption;    // "Selecionar a origem dos dados:"
    static const QString kImportingCaption; // "Importando declaração"

    // run: how the dialogs this one opens (the folder chooser, the error list and the dialogs of
    // its printing) run: modally by default; tests answer them.
    explicit frmImportar(Session& session, DialogRunner run = execDialog, QWidget* parent = nullptr);

    // Where removable media are mounted: the system's media folders, unless a test names its own.
    void setMediaRoots(std::function<QStringList()> mediaRoots);
    // Lists the units again, keeping the chosen one when it is still there.
    void refreshUnits();

    // Shows a folder: its subfolders and the declaration files it holds.
    void setFolder(const QString& folder);
    const QString& folder() const { return folder_; }
    // The files chosen, with their folder, in the order of the list.
    QStringList chosenFiles() const;
    // Files are being imported.
    bool isImporting() const { return importing_; }

    QLabel* captionLabel() const { return caption_; }
    QGroupBox* originFrame() const { return origin_; }
    QComboBox* unitList() const { return units_; }
    QListWidget* folderList() const { return folders_; }
    QListWidget* fileList() const { return files_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* browseButton() const { return browse_; }
    QGroupBox* progressPanel() const { return panel_; }
    QLabel* fileLabel() const { return fileLabel_; }
    QProgressBar* filesBar() const { return filesBar_; }
    QProgressBar* fileBar() const { return fileBar_; }
    const DeclarationBoxes* declarationBoxes() const { return declarationBoxes_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

    // Esc and the close box close the dialog, but never while files are being imported.
    void reject() override;
    void done(int result) override;

signals:
    void helpRequested(int topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* createOrigin();
    QGroupBox* createProgressPanel();
    QLayout* createButtons();
    void unitChosen(int index);
    void returnToProgramFolder();
    void folderActivated();
    void browseFolders();
    void fillFileList();
    void selectionChanged();
    void startImports();
    void runImports(const QStringList& paths);
    ImportProgress progressReport();
    void showFile(int position, int count, const QString& path);
    void showIdentification(const DeclarationIdentification& declaration);
    void showErrorList();
    void setImporting(bool importing);
    void letWindowRepaint();
    void clearLeftovers();

    Session& session_;
    DialogRunner run_;
    std::function<QStringList()> mediaRoots_ = mountedMediaRoots;
    QList<ReceiptUnit> listed_;
    QString folder_;
    DeclarationIdentification declaration_;
    bool importing_ = false;

    QLabel* caption_ = nullptr;
    QGroupBox* origin_ = nullptr;
    QComboBox* units_ = nullptr;
    QLabel* folderPath_ = nullptr;
    QListWidget* folders_ = nullptr;
    QPushButton* browse_ = nullptr;
    QLineEdit* name_ = nullptr;
    QListWidget* files_ = nullptr;
    QGroupBox* panel_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QProgressBar* filesBar_ = nullptr;
    QProgressBar* fileBar_ = nullptr;
    DeclarationBoxes* declarationBoxes_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    QFileSystemWatcher* mediaWatcher_ = nullptr;
};

} // namespace vora
