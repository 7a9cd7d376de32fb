/*
 * Drives the delivery dialog over the selected declarations, one at a time. Once the dialog is
 * shown, start runs on a timer. checkCurrent opens and verifies the declaration at index_, with
 * the buttons hidden and busy_ set meanwhile, and showVerdict enables Gravar, Pendências and the
 * unit list from what was found. Gravar writes to the chosen unit; Cancelar and a finished writing
 * call moveToNext, which checks the next declaration or accepts after the last. Verification and
 * writing report through progressReport, which moves the frame's caption and bar and repaints
 * without taking user input. A watcher on the media folders lists the units again.
 */
#include "frmConfirmaGerar.h"

#include "delivery/DeclarationDelivery.h"
#include "shell/DeclarationBoxes.h"
#include "shell/Session.h"
#include "shell/WaitCursor.h"
#include "store/DeclarationIdentification.h"
#include "store/DeclarationRegistry.h"
#include "verify/PendingIssueVerifier.h"
#include "verify/frmVerifica.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vora {

namespace {

// The target lines hold a heading, then either the full path on a removable unit, or the delivery
// folder, the base-name folder and the file name (see showTarget).
constexpr int kTargetLineCount = 4;

// A widget hidden while a declaration is checked keeps its place, so the dialog keeps its size.
void keepPlaceWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// The program's folder is always offered, after the removable media.
QList<ReceiptUnit> deliveryUnits(const QStringList& mediaRoots, const QString& deliveryFolder) {
    // The removable units come first; the program folder's entry is appended after them, flagged
    // as the program folder.
    QList<ReceiptUnit> units = receiptUnits(mediaRoots, QString());
    units.append({QStringLiteral("Pasta do programa (%1)").arg(QDir::toNativeSeparators(deliveryFolder)),
                  deliveryFolder, true});
    return units;
}

void repaintNow() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

const QString frmConfirmaGerar::kVerifyingCaption = QStringLiteral("Verificando pendências da declaração");
const QString frmConfirmaGerar::kChooseUnitText =
    QStringLiteral("Selecione a letra correspondente à unidade desejada para gravação da declaração.");
const QString frmConfirmaGerar::kWarningsText =
    QStringLiteral("A declaração examinada apresenta pendências que não impedem sua entrega à ZEL. Verificar "
                   "se tais pendências se aplicam à situação específica do declarante.");
const QString frmConfirmaGerar::kUncheckedText =
    QStringLiteral("Não foi possível verificar as pendências da declaração. Ela não pode ser gravada para a "
                   "entrega à ZEL.");

frmConfirmaGerar::frmConfirmaGerar(Session& session, QList<ListedDeclaration> selected, DialogRunner run,
                                   QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , selected_(std::move(selected))
    , run_(std::move(run)) {
    setObjectName(QStringLiteral("frmConfirmaGerar"));
    setWindowTitle(DeclarationDelivery::kCommandTitle);
    setModal(true);

    frame_ = new QGroupBox(kVerifyingCaption);
    frame_->setObjectName(QStringLiteral("fraVerificando"));
    frame_->setLayout(createDeclarationData());

    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("lblMensagem"));
    message_->setWordWrap(true);
    // Room for three wrapped lines, so a longer verdict message does not make the dialog grow.
    message_->setMinimumHeight(message_->fontMetrics().lineSpacing() * 3);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    units_ = new QListWidget;
    units_->setObjectName(QStringLiteral("lstUnidades"));
    // At most four units are visible at once, plus a small margin for the frame.
    units_->setMaximumHeight(units_->fontMetrics().lineSpacing() * 4 + 8);
    unitFrame_ = new QGroupBox(QStringLiteral(" Unidade "));
    unitFrame_->setObjectName(QStringLiteral("fraUnidade"));
    auto* unitLayout = new QVBoxLayout(unitFrame_);
    unitLayout->addWidget(units_);

    auto* targetLayout = new QVBoxLayout;
    targetLayout->setSpacing(2);
    for (int line = 0; line < kTargetLineCount; ++line) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("lblDestino%1").arg(line + 1));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setMinimumHeight(label->fontMetrics().lineSpacing());
        target_.append(label);
        targetLayout->addWidget(label);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    layout->addWidget(message_);
    layout->addWidget(unitFrame_);
    layout->addLayout(targetLayout);
    layout->addLayout(createButtons());
    for (QWidget* widget : {static_cast<QWidget*>(message_), static_cast<QWidget*>(unitFrame_), buttonRow_})
        keepPlaceWhenHidden(widget);
    setMinimumWidth(600);

