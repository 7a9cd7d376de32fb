/*
 * Lets the user pick declarations and, when exactly one is picked, some of its folders, then
 * passes a PrintRequest to the print or preview output. The list selection drives the state: every
 * change returns to whole declarations, and the whole box is enabled only when exactly one
 * declaration is selected. Clearing the box loads that declaration's folders through
 * PrintFolderChoice and grows the window to show them. Ok and Visualizar build the request in
 * selection order, mark the chosen folders, call the output and clear the marks. Cancelar clears
 * the folder choice before the dialog closes.
 */
#include "frmImprimir_Decla.h"

#include "DeclarationPrintRun.h"
#include "delivery/SelectionOrder.h"
#include "print/PrintFolderChoice.h"
#include "shell/DefaultButtons.h"
#include "shell/HelpTopics.h"
#include "shell/Session.h"
#include "store/DeclarationListView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vora {

namespace {

constexpr int kFolderPanelHeight = 170;
// Each folder item stores its position under this role, and printChosen reads it back when it
// builds the request.
constexpr int kPositionRole = Qt::UserRole;

const QString kPartsNote = QStringLiteral(
    "Para imprimir partes da declaração selecionada, desmarcar o item  \"Declaração Completa\"     "
    "e, a seguir, selecionar as pastas desejadas.");

} // namespace

const QString frmImprimir_Decla::kYearCaption = QStringLiteral("Ano- calendário");

// Ok and Visualizar use printDeclarations and previewDeclarations until setOutputs replaces them.
frmImprimir_Decla::frmImprimir_Decla(Session& session, DialogRunner run, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , run_(std::move(run))
    , print_(&printDeclarations)
    , preview_(&previewDeclarations) {
    setObjectName(QStringLiteral("frmImprimir_Decla"));
    setWindowTitle(QStringLiteral("Imprimir Declaração"));
    setModal(true);

    list_ = new DeclarationListView;
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setYearCaption(kYearCaption);
    // SelectionOrder follows the list's view, so chosenKeys can return keys in the order the lines
    // were selected.
    order_ = new SelectionOrder(list_->view());
    auto* caption = new QLabel(QStringLiteral("&Selecionar as declarações a serem impressas:"));
    caption->setBuddy(list_);

    auto* note = new QLabel(kPartsNote);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    wholeBox_ = new QCheckBox(QStringLiteral("Declaração completa"));
    wholeBox_->setObjectName(QStringLiteral("chkDeclaracaoCompleta"));

    folders_ = new QTreeWidget;
    folders_->setObjectName(QStringLiteral("grdPastas"));
    folders_->setHeaderLabels({QStringLiteral("Pasta")});
    folders_->setRootIsDecorated(false);
    folders_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    folderPanel_ = new QWidget;
    auto* folderLayout = new QVBoxLayout(folderPanel_);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    auto* folderCaption = new QLabel(QStringLiteral("&Pastas"));
    folderCaption->setBuddy(folders_);
    folderLayout->addWidget(folderCaption);
    folderLayout->addWidget(folders_);
    folderPanel_->setFixedHeight(kFolderPanelHeight);
    // The folder panel starts hidden; showFolderPanel shows it only while folders are being
    // chosen.
    folderPanel_->setVisible(false);

    auto* buttons = new QDialogButtonBox;
    const ChoiceButtons choice = addChoiceButtons(*buttons);
    ok_ = choice.ok;
    cancel_ = choice.cancel;
    all_ = choice.all;
    visualizar_ = buttons->addButton(QStringLiteral("&Visualizar..."), QDialogButtonBox::ActionRole);
    visualizar_->setObjectName(QStringLiteral("cmdVisualizar"));
    // It is not auto-default, so giving it focus does not make it the button that Enter presses.
    visualizar_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &frmImprimir_Decla::accept);
    connect(cancel_, &QPushButton::clicked, this, &frmImprimir_Decla::reject);
    connect(all_, &QPushButton::clicked, this, &frmImprimir_Decla::toggleAll);
    connect(visualizar_, &QPushButton::clicked, this, [this] { printChosen(preview_); });
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { emit helpRequested(HelpTopics::kPrintDeclarations); });
    bindHelpKey(*this, choice.help);
    connect(list_, &DeclarationListView::selectionChanged, this, &frmImprimir_Decla::selectionChanged);
    connect(wholeBox_, &QCheckBox::toggled, this, &frmImprimir_Decla::wholeBoxToggled);
    // Selecting folders checks again whether Ok may be enabled.
    connect(folders_, &QTreeWidget::itemSelectionChanged, this, &frmImprimir_Decla::Habilita_BotaoOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list_, 1);
    layout->addWidget(note);
    layout->addWidget(wholeBox_);
    layout->addWidget(folderPanel_);
    layout->addWidget(buttons);
    // The dialog is at least 860 by 400, and larger if the layout needs more.
    resize(QSize(860, 400).expandedTo(minimumSizeHint()));

    list_->fill(listableDeclarations(session_.database()), session_.years());
    list_->clearSelection();
    // This call is made directly to put the controls in the empty-selection state: the box checked
    // and disabled, and Ok and Visualizar off.
    selectionChanged();
    list_->setFocus();
}

void frmImprimir_Decla::setOutputs(Output print, Output preview) {
    print_ = std::move(print);
    preview_ = std::move(preview);
}

void frmImprimir_Decla::chooseDeclaration(int declarationKey) {
    list_->selectKeys({declarationKey});
}

PrintMode frmImprimir_Decla::mode() const {
    return wholeBox_->isChecked() ? PrintMode::WholeDeclarations : PrintMode::ChosenFolders;
}

QList<int> frmImprimir_Decla::chosenKeys() const {
    QList<int> keys;
    for (const int row : order_->rows())
        keys.append(list_->declarationAt(row).key);
    return keys;
}

