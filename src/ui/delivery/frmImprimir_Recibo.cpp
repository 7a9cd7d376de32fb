/*
 * Lets the user pick where a delivered declaration lies, either a mounted removable medium or the
 * program's delivery folder, and then prints its receipt or transmits it, according to mode_.
 * refreshUnits rebuilds listed_ and the list widget together, so a row of units_ is always an
 * index into listed_. A QFileSystemWatcher on the media folders calls refreshUnits again when
 * media come or go. runChosenUnit sends the program folder to a frmMostraDclaGerada list and a
 * medium to printReceiptOf or transmit. Every dialog it opens runs through run_, and its
 * helpRequested is forwarded.
 */
#include "frmImprimir_Recibo.h"

#include "ReceiptPrinting.h"
#include "delivery/ReceiptReader.h"
#include "delivery/Transmission.h"
#include "frmLumVex.h"
#include "frmMostraDclaGerada.h"
#include "shell/DefaultButtons.h"
#include "shell/HelpTopics.h"
#include "shell/ProgramSettings.h"
#include "shell/Session.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vora {

namespace {

QString receiptCaption(frmImprimir_Recibo::Mode mode) {
    // The window title chosen here is also passed as the caption to the receipt reader and to the
    // error message in transmit.
    return mode == frmImprimir_Recibo::Mode::Recibo ? ReceiptReader::kTitle : Transmission::kTitle;
}

} // namespace

frmImprimir_Recibo::frmImprimir_Recibo(Session& session, Mode mode, DialogRunner run, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , mode_(mode)
    , run_(std::move(run)) {
    setObjectName(QStringLiteral("frmImprimir_Recibo"));
    setWindowTitle(receiptCaption(mode));
    setModal(true);

    prompt_ =
        new QLabel(mode == Mode::Recibo
                       ? QStringLiteral("Selecionar a unidade que contém a declaração transmitida à ZEL.")
                       : QStringLiteral("Selecionar a unidade que contém a declaração a transmitir."));
    prompt_->setWordWrap(true);
    units_ = new QListWidget;
    units_->setObjectName(QStringLiteral("lstUnidades"));
    prompt_->setBuddy(units_);

    auto* buttons = new QDialogButtonBox;
    ok_ = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    ok_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    QPushButton* help = buttons->addButton(QStringLiteral("Aj&uda"), QDialogButtonBox::HelpRole);
    connect(ok_, &QPushButton::clicked, this, &frmImprimir_Recibo::runChosenUnit);
    connect(units_, &QListWidget::itemDoubleClicked, this, &frmImprimir_Recibo::runChosenUnit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        emit helpRequested(mode_ == Mode::Recibo ? HelpTopics::kReceipt : HelpTopics::kTransmission);
    });
    bindHelpKey(*this, help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(units_);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    // A medium mounted or removed shows up as a change of the folders the desktop mounts it in.
    mediaWatcher_ = new QFileSystemWatcher(this);
    // Only folders that exist are watched; when none exists, the unit list is built once and is
    // not refreshed.
    for (const QString& folder : removableMediaFolders()) {
        if (QFileInfo(folder).isDir())
            mediaWatcher_->addPath(folder);
    }
    connect(mediaWatcher_, &QFileSystemWatcher::directoryChanged, this, &frmImprimir_Recibo::refreshUnits);
    refreshUnits();
}

void frmImprimir_Recibo::refreshUnits() {
    // The path of the current row is read before listed_ is replaced, because afterwards the same
    // row index may point at another unit; value() gives an empty path when the row is out of
    // range.
    const QString chosen = units_->currentRow() >= 0 ? listed_.value(units_->currentRow()).path : QString();
    listed_ = receiptUnits(mountedMediaRoots(), session_.folder().deliveryFolder());
    units_->clear();
    // preselectedUnit's choice holds unless the unit chosen before is still listed. Example: a
    // medium at row 2 is chosen, then a change of media lists it at row 1, so row 1 becomes
    // current.
    int current = preselectedUnit(listed_);
    for (qsizetype i = 0; i < listed_.size(); ++i) {
        units_->addItem(listed_.at(i).caption);
        if (listed_.at(i).path == chosen)
            current = int(i);
    }
    units_->setCurrentRow(current);
    // With no units listed, Ok is disabled; runChosenUnit still checks the row itself.
    ok_->setEnabled(!listed_.isEmpty());
}

void frmImprimir_Recibo::runChosenUnit() {
    const int row = units_->currentRow();
    if (row < 0 || row >= listed_.size())
        return;
    // The unit is copied out of listed_, which refreshUnits may replace while the nested dialogs
    // run.
    const ReceiptUnit unit = listed_.at(row);
    ok_->setEnabled(false);
    if (unit.isProgramFolder)
        runProgramFolder();
    else
        runMedium(unit.path);
    ok_->setEnabled(true);
}

// The declarations delivered to the program's folder are chosen in their list, which prints
// their receipts or transmits them.
void frmImprimir_Recibo::runProgramFolder() {
    // The window is hidden while the list runs and shown again afterwards, so only one of the two
    // is on screen.
    hide();
    frmMostraDclaGerada list(session_, mode_, run_, this);
    connect(&list, &frmMostraDclaGerada::helpRequested, this, &frmImprimir_Recibo::helpRequested);
    // chosen_ is set only if chooseDeclaration was called before Ok; the list then opens with that
    // declaration's rows selected.
    if (chosen_)
        list.chooseDeclaration(*chosen_);
    run_(list);
    show();
}

void frmImprimir_Recibo::runMedium(const QString& root) {
    if (mode_ == Mode::Recibo) {
        printReceiptOf(root);
        return;
    }
    // The whole window is disabled during the transmission and enabled again when Transmit
    // returns.
    setEnabled(false);
    // A medium's transmission gets an empty caption, unlike the rows of frmMostraDclaGerada, which
    // get transmissionCaption.
    transmit(ReceiptReader::firstDeliveryFile(root), QString());
    setEnabled(true);
}

void frmImprimir_Recibo::printReceiptOf(const QString& unitRoot) {
    const std::optional<ReceiptData> data = ReceiptReader(session_).readFromUnit(unitRoot, windowTitle());
    if (data)
        printReceipt(this, session_, *data, run_);
}

void frmImprimir_Recibo::transmit(const QString& deliveryFile, const QString& caption) {
    // An empty path means the unit held no delivery file: an error message carrying the window
    // title is shown and nothing is transmitted.
    if (deliveryFile.isEmpty()) {
        session_.messages().Mensagem(QStringLiteral("101200"), MessageStyle{Buttons::Ok, Icon::Critical},
                                     {windowTitle()});
        return;
    }
    const Transmission::Result result = Transmission(session_.prompter()).Transmit(deliveryFile, caption);
    // Only a result with a missing transmission program leads on to frmLumVex; every other outcome
    // ends here.
    if (result.missing == Transmission::Missing::Nothing)
        return;
    frmLumVex information(ProgramSettings(session_.folder()).webAddress(), this);
    connect(&information, &frmLumVex::helpRequested, this, &frmImprimir_Recibo::helpRequested);
    run_(information);
}

} // namespace vora