    // A medium mounted or removed shows up as a change of the folders the desktop mounts it in.
    mediaWatcher_ = new QFileSystemWatcher(this);
    // Only folders that exist now are watched; a media folder created later is not added.
    for (const QString& folder : removableMediaFolders()) {
        if (QFileInfo(folder).isDir())
            mediaWatcher_->addPath(folder);
    }
    connect(mediaWatcher_, &QFileSystemWatcher::directoryChanged, this, &frmConfirmaGerar::refreshUnits);

    // Nothing can be done before the first declaration is checked.
    busy_ = true;
    message_->hide();
    unitFrame_->hide();
    buttonRow_->hide();
    // The first declaration's identification shows at once; its check waits for start().
    if (!selected_.isEmpty())
        showDeclarationData();
}

frmConfirmaGerar::~frmConfirmaGerar() = default;

QLabel* frmConfirmaGerar::nameBox() const {
    return declarationBoxes_->companyNameBox();
}

QLayout* frmConfirmaGerar::createDeclarationData() {
    declarationBoxes_ = new DeclarationBoxes;
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("ProEscala"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("lblContagem"));
    // The count is shown only when there is more than one declaration.
    count_->setVisible(selected_.size() > 1);

    auto* progress = new QHBoxLayout;
    progress->addWidget(bar_, 1);
    progress->addWidget(count_);

    auto* layout = new QVBoxLayout;
    layout->addWidget(declarationBoxes_);
    layout->addSpacing(8);
    layout->addLayout(progress);
    return layout;
}

QLayout* frmConfirmaGerar::createButtons() {
    buttonRow_ = new QWidget;
    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto addButton = [&](const QString& caption, const char* name, void (frmConfirmaGerar::*action)()) {
        auto* button = new QPushButton(caption);
        button->setObjectName(QLatin1String(name));
        // No auto-default, so that the default button is only the one showVerdict chooses.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
        return button;
    };
    write_ = addButton(QStringLiteral("&Gravar"), "cmdGravar", &frmConfirmaGerar::writeCurrent);
    issues_ = addButton(QStringLiteral("&Pendências"), "cmdPendencias", &frmConfirmaGerar::showIssues);
    skip_ = addButton(QStringLiteral("&Cancelar"), "cmdCancelar", &frmConfirmaGerar::moveToNext);
    end_ = addButton(QStringLiteral("&Encerrar"), "cmdEncerrar", &frmConfirmaGerar::accept);
    // With a single declaration Encerrar stays disabled; Cancelar already ends the run there,
    // since moveToNext accepts after the last declaration.
    end_->setEnabled(selected_.size() > 1);
    row->addStretch();

    auto* layout = new QVBoxLayout;
    layout->addWidget(buttonRow_);
    return layout;
}

QStringList frmConfirmaGerar::targetLines() const {
    QStringList lines;
    for (const QLabel* line : target_)
        lines.append(line->text());
    return lines;
}

void frmConfirmaGerar::refreshUnits() {
    const int row = units_->currentRow();
    // The chosen unit is remembered by its path, because row numbers shift when media come and go.
    const QString chosen = row >= 0 && row < listed_.size() ? listed_.at(row).path : QString();
    listed_ = deliveryUnits(mediaRoots_(), session_.folder().deliveryFolder());
    units_->clear();
    // The preselected unit is used unless the previously chosen path is listed again. For example,
    // if the program folder was chosen and a medium is then inserted, the program folder stays
    // chosen.
    int current = preselectedUnit(listed_);
    for (qsizetype i = 0; i < listed_.size(); ++i) {
        units_->addItem(listed_.at(i).caption);
        if (listed_.at(i).path == chosen)
            current = int(i);
    }
    units_->setCurrentRow(current);
}