// Every change of the declaration selection returns to whole declarations; the box can be
// cleared only while one declaration is selected.
void frmImprimir_Decla::selectionChanged() {
    const int count = list_->selectedCount();
    // With exactly one declaration selected, the old folder list is dropped, so clearing the box
    // loads the folders of the new declaration.
    if (count == 1) {
        folders_->clear();
        folderDeclaration_ = 0;
    }
    {
        // The blocker keeps this forced check from running wholeBoxToggled; the same steps are
        // taken explicitly below.
        const QSignalBlocker blocker(wholeBox_);
        wholeBox_->setChecked(true);
    }
    showWholeDeclarations();
    wholeBox_->setEnabled(count == 1);
    enableOk(count > 0);
}

void frmImprimir_Decla::wholeBoxToggled(bool whole) {
    if (whole) {
        showWholeDeclarations();
        enableOk(list_->selectedCount() > 0);
        return;
    }
    // Ok stays off until a folder is selected, which Habilita_BotaoOK then notices.
    enableOk(false);
    const QList<int> keys = chosenKeys();
    // Folders are listed only for exactly one chosen declaration, the only case in which the box
    // is enabled.
    if (keys.size() == 1)
        showFoldersOf(keys.constFirst());
}

void frmImprimir_Decla::showWholeDeclarations() {
    folders_->clearSelection();
    folders_->setEnabled(false);
    folders_->setFocusPolicy(Qt::NoFocus);
    showFolderPanel(false);
}

// MontaGridPastas: the declaration's folders, made the first time they are shown.
void frmImprimir_Decla::showFoldersOf(int declarationKey) {
    QList<PrintFolder> found;
    try {
        found = PrintFolderChoice(session_).MontaGridPastas(declarationKey);
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
        wholeBox_->setChecked(true);
        return;
    }
    folders_->clear();
    for (const PrintFolder& folder : std::as_const(found)) {
        auto* item = new QTreeWidgetItem(folders_, {folder.name});
        item->setData(0, kPositionRole, folder.position);
    }
    // printChosen passes this key to Verifica_Selecao and clearMarks.
    folderDeclaration_ = declarationKey;
    folders_->setEnabled(true);
    folders_->setFocusPolicy(Qt::StrongFocus);
    showFolderPanel(true);
}

// The window grows to show the folder list and shrinks back without it.
void frmImprimir_Decla::showFolderPanel(bool shown) {
    // isVisibleTo ignores whether the dialog itself is shown, so this works before the dialog
    // appears, and a repeated call changes nothing.
    if (folderPanel_->isVisibleTo(this) == shown)
        return;
    if (shown)
        heightWithoutFolders_ = height();
    folderPanel_->setVisible(shown);
    // For example, at a height of 400, showing the panel makes it 400 + 170 + the layout spacing;
    // hiding it returns to 400.
    resize(width(),
           shown ? heightWithoutFolders_ + kFolderPanelHeight + layout()->spacing() : heightWithoutFolders_);
}

// Ok while something is chosen to print: whole declarations, or at least one folder.
void frmImprimir_Decla::Habilita_BotaoOK() {
    const bool somethingChosen = !folders_->selectedItems().isEmpty() || wholeBox_->isChecked();
    // With nothing chosen, Ok is turned off; with something chosen, it is turned on only when a
    // declaration is selected, and otherwise it is left as it was.
    if (!somethingChosen)
        enableOk(false);
    else if (list_->selectedCount() > 0)
        enableOk(true);
}

void frmImprimir_Decla::enableOk(bool enabled) {
    enableOkWhile(enabled, ok_, cancel_);
    // Visualizar follows Ok, so a preview is offered exactly when printing is.
    visualizar_->setEnabled(enabled);
}

// Todas: every line selected, or none when all were; whole declarations in either case.
void frmImprimir_Decla::toggleAll() {
    if (list_->isEverySelected())
        list_->clearSelection();
    else
        list_->selectAll();
    // The box is disabled after the selection change, so even a list with a single line stays on
    // whole declarations after Todas.
    wholeBox_->setEnabled(false);
    list_->view()->setFocus();
}

QList<int> frmImprimir_Decla::chosenFolderPositions() const {
    QList<int> positions;
    for (const QTreeWidgetItem* item : folders_->selectedItems())
        positions.append(item->data(0, kPositionRole).toInt());
    return positions;
}

void frmImprimir_Decla::accept() {
    // This guards against Enter or a direct call to accept while Ok is disabled; the dialog stays
    // open after printing.
    if (ok_->isEnabled())
        printChosen(print_);
}

// Verifica_Selecao marks the chosen folders for the printing; the marks go afterwards.
void frmImprimir_Decla::printChosen(const Output& output) {
    PrintRequest request;
    request.mode = mode();
    request.keys = chosenKeys();
    // With no declaration selected, nothing is printed.
    if (request.keys.isEmpty())
        return;
    PrintFolderChoice choice(session_);
    try {
        if (request.mode == PrintMode::ChosenFolders) {
            request.folders = choice.Verifica_Selecao(folderDeclaration_, chosenFolderPositions());
            // An empty result from Verifica_Selecao means no output is made.
            if (request.folders.isEmpty())
                return;
        }
        output(this, session_, request, run_);
        // Marks are cleared only after the output returns normally; an exception goes straight to
        // the error handler.
        if (request.mode == PrintMode::ChosenFolders)
            choice.clearMarks(folderDeclaration_);
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
    }
}

void frmImprimir_Decla::reject() {
    // The folder choice is cleared through the session's retrying error handling before the dialog
    // closes.
    session_.errors().runRetrying([this] { PrintFolderChoice(session_).clear(); });
    QDialog::reject();
}

} // namespace vora
