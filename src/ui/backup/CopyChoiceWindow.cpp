/*
 * Builds the dialog shared by the backup and restore windows and runs its flow, leaving subclasses
 * the captions, the folder's refusal, the listing and the copying. A folder comes from the typed
 * line, the browse dialog or startAtDefaultFolder, and each path ends in showFolder, which keeps
 * the cleaned path, calls the subclass's refresh and reselects the kept keys. Since refresh is
 * pure virtual, the base constructor lists nothing; a subclass starts the listing from its own
 * constructor. Ok runs accept, which takes any typed folder, reads the selection in its order,
 * checks the folder again and hands the copying to the progress window.
 */
#include "CopyChoiceWindow.h"

#include "delivery/SelectionOrder.h"
#include "shell/DefaultButtons.h"
#include "shell/PortugueseLanguage.h"
#include "shell/ProgramSettings.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/DeclarationListView.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace vora {

CopyChoiceWindow::CopyChoiceWindow(Session& session, DialogRunner run, const Captions& captions,
                                   QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , run_(std::move(run))
    , captions_(captions) {
    setObjectName(captions_.objectName);
    setWindowTitle(captions_.title);
    setModal(true);

    caption_ = new QLabel(captions_.caption);
    caption_->setObjectName(QStringLiteral("lblTexto"));
    caption_->setWordWrap(true);

    folderLine_ = new QLineEdit;
    folderLine_->setObjectName(QStringLiteral("txtPasta"));
    // The filter lets eventFilter catch Enter in this line before it can press the dialog's
    // default button.
    folderLine_->installEventFilter(this);
    browse_ = new QPushButton(QStringLiteral("P&rocurar..."));
    browse_->setObjectName(QStringLiteral("cmdProcurar"));
    // Procurar never becomes the default button, so Enter stays with Ok.
    browse_->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, &CopyChoiceWindow::browseFolders);

    list_ = new DeclarationListView;
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // SelectionOrder keeps the order in which rows of the view were selected; selectedInOrder
    // reads it from here.
    order_ = new SelectionOrder(list_->view());
    connect(list_, &DeclarationListView::selectionChanged, this, &CopyChoiceWindow::updateButtons);
    connect(list_, &DeclarationListView::lineDoubleClicked, this, &CopyChoiceWindow::okFromList);

    auto* buttons = new QDialogButtonBox;
    const ChoiceButtons choice = addChoiceButtons(*buttons, QStringLiteral("&Ajuda"));
    ok_ = choice.ok;
    cancel_ = choice.cancel;
    all_ = choice.all;
    help_ = choice.help;
    // The box would close the dialog on its roles; each button does its own work instead.
    connect(ok_, &QPushButton::clicked, this, &CopyChoiceWindow::accept);
    connect(all_, &QPushButton::clicked, this, &CopyChoiceWindow::toggleAll);
    connect(cancel_, &QPushButton::clicked, this, &CopyChoiceWindow::reject);
    // The topic comes from the captions, so each subclass asks for its own help page.
    connect(help_, &QPushButton::clicked, this, [this] { emit helpRequested(captions_.helpTopic); });
    bindHelpKey(*this, help_);

    auto* folderRow = new QHBoxLayout;
    auto* folderLabel = new QLabel(captions_.folderLabel);
    folderLabel->setBuddy(folderLine_);
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folderLine_, 1);
    folderRow->addWidget(browse_);

    layout_ = new QVBoxLayout(this);
    layout_->addWidget(caption_);
    layout_->addLayout(folderRow);
    layout_->addWidget(list_, 1);
    layout_->addWidget(buttons);
    resize(860, 380);
}

void CopyChoiceWindow::addUnderFolder(QWidget* widget) {
    // Inserting at the list's own index puts the widget right above the list; a later call lands
    // between the earlier widget and the list.
    layout_->insertWidget(layout_->indexOf(list_), widget);
}