void frmConfirmaGerar::setMediaRoots(std::function<QStringList()> mediaRoots) {
    mediaRoots_ = std::move(mediaRoots);
    refreshUnits();
}

void frmConfirmaGerar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; the run starts only on the first one.
    if (started_)
        return;
    started_ = true;
    // The delay lets the dialog paint before the first check blocks the event loop.
    QTimer::singleShot(kStartDelayMs, this, &frmConfirmaGerar::start);
}

void frmConfirmaGerar::start() {
    refreshUnits();
    index_ = 0;
    // An empty selection closes the dialog at once; busy_, set in the constructor, is cleared
    // first.
    if (selected_.isEmpty()) {
        busy_ = false;
        accept();
        return;
    }
    checkCurrent();
}

void frmConfirmaGerar::showDeclarationData() {
    const ListedDeclaration& declaration = selected_.at(index_);
    declarationBoxes_->showDeclaration(DeclarationIdentification::of(declaration, session_.years()));
    count_->setText(QStringLiteral("Declaração %1 de %2").arg(index_ + 1).arg(selected_.size()));
}

// The declaration becomes the open one (its context and sheet list) and is verified, the bar
// moving; what was found says whether it may be written.
void frmConfirmaGerar::checkCurrent() {
    showDeclarationData();
    busy_ = true;
    message_->hide();
    unitFrame_->hide();
    buttonRow_->hide();
    bar_->setValue(0);
    Verdict verdict;
    {
        WaitCursor wait;
        // Paints the reset bar and the hidden buttons before the verification takes over the
        // thread.
        repaintNow();
        verdict = verifyCurrent();
    }
    showVerdict(verdict);
    busy_ = false;
}

frmConfirmaGerar::Verdict frmConfirmaGerar::verifyCurrent() {
    const int key = selected_.at(index_).key;
    VerificationOutcome outcome;
    const CalculationDriver::Progress progress = progressReport();
    const bool ran = session_.errors().runRetrying([&] {
        // The outcome is reset inside the lambda, so each run of it starts from an empty outcome.
        outcome = VerificationOutcome{};
        // When the declaration cannot be opened, the lambda returns with the reset outcome.
        if (!DeclarationRegistry(session_).open(key))
            return;
        // The verifier is created on first use and kept for the following declarations.
        if (!verifier_)
            verifier_ = std::make_unique<PendingIssueVerifier>(session_);
        outcome = verifier_->Verifica_Pendencias(progress);
    });
    // The verification may have changed the caption through progressReport, so the caption is put
    // back.
    setCaption(kVerifyingCaption);
    totals_ = outcome.totals;
    // A verification that did not run to its end judged nothing: the declaration is not written.
    if (!ran || !outcome.declarationFound || outcome.stopped)
        return {false, false, kUncheckedText};
    // Errors: not writable, and Pendências is enabled. Warnings only: writable, with the warning
    // text followed by the unit prompt. Neither: writable, and Pendências is disabled.
    if (outcome.totals.errors > 0)
        return {false, true, DeclarationDelivery::kRefusalText};
    if (outcome.totals.warnings > 0)
        return {true, true, kWarningsText + QStringLiteral(" ") + kChooseUnitText};
    return {true, false, kChooseUnitText};
}

void frmConfirmaGerar::showVerdict(const Verdict& verdict) {
    write_->setEnabled(verdict.writable);
    issues_->setEnabled(verdict.hasIssues);
    unitFrame_->setEnabled(verdict.writable);
    message_->setText(verdict.message);
    message_->show();
    unitFrame_->show();
    buttonRow_->show();
    // Enter presses Gravar when writing is allowed, and Cancelar otherwise.
    QPushButton* preferred = verdict.writable ? write_ : skip_;
    preferred->setDefault(true);
    preferred->setFocus();
}

