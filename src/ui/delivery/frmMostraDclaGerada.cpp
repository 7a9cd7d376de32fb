/*
 * Reads the declarations written to the program's delivery folder for the session's exercise into
 * rows_, one tree line per row at the same index, and acts on the selected ones in the order
 * SelectionOrder recorded. In LumVex mode each one is transmitted; in Recibo mode its receipt is
 * printed. showEvent places the window once and, when rows_ is empty, schedules closeWhenEmpty.
 * accept disables the buttons for the whole batch and restores them afterwards. A transmission
 * that finds the program missing stops the batch. Nested dialogs run through run_.
 */
#include "frmMostraDclaGerada.h"

#include "ReceiptPrinting.h"
#include "SelectionOrder.h"
#include "delivery/ReceiptReader.h"
#include "delivery/Transmission.h"
#include "frmLumVex.h"
#include "shell/DefaultButtons.h"
#include "shell/HelpTopics.h"
#include "shell/ProgramSettings.h"
#include "shell/Session.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vora {

namespace {

// How far below the centre of the screen the window opens, in twips (1/1440 inch).
constexpr int kBelowCentreTwips = 500;
// Compared with the event date in eventDateText to tell a blank field from one that holds a date.
const QString kEightBlanks(8, u' ');

const MessageStyle kErrorNotice{Buttons::Ok, Icon::Critical};

QString captionOf(frmMostraDclaGerada::Mode mode) {
    return mode == frmMostraDclaGerada::Mode::LumVex
               ? QStringLiteral("Transmitir via Internet - Declarações gravadas para entrega à ZEL")
               : QStringLiteral("Imprimir Recibo - Declarações gravadas para entrega à ZEL");
}

QString promptOf(frmMostraDclaGerada::Mode mode) {
    return mode == frmMostraDclaGerada::Mode::LumVex
               ? QStringLiteral("Selecionar as declarações a serem transmitidas.")
               : QStringLiteral("Selecionar as declarações para impressão do recibo.");
}

// An event date the header left empty or blank is shown as it is.
QString eventDateText(const DeliveredDeclaration& declaration) {
    // Example: "" or eight blanks are returned as they are; any other value is shown through
    // maskedEventDate.
    if (declaration.eventDate.isEmpty() || declaration.eventDate == kEightBlanks)
        return declaration.eventDate;
    return declaration.listed().maskedEventDate();
}

} // namespace

frmMostraDclaGerada::frmMostraDclaGerada(Session& session, Mode mode, DialogRunner run, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , mode_(mode)
    , run_(std::move(run)) {
    setObjectName(QStringLiteral("frmMostraDclaGerada"));
    setWindowTitle(captionOf(mode));
    setModal(true);

    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("lstDeclaracoesGravadas"));
    list_->setHeaderLabels({QStringLiteral("CNPJ"), QStringLiteral("Nome Empresarial"),
                            QStringLiteral("Tipo"), QStringLiteral("Ano- calendário"),
                            QStringLiteral("Situação"), QStringLiteral("Data do Evento"),
                            QStringLiteral("Transmitida")});
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setAlternatingRowColors(true);
    list_->header()->setSectionsMovable(false);
    list_->header()->setStretchLastSection(false);
    order_ = new SelectionOrder(list_);

    auto* prompt = new QLabel(promptOf(mode));
    prompt->setObjectName(QStringLiteral("lblSelecionar"));
    prompt->setBuddy(list_);

    auto* buttons = new QDialogButtonBox;
    const ChoiceButtons choice = addChoiceButtons(*buttons);
    ok_ = choice.ok;
    cancel_ = choice.cancel;
    all_ = choice.all;
    help_ = choice.help;
    connect(ok_, &QPushButton::clicked, this, &frmMostraDclaGerada::accept);
    connect(cancel_, &QPushButton::clicked, this, &frmMostraDclaGerada::reject);
    connect(all_, &QPushButton::clicked, this, &frmMostraDclaGerada::toggleAll);
    connect(help_, &QPushButton::clicked, this, [this] {
        emit helpRequested(mode_ == Mode::Recibo ? HelpTopics::kReceipt : HelpTopics::kTransmission);
    });
    bindHelpKey(*this, help_);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &frmMostraDclaGerada::updateButtons);
    // A double-click goes through the same check as Ok, so it does nothing while no row is
    // selected.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (ok_->isEnabled())
            accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(900, 320);

    fillRows();
}

