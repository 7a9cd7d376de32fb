#pragma once

#include "frmProgressoCopia.h"
#include "shell/DialogRunner.h"
#include "store/DeclarationList.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QPushButton;

namespace vora {

class DeclarationListView;
class SelectionOrder;
class Session;

// What the backup and restore windows share: a folder, typed into its line (Enter takes it) or
// chosen with "Procurar...", a list of declarations from which the user selects several (in an
// order that is kept), and the buttons "Ok" (while a line is selected), "Todas", "Cancelar" and
// "Ajuda" (also F1). Enter and a double-click on a line press Ok; Esc presses Cancelar. Ok runs
// the copies in the progress window; afterwards the window closes when the operation was
// stopped, else it lists again for a further choice. Both start in the folder where copies were
// last written.
class CopyChoiceWindow : public QDialog {
    Q_OBJECT

public:
    DeclarationListView* list() const { return list_; }
    QLabel* captionLabel() const { return caption_; }
    QLineEdit* folderLine() const { return folderLine_; }
    QPushButton* browseButton() const { return browse_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* allButton() const { return all_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }

    const QString& folder() const { return folder_; }
    // Takes the folder the user chose, unless it is refused (the previous one stays; false), and
    // lists what the window lists for it.
    bool chooseFolder(const QString& folder);

    // Selects the line of a key as the user would (the declaration on screen, when the window
    // opens), so that Ok works at once; nothing when it is not listed.
    void chooseDeclaration(int key);

    // The listed lines the user selected, in the order they were selected.
    QList<ListedDeclaration> selectedInOrder() const;

    // Ok: the selected lines are copied in the progress window.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void helpRequested(int topic);

protected:
    struct Captions {
        QString objectName;
        QString title;
        QString caption;
        QString folderLabel;
        QString browseTitle;
        int helpTopic = 0;
        frmProgressoCopia::Direction direction = frmProgressoCopia::Direction::Backup;
    };

    CopyChoiceWindow(Session& session, DialogRunner run, const Captions& captions, QWidget* parent);

    // A row of the window's own between the folder and the list.
    void addUnderFolder(QWidget* widget);
    // Shows the initial folder without asking: where copies were last written, else the user's
    // documents, else home.
    void startAtDefaultFolder();
    // Fills the list with the declarations given (their keys are how the window knows them again);
    // those of the keys in `unavailable` are shown with the reason and cannot be chosen.
    void showDeclarations(const QList<ListedDeclaration>& declarations,
                          const QHash<int, QString>& unavailable = {});

    // The text to show with the error icon when the folder may not be used; empty when it may.
    virtual QString refusalOf(const QString& folder);
    // Lists the lines to choose from and shows what the window tells of the folder.
    virtual void refresh() = 0;
    // Copies the selected lines, in order, reporting to the progress window; true when the
    // whole operation was stopped.
    virtual bool copySelected(CopyProgress& progress, const QList<ListedDeclaration>& selected) = 0;

    Session& session_;
    DialogRunner run_;

private:
    void browseFolders();
    // The folder typed into the folder line, when it differs from the one shown; false when it
    // is no folder (told to the user; the line shows the previous folder again).
    bool takeTypedFolder();
    void showFolder(const QString& folder);
    void toggleAll();
    void updateButtons();
    void okFromList();
    bool runProgress(const QList<ListedDeclaration>& selected);

    Captions captions_;
    QString folder_;
    QVBoxLayout* layout_ = nullptr;
    QLabel* caption_ = nullptr;
    QLineEdit* folderLine_ = nullptr;
    QPushButton* browse_ = nullptr;
    DeclarationListView* list_ = nullptr;
    SelectionOrder* order_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* all_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

} // namespace vora