// Gravar: the file is written to the chosen unit. A unit the user gave up on keeps the same
// declaration on screen; otherwise, written or not, the next declaration is checked.
void frmConfirmaGerar::writeCurrent() {
    const int row = units_->currentRow();
    if (busy_ || row < 0 || row >= listed_.size())
        return;
    const ReceiptUnit unit = listed_.at(row);
    // For the program folder, the delivery is given an empty unit root.
    const QString unitRoot = unit.isProgramFolder ? QString() : unit.path;
    busy_ = true;
    buttonRow_->hide();
    repaintNow();

    DeclarationDelivery delivery(session_);
    delivery.setProgress(progressReport());
    std::optional<DeliveryTarget> target;
    bool stayOnDeclaration = true;
    // If the target cannot be determined, stayOnDeclaration stays true and the same declaration
    // stays on screen.
    if (session_.errors().runRetrying([&] { target = delivery.target(unitRoot); })) {
        showTarget(*target);
        // Only a cancelled writing keeps the declaration; any other status moves on to the next
        // one.
        stayOnDeclaration = delivery.write(unitRoot).status == DeliveryStatus::Cancelled;
    }
    // The writing may have changed the caption through progressReport, so the caption is put back.
    setCaption(kVerifyingCaption);
    buttonRow_->show();
    busy_ = false;
    if (!stayOnDeclaration)
        moveToNext();
}

void frmConfirmaGerar::showIssues() {
    QList<PendingIssue> issues;
    // If the pending issues cannot be read, no list opens.
    if (!session_.errors().runRetrying([&] { issues = readPendingIssues(session_.database()); }))
        return;
    frmVerifica list(session_, issues, totals_, this);
    // F1 in the list is passed on through this dialog's own signal.
    connect(&list, &frmVerifica::helpRequested, this, &frmConfirmaGerar::helpRequested);
    run_(list);
}

// Cancelar, and the end of a writing: the next declaration is checked; after the last one the
// dialog closes.
void frmConfirmaGerar::moveToNext() {
    ++index_;
    // The previous declaration's target lines are cleared before the next check.
    clearTarget();
    if (index_ < selected_.size())
        checkCurrent();
    else
        accept();
}

void frmConfirmaGerar::reject() {
    // While busy, Esc and the close box do nothing; otherwise the run ends, as it does with
    // Encerrar.
    if (!busy_)
        QDialog::reject();
}

void frmConfirmaGerar::showTarget(const DeliveryTarget& target) {
    target_.at(0)->setText(QStringLiteral("A declaração será gravada no arquivo:"));
    // A removable unit shows its full file path on one line, and the last two lines are left
    // empty.
    if (target.onRemovableUnit) {
        target_.at(1)->setText(QDir::toNativeSeparators(target.filePath));
        target_.at(2)->clear();
        target_.at(3)->clear();
        return;
    }
    const QString separator = QDir::separator();
    // The delivery folder and the base-name folder each end with the separator, so the three lines
    // read as one path split over them.
    target_.at(1)->setText(QDir::toNativeSeparators(session_.folder().deliveryFolder()) + separator);
    target_.at(2)->setText(target.baseName + separator);
    target_.at(3)->setText(target.fileName());
}

void frmConfirmaGerar::clearTarget() {
    for (QLabel* line : target_)
        line->clear();
}

// The verification and the writing move the frame's caption and the bar.
CalculationDriver::Progress frmConfirmaGerar::progressReport() {
    CalculationDriver::Progress progress;
    // Both lambdas capture this, so the Progress must not be used after the dialog is gone.
    progress.caption = [this](const QString& caption) { setCaption(caption); };
    progress.value = [this](int value) { setProgress(value); };
    return progress;
}

// The run shows each new caption and value at once; the user's input waits.
void frmConfirmaGerar::setCaption(const QString& caption) {
    frame_->setTitle(caption);
    repaintNow();
}

void frmConfirmaGerar::setProgress(int value) {
    // An unchanged value costs no repaint.
    if (bar_->value() == value)
        return;
    bar_->setValue(value);
    repaintNow();
}

} // namespace vora