QString frmMostraDclaGerada::transmissionCaption(const DeliveredDeclaration& declaration) {
    // Two lines joined by "\n": the captions "CNPJ" and "Nome Empresarial" 27 blanks apart, then
    // the masked CNPJ and, three blanks later, the trimmed company name.
    return QStringLiteral("CNPJ") + QString(27, u' ') + QStringLiteral("Nome Empresarial\n") +
           declaration.listed().maskedCnpj() + QString(3, u' ') + declaration.name.trimmed();
}

void frmMostraDclaGerada::fillRows() {
    // rows_ is replaced whole and the items are rebuilt in the same order, so topLevelItem(row)
    // and rows_[row] stay paired.
    rows_ = readDeliveredDeclarations(session_.folder().deliveryFolder(), session_.years().exercise);
    list_->clear();
    for (int row = 0; row < rows_.size(); ++row) {
        list_->addTopLevelItem(new QTreeWidgetItem);
        showRow(row);
    }
    for (int column = 0; column < list_->columnCount(); ++column)
        list_->resizeColumnToContents(column);
    // Long company names must not push the other columns out of sight.
    list_->setColumnWidth(NameColumn, qBound(180, list_->columnWidth(NameColumn), 300));
    // Todas is disabled when there is nothing to select; updateButtons then sets Ok and Cancelar
    // from the selection.
    all_->setEnabled(!rows_.isEmpty());
    updateButtons();
}

void frmMostraDclaGerada::chooseDeclaration(const ListedDeclaration& declaration) {
    for (int row = 0; row < rows_.size(); ++row) {
        // Every row that matches is selected, not just the first, and rows selected earlier stay
        // selected.
        if (!rows_.at(row).listed().isSameDeclarationAs(declaration))
            continue;
        QTreeWidgetItem* line = list_->topLevelItem(row);
        line->setSelected(true);
        // NoUpdate makes the line current without touching the selection built so far.
        list_->setCurrentItem(line, 0, QItemSelectionModel::NoUpdate);
        list_->scrollToItem(line);
    }
}

void frmMostraDclaGerada::showRow(int row) {
    const DeliveredDeclaration& declaration = rows_.at(row);
    const ListedDeclaration listed = declaration.listed();
    QTreeWidgetItem* line = list_->topLevelItem(row);
    line->setText(CnpjColumn, listed.maskedCnpj());
    line->setText(NameColumn, declaration.name.trimmed());
    line->setText(TypeColumn, listed.typeName());
    line->setText(YearColumn, listed.year(session_.years()));
    line->setText(EventColumn, listed.eventName());
    line->setText(EventDateColumn, eventDateText(declaration));
    line->setText(TransmittedColumn, declaration.transmittedText());
    line->setToolTip(NameColumn, QDir::toNativeSeparators(declaration.filePath));
    line->setTextAlignment(YearColumn, Qt::AlignCenter);
    line->setTextAlignment(EventDateColumn, Qt::AlignCenter);
    line->setTextAlignment(TransmittedColumn, Qt::AlignCenter);
}

void frmMostraDclaGerada::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // placed_ limits placement to the first show, so a window that is hidden and shown again keeps
    // its position.
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
    }
    if (rows_.isEmpty())
        QTimer::singleShot(0, this, &frmMostraDclaGerada::closeWhenEmpty);
}