// Copies are kept where the user keeps documents, away from the program's own data.
void CopyChoiceWindow::startAtDefaultFolder() {
    const QString lastCopies = ProgramSettings(session_.folder()).lastBackupFolder();
    // The last folder is used only while it still is a directory; otherwise documents when that
    // path exists, else home.
    if (!lastCopies.isEmpty() && QFileInfo(lastCopies).isDir()) {
        showFolder(lastCopies);
        return;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    showFolder(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
}

void CopyChoiceWindow::showDeclarations(const QList<ListedDeclaration>& declarations,
                                        const QHash<int, QString>& unavailable) {
    list_->fill(declarations, session_.years(), unavailable);
    list_->clearSelection();
    // Todas is enabled only when more lines are listed than are unavailable: with 3 declarations
    // of which 3 are unavailable, it stays disabled.
    all_->setEnabled(declarations.size() > unavailable.size());
    updateButtons();
}

QString CopyChoiceWindow::refusalOf(const QString&) {
    return {};
}

bool CopyChoiceWindow::chooseFolder(const QString& folder) {
    // Relative or untidy paths are made absolute and clean before the refusal check, so the path
    // checked is the one that folder_ keeps.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (const QString refusal = refusalOf(path); !refusal.isEmpty()) {
        session_.messages().showText(refusal, MessageStyle{Buttons::Ok, Icon::Critical});
        return false;
    }
    showFolder(path);
    return true;
}

// The declarations to copy do not depend on the folder they go to: another destination keeps
// them selected. The copies to restore are those of the folder.
void CopyChoiceWindow::showFolder(const QString& folder) {
    // Keys, not rows, are saved before refresh refills the list, since the rows may then change.
    QList<int> selectedKeys;
    if (captions_.direction == frmProgressoCopia::Direction::Backup) {
        for (const ListedDeclaration& declaration : selectedInOrder())
            selectedKeys.append(declaration.key);
    }
    // folder_ is set before refresh, which reads it through folder().
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    folderLine_->setText(QDir::toNativeSeparators(folder_));
    refresh();
    list_->selectKeys(selectedKeys);
}

// Enter in the folder line takes the folder typed there; it never reaches the dialog's buttons.
bool CopyChoiceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folderLine_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeTypedFolder();
            // Consuming the key keeps it from the default button, even when the typed folder is
            // refused.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CopyChoiceWindow::takeTypedFolder() {
    const QString typed = QDir::fromNativeSeparators(folderLine_->text().trimmed());
    // The line shows the current folder again at once; a folder taken later rewrites it through
    // showFolder.
    folderLine_->setText(QDir::toNativeSeparators(folder_));
    // An empty line or the folder already shown counts as success, so accept goes on.
    if (typed.isEmpty() || QDir::cleanPath(QDir(typed).absolutePath()) == folder_)
        return true;
    if (!QFileInfo(typed).isDir()) {
        session_.messages().showText(
            QStringLiteral("Pasta não encontrada:\n%1").arg(QDir::toNativeSeparators(typed)),
            MessageStyle{Buttons::Ok, Icon::Critical});
        return false;
    }
    return chooseFolder(typed);
}

void CopyChoiceWindow::browseFolders() {
    QFileDialog dialog(this, captions_.browseTitle, folder_);
    dialog.setObjectName(QStringLiteral("dlgPasta"));
    choosePortugueseFileDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Only the first selected path is taken; a cancelled dialog changes nothing.
    if (run_(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chooseFolder(dialog.selectedFiles().constFirst());
}

void CopyChoiceWindow::chooseDeclaration(int key) {
    list_->selectKeys({key});
}

QList<ListedDeclaration> CopyChoiceWindow::selectedInOrder() const {
    QList<ListedDeclaration> selected;
    for (const int row : order_->rows())
        selected.append(list_->declarationAt(row));
    return selected;
}

// Todas selects every line, or clears the selection when every line is selected.
void CopyChoiceWindow::toggleAll() {
    if (list_->isEverySelected())
        list_->clearSelection();
    else
        list_->selectAll();
    // Focus returns to the list so the keyboard goes on from there.
    list_->view()->setFocus();
}

void CopyChoiceWindow::updateButtons() {
    enableOkWhile(list_->selectedCount() > 0, ok_, cancel_);
}

void CopyChoiceWindow::okFromList() {
    // A double-click does nothing while Ok is disabled.
    if (ok_->isEnabled())
        accept();
}

// A folder typed but not yet taken is taken first; the folder is checked again, as it may have
// changed since it was chosen.
void CopyChoiceWindow::accept() {
    if (!takeTypedFolder())
        return;
    const QList<ListedDeclaration> selected = selectedInOrder();
    if (selected.isEmpty())
        return;
    if (const QString refusal = refusalOf(folder_); !refusal.isEmpty()) {
        session_.messages().showText(refusal, MessageStyle{Buttons::Ok, Icon::Critical});
        return;
    }
    const bool stopped = runProgress(selected);
    // refresh runs whether or not the copies were stopped, so a window kept open lists what the
    // copies changed.
    refresh();
    if (stopped)
        reject();
}

// A store failure the copies met is told by its cause; the operation counts as stopped then.
bool CopyChoiceWindow::runProgress(const QList<ListedDeclaration>& selected) {
    bool stopped = false;
    // The lambda runs inside progress.run(), so the references to selected and stopped stay valid;
    // stopped stays false unless copySelected returns true.
    frmProgressoCopia progress(
        captions_.direction,
        [this, &selected, &stopped](CopyProgress& report) { stopped = copySelected(report, selected); },
        this);
    try {
        progress.run();
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
        // A store failure goes to the error handler and makes accept close the window.
        return true;
    }
    return stopped;
}

} // namespace vora
