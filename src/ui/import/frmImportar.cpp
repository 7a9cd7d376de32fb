/*
 * Lets the user pick declaration files from a unit and folder, then imports them one by one while
 * a progress panel replaces the chooser. The unit combo is filled from the media roots and the
 * session's delivery folder. Choosing a unit or folder rebuilds the subfolder list and the file
 * list. Ok or a double-click on a file hands the selected paths to runImports after a short timer;
 * before each file it empties the import error list, and after each file it opens
 * frmErroImportacao if issues remain. The importing_ flag locks Ok, Cancel, Esc and done() until
 * the run ends, and done() clears leftovers before closing.
 */
#include "frmImportar.h"

#include "frmErroImportacao.h"
#include "import/DeclarationFileReader.h"
#include "import/DeclarationImport.h"
#include "import/ImportErrors.h"
#include "import/ImportFileNames.h"
#include "import/ImportLeftovers.h"
#include "shell/DeclarationBoxes.h"
#include "shell/DefaultButtons.h"
#include "shell/HelpTopics.h"
#include "shell/PortugueseLanguage.h"
#include "shell/Session.h"
#include "store/DeclarationRegistry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace vora {

namespace {

// Only the shown text of the parent entry; the item's UserRole carries the real parent path, which
// folderActivated opens.
const QString kParentFolder = QStringLiteral("..");

// A unit must be an existing directory and readable; a missing or unmounted medium fails both
// tests.
bool isReadableFolder(const QString& path) {
    const QFileInfo folder(path);
    return folder.isDir() && folder.isReadable();
}

// Bars run from 0 to 100; startImports later resets the range of the files bar to the number of
// files in the run.
QProgressBar* progressBar(const QString& name) {
    auto* bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

// The names as the name field shows them: one as it is, several each in quotes.
QString shownNames(const QStringList& names) {
    if (names.size() == 1)
        return names.constFirst();
    // Example: ["a.txt", "b.txt"] gives "a.txt" "b.txt" with the quotes; an empty list gives an
    // empty string, which clears the name field when nothing is selected.
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    return quoted.join(QLatin1Char(' '));
}

} // namespace

const QString frmImportar::kChooseCaption = QStringLiteral("Selecionar a origem dos dados:");
const QString frmImportar::kImportingCaption = QStringLiteral("Importando declaração");

frmImportar::frmImportar(Session& session, DialogRunner run, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , run_(std::move(run)) {
    setObjectName(QStringLiteral("frmImportar"));
    setWindowTitle(QStringLiteral("Importar Declaração"));
    setModal(true);

    // The caption switches between kChooseCaption and kImportingCaption in setImporting.
    caption_ = new QLabel(kChooseCaption);
    caption_->setObjectName(QStringLiteral("lblOrigem"));
    QFont font = caption_->font();
    font.setBold(true);
    caption_->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(createOrigin(), 1);
    layout->addWidget(createProgressPanel());
    layout->addLayout(createButtons());
    // Only the origin group shows at start; setImporting swaps the two groups.
    panel_->hide();
    resize(800, 460);

    // A medium mounted or removed shows up as a change of the folders the desktop mounts it in.
    mediaWatcher_ = new QFileSystemWatcher(this);
    // Only media folders that exist now are watched, so a folder created later does not trigger a
    // relist.
    for (const QString& folder : removableMediaFolders()) {
        if (QFileInfo(folder).isDir())
            mediaWatcher_->addPath(folder);
    }
    connect(mediaWatcher_, &QFileSystemWatcher::directoryChanged, this, &frmImportar::refreshUnits);
    // Fills listed_ first, because returnToProgramFolder reads preselectedUnit from it.
    refreshUnits();
    returnToProgramFolder();
}

QGroupBox* frmImportar::createOrigin() {
    units_ = new QComboBox;
    units_->setObjectName(QStringLiteral("cboUnidade"));
    // activated fires only on a user choice, so setCurrentIndex calls in refreshUnits and
    // returnToProgramFolder never reach unitChosen.
    connect(units_, &QComboBox::activated, this, &frmImportar::unitChosen);
    auto* unitLabel = new QLabel(QStringLiteral("&Unidade Origem:"));
    unitLabel->setBuddy(units_);

    folderPath_ = new QLabel;
    folderPath_->setObjectName(QStringLiteral("lblPasta"));
    // Plain text, so a folder name containing markup characters shows as written.
    folderPath_->setTextFormat(Qt::PlainText);
    folderPath_->setWordWrap(true);
    folders_ = new QListWidget;
    folders_->setObjectName(QStringLiteral("lstPastas"));
    // The filter takes Enter, so it opens a folder rather than pressing Ok.
    folders_->installEventFilter(this);
    connect(folders_, &QListWidget::itemDoubleClicked, this, &frmImportar::folderActivated);
    auto* folderLabel = new QLabel(QStringLiteral("&Pasta Origem:"));
    folderLabel->setBuddy(folders_);
    browse_ = new QPushButton(QStringLiteral("P&rocurar..."));
    browse_->setObjectName(QStringLiteral("cmdProcurar"));
    browse_->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, &frmImportar::browseFolders);

    files_ = new QListWidget;
    files_->setObjectName(QStringLiteral("lstArquivos"));
    // Extended selection lets one run import several files.
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(files_, &QListWidget::itemSelectionChanged, this, &frmImportar::selectionChanged);
    // A double-click imports the whole current selection, just as Ok does.
    connect(files_, &QListWidget::itemDoubleClicked, this, &frmImportar::startImports);
    auto* filesLabel = new QLabel(QStringLiteral("&Arquivos:"));
    filesLabel->setBuddy(files_);

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("txtArquivo"));
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);

    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(unitLabel);
    unitRow->addWidget(units_, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderPath_, 1);
    folderRow->addWidget(browse_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Nome do Arquivo:")));
    nameRow->addWidget(name_, 1);

    // The folders on the left under the one shown, its files on the right.
    auto* grid = new QGridLayout;
    // Row 0 holds the unit, rows 1–3 the folder column and the file list (spanning rows 2–3), and
    // row 4 the name field.
    grid->addLayout(unitRow, 0, 0, 1, 2);
    grid->addWidget(folderLabel, 1, 0);
    grid->addWidget(filesLabel, 1, 1);
    grid->addLayout(folderRow, 2, 0);
    grid->addWidget(folders_, 3, 0);
    grid->addWidget(files_, 2, 1, 2, 1);
    grid->addLayout(nameRow, 4, 0, 1, 2);
    // The delivery files' names are long: the files get the wider column.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(3, 1);

    origin_ = new QGroupBox(QStringLiteral(" Origem "));
    origin_->setObjectName(QStringLiteral("fraOrigem"));
    origin_->setLayout(grid);
    return origin_;
}