// Centred on the screen, a little below the middle.
void frmMostraDclaGerada::placeOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    QRect area = frameGeometry();
    area.moveCenter(screen->availableGeometry().center());
    // The offset in twips is turned into pixels through the logical DPI. Example: 500 twips at 96
    // dpi is 500*96/1440 = 33.3, so the window moves 33 pixels below centre.
    move(area.topLeft() + QPoint(0, qRound(kBelowCentreTwips * logicalDpiY() / 1440.0)));
}

void frmMostraDclaGerada::closeWhenEmpty() {
    session_.messages().Mensagem(QStringLiteral("101205"), kErrorNotice, {windowTitle()});
    reject();
}

// Todas clears the selection when every row is selected; otherwise it selects them all.
void frmMostraDclaGerada::toggleAll() {
    // Example: with 3 rows, 3 selected clears the selection and 2 selected selects all; with no
    // rows, everySelected is false and selectAll is called on the empty list.
    const bool everySelected = !rows_.isEmpty() && list_->selectedItems().size() == rows_.size();
    if (everySelected)
        list_->clearSelection();
    else
        list_->selectAll();
    list_->setFocus();
}

// Ok only while a row is selected; Enter presses Ok then, Cancelar otherwise.
void frmMostraDclaGerada::updateButtons() {
    enableOkWhile(!list_->selectedItems().isEmpty(), ok_, cancel_);
}

void frmMostraDclaGerada::setButtonsEnabled(bool enabled) {
    for (QPushButton* button : {ok_, all_, cancel_, help_})
        button->setEnabled(enabled);
}

void frmMostraDclaGerada::accept() {
    // With no rows, Ok does nothing; the base accept is never called, so Ok never closes the
    // window.
    if (rows_.isEmpty())
        return;
    setButtonsEnabled(false);
    // When nothing is selected, the current line is selected first, so that it is the one acted
    // on.
    if (list_->selectedItems().isEmpty() && list_->currentItem())
        list_->currentItem()->setSelected(true);
    for (const int row : order_->rows()) {
        if (mode_ == Mode::LumVex) {
            // The first missing-program result ends the loop, and the remaining selected rows are
            // not tried.
            if (!transmit(row))
                break;
        } else {
            printReceiptOf(row);
        }
    }
    setButtonsEnabled(true);
    // setButtonsEnabled(true) turned Todas on as well, so the empty-rows rule is applied again
    // here before Ok and Cancelar are set from the selection.
    all_->setEnabled(!rows_.isEmpty());
    updateButtons();
}

bool frmMostraDclaGerada::transmit(int row) {
    // A mutable reference, because a successful transmission marks the row transmitted in rows_
    // and redraws its line; only fillRows reads the disk again.
    DeliveredDeclaration& declaration = rows_[row];
    setEnabled(false);
    const Transmission::Result result =
        Transmission(session_.prompter()).Transmit(declaration.filePath, transmissionCaption(declaration));
    setEnabled(true);
    if (result.missing != Transmission::Missing::Nothing) {
        frmLumVex information(ProgramSettings(session_.folder()).webAddress(), this);
        connect(&information, &frmLumVex::helpRequested, this, &frmMostraDclaGerada::helpRequested);
        run_(information);
        return false;
    }
    // A result with the program present but nothing transmitted leaves the row unchanged and
    // returns true, so the batch goes on.
    if (result.transmitted) {
        declaration.transmitted = true;
        showRow(row);
    }
    return true;
}

// A receipt is printed only for a declaration that was transmitted (its receipt complement
// lies beside the file).
void frmMostraDclaGerada::printReceiptOf(int row) {
    const DeliveredDeclaration& declaration = rows_.at(row);
    // For an untransmitted row an error message is shown and the row is skipped; accept goes on
    // with the next one.
    if (!declaration.transmitted) {
        session_.messages().Mensagem(QStringLiteral("101195"), kErrorNotice, {windowTitle()});
        return;
    }
    ReceiptReader reader(session_);
    const std::optional<ReceiptData> data =
        reader.LerRecibo(declaration.folder(), ReceiptReader::Place::DeclarationFolder);
    if (data)
        printReceipt(this, session_, *data, run_);
}

} // namespace vora