// Hidden until files are imported: the progress over the files and of the one being read, and
// the declaration it gives.
QGroupBox* frmImportar::createProgressPanel() {
    fileLabel_ = new QLabel;
    fileLabel_->setObjectName(QStringLiteral("lblArquivo"));
    fileLabel_->setTextFormat(Qt::PlainText);
    filesBar_ = progressBar(QStringLiteral("barArquivos"));
    // Shows the files done over the files chosen, e.g. "2 de 5".
    filesBar_->setFormat(QStringLiteral("%v de %m"));
    fileBar_ = progressBar(QStringLiteral("barArquivo"));
    declarationBoxes_ = new DeclarationBoxes;

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Arquivos:")), 0, 0);
    grid->addWidget(filesBar_, 0, 1, 1, 3);
    grid->addWidget(fileLabel_, 1, 0, 1, 4);
    grid->addWidget(fileBar_, 2, 0, 1, 4);
    grid->addWidget(declarationBoxes_, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    // The empty row 4 takes spare height, keeping the panel's content at the top.
    grid->setRowStretch(4, 1);

    panel_ = new QGroupBox;
    panel_->setObjectName(QStringLiteral("fraImportacao"));
    panel_->setLayout(grid);
    return panel_;
}

QLayout* frmImportar::createButtons() {
    ok_ = new QPushButton(QStringLiteral("&Ok"));
    ok_->setObjectName(QStringLiteral("cmdOk"));
    cancel_ = new QPushButton(QStringLiteral("&Cancelar"));
    cancel_->setObjectName(QStringLiteral("cmdCancelar"));
    help_ = new QPushButton(QStringLiteral("A&juda"));
    help_->setObjectName(QStringLiteral("cmdAjuda"));
    help_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &frmImportar::startImports);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this,
            [this] { emit helpRequested(HelpTopics::kImportInstructions); });
    bindHelpKey(*this, help_);
    // Ok starts in its no-selection state; selectionChanged sets it again on each change of
    // selection.
    enableOkWhile(false, ok_, cancel_);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok_);
    row->addWidget(cancel_);
    row->addWidget(help_);
    return row;
}

void frmImportar::setMediaRoots(std::function<QStringList()> mediaRoots) {
    mediaRoots_ = std::move(mediaRoots);
    // Relists at once, so a new roots function takes effect without waiting for a change in the
    // watched folders.
    refreshUnits();
}

void frmImportar::refreshUnits() {
    // The chosen unit is remembered by path, because its index may shift when media appear or
    // vanish; value() gives an empty path for an index past the end.
    const int current = units_->currentIndex();
    const QString chosen = current >= 0 ? listed_.value(current).path : QString();
    listed_ = receiptUnits(mediaRoots_(), session_.folder().deliveryFolder());
    // Blocks signals from the combo while it is cleared and refilled.
    const QSignalBlocker quiet(units_);
    units_->clear();
    // The preselected unit is the default, but an entry whose path equals the earlier choice wins.
    // Example: the unit "/media/x" was chosen; if it is still listed at index 1 it stays chosen,
    // and if it was removed the preselected unit is used.
    int index = preselectedUnit(listed_);
    for (qsizetype i = 0; i < listed_.size(); ++i) {
        units_->addItem(listed_.at(i).caption);
        if (listed_.at(i).path == chosen)
            index = int(i);
    }
    units_->setCurrentIndex(index);
}

// A unit that cannot be read is told as a disk not ready: Retry reads it again, any other
// answer goes back to the program's folder.
void frmImportar::unitChosen(int index) {
    // Skips -1 and any stale index.
    if (index < 0 || index >= listed_.size())
        return;
    const QString root = listed_.at(index).path;
    // Asks again after each Retry until the unit becomes readable.
    while (!isReadableFolder(root)) {
        const int answer = session_.errors().Trata_Erro(
            FailureKind::DiskNotReady, DeclarationFileReader::kTitle + QStringLiteral(" - (Unidade_Origem)"));
        if (!ErrorHandler::isRetryAnswer(answer)) {
            returnToProgramFolder();
            return;
        }
    }
    setFolder(root);
}

void frmImportar::returnToProgramFolder() {
    const int index = preselectedUnit(listed_);
    const QSignalBlocker quiet(units_);
    units_->setCurrentIndex(index);
    // With no preselected unit (index -1), falls back to the session's delivery folder.
    setFolder(index >= 0 ? listed_.at(index).path : session_.folder().deliveryFolder());
}

void frmImportar::setFolder(const QString& folder) {
    // Normalised so the ".." entry's path is a real parent: "/a/b/../c" becomes "/a/c", and its
    // parent is "/a".
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    folderPath_->setText(QDir::toNativeSeparators(folder_));
    folders_->clear();
    QDir shown(folder_);
    // A root folder has no parent, so it gets no ".." entry.
    if (!shown.isRoot()) {
        auto* parent = new QListWidgetItem(kParentFolder, folders_);
        parent->setData(Qt::UserRole, QFileInfo(folder_).path());
    }
    for (const QFileInfo& subfolder :
         shown.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(subfolder.fileName(), folders_);
        item->setData(Qt::UserRole, subfolder.absoluteFilePath());
    }
    // The file list always follows the folder shown.
    fillFileList();
}

void frmImportar::folderActivated() {
    // currentItem is null when the list is empty or nothing is highlighted.
    if (const QListWidgetItem* item = folders_->currentItem())
        setFolder(item->data(Qt::UserRole).toString());
}

void frmImportar::browseFolders() {
    QFileDialog dialog(this, QStringLiteral("Selecionar a Pasta Origem"), folder_);
    dialog.setObjectName(QStringLiteral("dlgPasta"));
    choosePortugueseFileDialog(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Accepting the dialog with no selection changes nothing.
    if (run_(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        setFolder(dialog.selectedFiles().constFirst());
}

void frmImportar::fillFileList() {
    files_->clear();
    // importFileNames chooses which files are listed, using the folder and the session's exercise.
    files_->addItems(importFileNames(folder_, session_.years().exercise));
    // Clearing the list drops the selection, so the name field and Ok are worked out again.
    selectionChanged();
}

void frmImportar::selectionChanged() {
    QStringList names;
    for (const QString& path : chosenFiles())
        names.append(QFileInfo(path).fileName());
    name_->setText(shownNames(names));
    // During a run, Ok stays disabled no matter what is selected.
    if (!importing_)
        enableOkWhile(!names.isEmpty(), ok_, cancel_);
}

QStringList frmImportar::chosenFiles() const {
    QStringList paths;
    const QDir folder(folder_);
    // Walks the rows, so paths come in list order, not in the order they were clicked.
    for (int row = 0; row < files_->count(); ++row) {
        if (files_->item(row)->isSelected())
            paths.append(folder.filePath(files_->item(row)->text()));
    }
    return paths;
}

// Enter on the folder list opens the highlighted folder and never reaches the default button.
bool frmImportar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folders_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            folderActivated();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The panel is shown at once; the files are imported shortly after, once it has been painted.
void frmImportar::startImports() {
    const QStringList paths = chosenFiles();
    // Nothing happens with no selection or while a run is under way.
    if (paths.isEmpty() || importing_)
        return;
    // The counter shows the files of this run from the moment the panel shows.
    filesBar_->setRange(0, int(paths.size()));
    filesBar_->setValue(0);
    fileBar_->setValue(0);
    setImporting(true);
    // Paths are captured by value. The delay lets the panel paint before runImports holds the
    // event loop for the whole run.
    QTimer::singleShot(kStartDelayMs, this, [this, paths] { runImports(paths); });
}

void frmImportar::runImports(const QStringList& paths) {
    try {
        DeclarationImport import(session_);
        import.setProgress(progressReport());
        import.takeSafetyCopyBefore(paths);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            showFile(int(i) + 1, int(paths.size()), paths.at(i));
            // Empties the error list before each file so the list shown afterwards holds only that
            // file's issues; if the user gives up retrying, the remaining files are skipped.
            if (!session_.errors().runRetrying([this] { clearImportErrors(session_.database()); }))
                break;
            import.importFile(paths.at(i));
            // The progress callback may already have moved the counter to i+1 when the file bar
            // filled; setting it here is harmless then, and catches up when the bar never reached
            // its maximum.
            filesBar_->setValue(int(i) + 1);
            showErrorList();
        }
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
    }
    DeclarationRegistry(session_).close();
    setImporting(false);
}

ImportProgress frmImportar::progressReport() {
    ImportProgress progress;
    progress.value = [this](int value) {
        // Equal values are skipped to avoid a needless repaint.
        if (value == fileBar_->value())
            return;
        // A file read to its end counts among the files done while it is stored: the counter
        // moves first, so that it never says "0 de 1" beside a full bar.
        if (value == fileBar_->maximum())
            filesBar_->setValue(filesBar_->value() + 1);
        fileBar_->setValue(value);
        letWindowRepaint();
    };
    // Fires once the file's declaration header has been read, before the file is stored.
    progress.declarationRead = [this](const DeclarationContext& declaration) {
        declaration_ = DeclarationIdentification::of(declaration, session_.years());
        showIdentification(declaration_);
        letWindowRepaint();
    };
    return progress;
}

void frmImportar::showFile(int position, int count, const QString& path) {
    fileLabel_->setText(
        QStringLiteral("Arquivo %1 de %2: %3").arg(position).arg(count).arg(QFileInfo(path).fileName()));
    // Each file starts with an empty bar and an empty identification until declarationRead fills
    // it in.
    fileBar_->setValue(0);
    declaration_ = {};
    showIdentification(declaration_);
    letWindowRepaint();
}

// Atualiza_Pic: the declaration the file gives, as far as it was read.
void frmImportar::showIdentification(const DeclarationIdentification& declaration) {
    declarationBoxes_->showDeclaration(declaration);
}

// The file's import errors, when it left any; the list empties them as it closes.
void frmImportar::showErrorList() {
    const Database& database = session_.database();
    QList<ImportIssue> issues;
    ImportErrorTotals totals;
    // Both reads are retried together; if the user gives up, no list is shown.
    if (!session_.errors().runRetrying([&] {
            issues = readImportIssues(database);
            totals = countImportErrors(database);
        }))
        return;
    if (issues.isEmpty())
        return;
    // The list runs with the normal cursor, and the wait cursor comes back for the next file.
    unsetCursor();
    // declaration_ holds the last identification read; run_ also drives the list's print dialogs.
    frmErroImportacao list(session_, issues, totals, declaration_, run_, this);
    run_(list);
    setCursor(Qt::WaitCursor);
}

void frmImportar::setImporting(bool importing) {
    importing_ = importing;
    caption_->setText(importing ? kImportingCaption : kChooseCaption);
    origin_->setVisible(!importing);
    panel_->setVisible(importing);
    // Help and Cancel are disabled for the run, and Ok is disabled just below.
    help_->setEnabled(!importing);
    cancel_->setEnabled(!importing);
    if (importing) {
        ok_->setEnabled(false);
        setCursor(Qt::WaitCursor);
        return;
    }
    unsetCursor();
    // Files stay selected after a run, so Ok is re-enabled from the current selection.
    selectionChanged();
    if (ok_->isEnabled())
        ok_->setFocus();
}

// Repaints the progress; the user's input waits until the files are imported.
void frmImportar::letWindowRepaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmImportar::reject() {
    // Esc and the close box are ignored during a run.
    if (!importing_)
        QDialog::reject();
}

void frmImportar::done(int result) {
    // No result can close the dialog during a run.
    if (importing_)
        return;
    // Leftovers are cleared for every result, Ok or Cancel alike.
    clearLeftovers();
    QDialog::done(result);
}

// No declaration stays open, the import error list is emptied and nothing an interrupted
// import left unfinished survives the command.
void frmImportar::clearLeftovers() {
    DeclarationRegistry(session_).close();
    // The dialog closes even if the user stops retrying the cleanup.
    session_.errors().runRetrying(
        [this] { clearImportLeftovers(session_.database(), session_.dictionary()); });
}

} // namespace vora
