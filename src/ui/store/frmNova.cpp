/*
 * Builds and runs the dialog for a new declaration's identification and profile. Each field's rule
 * comes from NewDeclarationRules; the dialog enables fields, refills the month lists and keeps
 * Ok's enabling in step after each change. An event filter on the fields routes keys, focus, mouse
 * and drops: a field is checked when the focus leaves it, and the CNPJ field also takes a whole
 * 14-digit CNPJ. Three flags gate the reactions: filling_ while the program sets fields, checking_
 * while a check shows its message, and closing_ once the dialog ends. On Ok the remaining checks
 * run, then NewDeclaration::confirm decides the outcome.
 */
#include "frmNova.h"

#include "frmCompara.h"
#include "shell/HelpTopics.h"
#include "shell/HelpWindow.h"
#include "shell/Masks.h"
#include "shell/ProgramSettings.h"
#include "shell/Session.h"
#include "store/ListSources.h"
#include "store/NewDeclarationRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>

namespace vora {

namespace {

using Kind = NewDeclarationOutcome::Kind;

// Codes that stand for "nothing chosen": codeOf returns them when a list has no current data, and
// chooseCode selects them to clear a list.
const QString kNoEvent = QStringLiteral("0");
const QString kNoMonth = QStringLiteral("00");
const QString kNotChosen = QStringLiteral("0");

// Positions in the CNPJ mask text that hold digits: eight of the root and two check digits. The
// punctuation and the fixed 0001 at positions 11 to 14 are skipped.
const QList<int> kCnpjDigits{0, 1, 3, 4, 5, 7, 8, 9, 16, 17};
const QString kCnpjPunctuation = QStringLiteral("./-");
const QList<int> kDayMonthDigits{0, 1, 3, 4};
// Twelve receipt digits, skipping the separator at position 10.
const QList<int> kReceiptDigits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};

// An empty list, or one with no current entry, gives an invalid QVariant, so the none code is
// returned.
QString codeOf(const QComboBox* list, const QString& none) {
    const QVariant code = list->currentData();
    return code.isValid() ? code.toString() : none;
}

// A code no entry holds selects the first entry instead.
void chooseCode(QComboBox* list, const QString& code) {
    const int index = list->findData(code);
    list->setCurrentIndex(index >= 0 ? index : 0);
}

// Only 0 to 9, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Where typing goes on in a masked field: at its first blank, or at its end when it is full.
int typingPosition(const QLineEdit* field) {
    // Assumes the mask shows blanks as '_'. For example, "12/__" gives 3, and a full "12/05" gives
    // its size, 5.
    const QString shown = field->displayText();
    const qsizetype blank = shown.indexOf(u'_');
    return int(blank >= 0 ? blank : shown.size());
}

// F1 is handled before this check in handleKey; F2 to F12 are swallowed there.
bool isFunctionKeyIgnored(int key) {
    return key >= Qt::Key_F2 && key <= Qt::Key_F12;
}

} // namespace

// reject leaves ClosedWithoutCompletion in the outcome, and closeWith leaves the engine's outcome.
NewDeclarationOutcome frmNova::run(Session& session, QWidget* parent) {
    frmNova dialog(session, parent);
    dialog.exec();
    return dialog.outcome();
}

frmNova::frmNova(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , previousYearFolder_(ProgramSettings(session.folder()).previousYearFolder()) {
    setObjectName(QStringLiteral("frmNova"));
    setWindowTitle(NewDeclaration::kTitle);
    setModal(true);
    session_.messages().setOperationTitle(NewDeclaration::kTitle);
    session_.messages().setErrorContext(QStringLiteral("(frmNova)"));

    // While filling_ is true, the signals fired by building fields, filling lists and checking the
    // default radio neither refresh Ok nor check dates.
    filling_ = true;
    createFields();
    createLayout();
    arrangeTabOrder();
    fillCodeList(cboSituacao, QStringLiteral("CB_SITUACAO"), QStringLiteral("In_Situacao"),
                 QStringLiteral("No_Situacao"));
    fillCodeList(cboEnquadramento, QStringLiteral("CB_ENQUADRAMENTO"), QStringLiteral("In_Enquadramento"),
                 QStringLiteral("No_Enquadramento"));
    // Checked before connectFields, so no reaction connected there fires for this default.
    opt2004->setChecked(true);
    connectFields();
    filling_ = false;

    // The period needs the year, so the year labels come first; Ok is judged last, once everything
    // is in place.
    updateYearLabels();
    updatePeriod();
    updateEnabling();
    updateOk();
}

frmNova::~frmNova() = default;

// ---------------------------------------------------------------------------------------------
// Code and month lists

void frmNova::fillCodeList(QComboBox* list, const QString& table, const QString& codeColumn,
                           const QString& nameColumn) {
    // The name is the shown text and the code the item data, both trimmed; the list then starts on
    // the none code, or on its first entry when the table lacks that code.
    for (const QSqlRecord& row : ListSources(session_.database()).codeTable(table))
        list->addItem(row.value(nameColumn).toString().trimmed(), row.value(codeColumn).toString().trimmed());
    chooseCode(list, kNotChosen);
}

// A list the store could not read keeps the months it had.
void frmNova::fillMonthList(QComboBox* list, int firstMonth, int lastMonth) {
    ListSources::Rows months;
    // Failed reads go through runRetrying, which reports the failure; the list is then left
    // unchanged.
    if (!session_.errors().runRetrying(
            [&] { months = ListSources(session_.database()).monthsOfPeriod(firstMonth, lastMonth); }))
        return;
    // The chosen month survives a refill only if the new rows still hold it. For example, '03'
    // chosen with rows now lacking '03' falls back to '00'.
    const QString chosen = codeOf(list, kNoMonth);
    // Saved and restored rather than cleared, because clearing and adding items fire index
    // changes, and a caller may already be filling.
    const bool wasFilling = filling_;
    filling_ = true;
    list->clear();
    for (const QSqlRecord& row : months)
        list->addItem(row.value(QStringLiteral("No_Nomes")).toString().trimmed(),
                      row.value(QStringLiteral("In_Mes")).toString().trimmed());
    chooseCode(list, list->findData(chosen) >= 0 ? chosen : kNoMonth);
    filling_ = wasFilling;
}

// ---------------------------------------------------------------------------------------------
// Reading and writing the fields

QString frmNova::typedDigits(const QLineEdit* field, const QList<int>& positions) {
    // Only the given positions are read and only digits kept, so blanks and punctuation drop out.
    // For example, "12/0_" at 0,1,3,4 gives "120"; a partly typed field yields fewer digits than
    // positions.
    const QString shown = field->displayText();
    QString digits;
    for (const int position : positions) {
        if (position < shown.size() && shown.at(position).isDigit())
            digits.append(shown.at(position));
    }
    return digits;
}

QString frmNova::typedDayMonth(const QLineEdit* field) {
    return typedDigits(field, kDayMonthDigits);
}

void frmNova::setDayMonth(QLineEdit* field, const QString& dayMonth) {
    // A four-digit value goes through maskDate; any other value, such as the empty accepted one,
    // is set as is.
    field->setText(dayMonth.size() == 4 ? maskDate(dayMonth) : dayMonth);
}

QString frmNova::cnpjEntry() const {
    return typedDigits(txtCNPJ, kCnpjDigits);
}

QString frmNova::receiptEntry() const {
    return typedDigits(txtRecibo, kReceiptDigits);
}

QString frmNova::yearText() const {
    return NewDeclarationRules::declarationYear(opt2005->isChecked(), session_.years());
}

// Fields that do not apply get their none values. The event applies only with the special
// situation, its date only with an event, the receipt only when rectifying, and the exclusion date
// only when excluding. Dates are read as typed now.
NewDeclarationFields frmNova::fields() const {
    NewDeclarationFields fields;
    fields.cnpjEntry = cnpjEntry();
    fields.specialSituation = opt2005->isChecked();
    fields.event = fields.specialSituation ? codeOf(cboSituacao, kNoEvent) : kNoEvent;
    if (fields.event != kNoEvent)
        fields.eventDate = typedDayMonth(txtDataEvento);
    fields.rectifying = chkRetificadora->isChecked();
    fields.receipt = fields.rectifying ? receiptEntry() : QString();
    fields.periodStart = typedDayMonth(txtInicio);
    fields.sizeClassification = codeOf(cboEnquadramento, kNotChosen);
    fields.exclusion = chkExclusao->isChecked();
    if (fields.exclusion)
        fields.exclusionDate = typedDayMonth(txtDataExclusao);
    fields.foreignAssets = chkAtivosExterior->isChecked();
    fields.refis = chkRefis->isChecked();
    fields.paes = chkPaes->isChecked();
    fields.ipi = chkIPI->isChecked();
    fields.majoratedPercentages = chkMajorados->isChecked();
    fields.icms = chkICMS->isChecked();
    fields.stateAgreement = chkConvenioUF->isChecked();
    fields.stateAgreementStartMonth = codeOf(cboMesUF, kNoMonth);
    fields.stateAgreementLimit = chkLimiteUF->isChecked();
    fields.iss = chkISS->isChecked();
    fields.municipalAgreement = chkConvenioMun->isChecked();
    fields.municipalAgreementStartMonth = codeOf(cboMesMun, kNoMonth);
    fields.municipalAgreementLimit = chkLimiteMun->isChecked();
    return fields;
}

// The fields with each date at its last accepted value.
NewDeclarationFields frmNova::acceptedFields() const {
    // Used for the period and the date checks, so a half-typed date never drives the period end or
    // the month lists.
    NewDeclarationFields accepted = fields();
    if (accepted.event != kNoEvent)
        accepted.eventDate = acceptedEventDate_;
    accepted.periodStart = acceptedStart_;
    if (accepted.exclusion)
        accepted.exclusionDate = acceptedExclusionDate_;
    return accepted;
}

// Any field other than the event or exclusion date maps to the period start, so only the three
// date fields may be passed.
QString& frmNova::acceptedValueOf(QLineEdit* field) {
    if (field == txtDataEvento)
        return acceptedEventDate_;
    if (field == txtDataExclusao)
        return acceptedExclusionDate_;
    return acceptedStart_;
}

// Under filling_, so the texts set here start no date check and no Ok refresh.
void frmNova::putBackAcceptedValues() {
    const bool wasFilling = filling_;
    filling_ = true;
    for (QLineEdit* field : {txtInicio, txtDataEvento, txtDataExclusao})
        setDayMonth(field, acceptedValueOf(field));
    filling_ = wasFilling;
}

// ---------------------------------------------------------------------------------------------
// Field reactions

void frmNova::chooseYear(bool special) {
    // The engine decides which list codes survive the switch of year. Every profile box in the
    // list below is unticked and the accepted dates emptied, so the dates start over for the other
    // year.
    NewDeclarationFields cleared = fields();
    cleared.chooseYear(special);
    filling_ = true;
    chooseCode(cboSituacao, cleared.event);
    chooseCode(cboEnquadramento, cleared.sizeClassification);
    for (QCheckBox* box :
         {chkAtivosExterior, chkRefis, chkPaes, chkIPI, chkMajorados, chkExclusao, chkICMS, chkISS})
        box->setChecked(false);
    acceptedStart_.clear();
    acceptedEventDate_.clear();
    acceptedExclusionDate_.clear();
    putBackAcceptedValues();
    filling_ = false;
    updateYearLabels();
    updatePeriod();
    updateEnabling();
    updateOk();
}

void frmNova::eventChosen() {
    // Choosing no event also drops the event date, so it can no longer reach the fields or the
    // period.
    if (codeOf(cboSituacao, kNoEvent) == kNoEvent) {
        acceptedEventDate_.clear();
        setDayMonth(txtDataEvento, acceptedEventDate_);
    }
    updateEnabling();
    updatePeriod();
    updateOk();
}

void frmNova::rectifyingToggled(bool on) {
    // Before the first show this does nothing.
    if (!shown_)
        return;
    // Unticking clears the receipt, so a stale one is neither kept nor checked.
    if (!on)
        txtRecibo->clear();
    txtRecibo->setEnabled(on);
    lblRecibo->setEnabled(on);
    updateOk();
}

void frmNova::exclusionToggled(bool on) {
    // Dropping the exclusion clears its date; the period is refreshed because its end can follow
    // that date.
    if (!on) {
        acceptedExclusionDate_.clear();
        setDayMonth(txtDataExclusao, acceptedExclusionDate_);
        updatePeriod();
    }
    updateEnabling();
    updateOk();
}

void frmNova::exclusionClicked(bool on) {
    // Only ticking shows the notice; its wording depends on the special-situation choice.
    if (on)
        showMessage(NewDeclarationRules::exclusionTickedNotice(opt2005->isChecked()));
}

void frmNova::foreignAssetsClicked(bool on) {
    if (on)
        showMessage(NewDeclarationRules::foreignAssetsNotice());
}

void frmNova::icmsToggled(bool on) {
    // Without ICMS no state agreement is kept: the agreement box is unticked as well.
    if (!on)
        chkConvenioUF->setChecked(false);
    updateEnabling();
    updateOk();
}

void frmNova::stateAgreementToggled(bool on) {
    if (!on) {
        chooseCode(cboMesUF, kNoMonth);
        chkLimiteUF->setChecked(false);
    }
    updateEnabling();
    updateOk();
}

void frmNova::issToggled(bool on) {
    if (!on)
        chkConvenioMun->setChecked(false);
    updateEnabling();
    updateOk();
}

void frmNova::municipalAgreementToggled(bool on) {
    if (!on) {
        chooseCode(cboMesMun, kNoMonth);
        chkLimiteMun->setChecked(false);
    }
    updateEnabling();
    updateOk();
}

void frmNova::dateEdited(QLineEdit* field) {
    // Program edits and the put-back done by a running check are not checked again.
    if (!filling_ && !checking_)
        validateDate(field, false);
}

void frmNova::updateYearLabels() {
    const QString year = yearText();
    // Start and exclusion show the declaration year; the event shows the session's exercise year.
    lblAnoInicio->setText(QStringLiteral("/") + year + QStringLiteral("  a"));
    lblAnoExclusao->setText(QStringLiteral("/") + year);
    lblAnoEvento->setText(QStringLiteral("/") + session_.years().exercise);
}

void frmNova::updatePeriod() {
    // Computed from accepted dates only. The start and end are day-month strings, so mid(2, 2) is
    // the month: an end "3112" gives month 12, and lblFim shows maskDate("3112" + year).
    const NewDeclarationFields accepted = acceptedFields();
    const QString start = NewDeclarationRules::effectivePeriodStart(accepted);
    const QString end = NewDeclarationRules::periodEnd(accepted);
    lblFim->setText(maskDate(end + yearText()));
    fillMonthList(cboMesUF, start.mid(2, 2).toInt(), end.mid(2, 2).toInt());
    fillMonthList(cboMesMun, start.mid(2, 2).toInt(), end.mid(2, 2).toInt());
}

void frmNova::updateEnabling() {
    const bool special = opt2005->isChecked();
    lblSituacao->setEnabled(special);
    cboSituacao->setEnabled(special);
    const bool event = special && codeOf(cboSituacao, kNoEvent) != kNoEvent;
    // The event date is hidden rather than disabled; validateDate lets a hidden field pass.
    for (QWidget* part : std::initializer_list<QWidget*>{lblDataEvento, txtDataEvento, lblAnoEvento})
        part->setVisible(event);

    txtDataExclusao->setEnabled(chkExclusao->isChecked());
    lblAnoExclusao->setEnabled(chkExclusao->isChecked());

    const bool icms = chkICMS->isChecked();
    chkConvenioUF->setEnabled(icms);
    // The agreement's month and limit need both the tax and the agreement ticked.
    const bool stateAgreement = icms && chkConvenioUF->isChecked();
    for (QWidget* part : std::initializer_list<QWidget*>{lblMesUF, cboMesUF, chkLimiteUF})
        part->setEnabled(stateAgreement);

    const bool iss = chkISS->isChecked();
    chkConvenioMun->setEnabled(iss);
    const bool municipalAgreement = iss && chkConvenioMun->isChecked();
    for (QWidget* part : std::initializer_list<QWidget*>{lblMesMun, cboMesMun, chkLimiteMun})
        part->setEnabled(municipalAgreement);
}

void frmNova::updateOk() {
    // Skipped while filling; the caller refreshes Ok once the filling ends. Enabling follows the
    // fields as typed, not as accepted.
    if (filling_)
        return;
    cmdOk->setEnabled(NewDeclarationRules::canConfirm(fields(), session_.years()));
}

// ---------------------------------------------------------------------------------------------
// Validation

bool frmNova::validateField(QWidget* field) {
    if (field == txtCNPJ)
        return validateCnpj();
    if (field == txtRecibo)
        return validateReceipt();
    if (field == txtInicio || field == txtDataEvento || field == txtDataExclusao)
        return validateDate(static_cast<QLineEdit*>(field), true);
    // Fields without a check of their own pass.
    return true;
}

bool frmNova::validateCnpj() {
    const NewDeclarationMessage refusal = NewDeclarationRules::checkCnpjEntry(cnpjEntry());
    if (refusal.isEmpty())
        return true;
    // checking_ covers the message and the focus moved back, so the focus-out this causes starts
    // no second check.
    checking_ = true;
    showMessage(refusal);
    focusBack(txtCNPJ);
    checking_ = false;
    return false;
}

bool frmNova::validateReceipt() {
    // The receipt is checked only when rectifying.
    if (!chkRetificadora->isChecked())
        return true;
    const NewDeclarationMessage refusal = NewDeclarationRules::checkReceipt(receiptEntry());
    if (refusal.isEmpty())
        return true;
    checking_ = true;
    showMessage(refusal);
    // A refused receipt is cleared rather than put back.
    txtRecibo->clear();
    focusBack(txtRecibo);
    checking_ = false;
    return false;
}

NewDeclarationMessage frmNova::checkDate(QLineEdit* field) const {
    // Only the date being checked takes its typed value; the others stay at their accepted values,
    // so a half-typed neighbour cannot cause the refusal.
    NewDeclarationFields typed = acceptedFields();
    const DeclarationYears& years = session_.years();
    if (field == txtDataEvento) {
        typed.eventDate = typedDayMonth(field);
        return NewDeclarationRules::checkEventDate(typed, years);
    }
    if (field == txtDataExclusao) {
        typed.exclusionDate = typedDayMonth(field);
        return NewDeclarationRules::checkExclusionDate(typed, years);
    }
    typed.periodStart = typedDayMonth(field);
    return NewDeclarationRules::checkPeriodStart(typed, years);
}

// On a change only a date typed in full is checked; on leaving, whatever was typed.
bool frmNova::validateDate(QLineEdit* field, bool leaving) {
    // A hidden or disabled date always passes.
    if (field->isHidden() || !field->isEnabled())
        return true;
    const QString typed = typedDayMonth(field);
    // For example, "15/0_" gives "150" and is not checked yet; the fourth digit checks "1503",
    // unless that is already the accepted value.
    if (!leaving && (typed.size() != 4 || typed == acceptedValueOf(field)))
        return true;
    const NewDeclarationMessage refusal = checkDate(field);
    if (refusal.isEmpty()) {
        acceptDate(field, leaving);
        return true;
    }
    // Order matters: the message, then the put-back under filling_ so that it is not itself
    // checked, then the focus back, and Ok refreshed last.
    checking_ = true;
    showMessage(refusal);
    filling_ = true;
    setDayMonth(field, acceptedValueOf(field));
    filling_ = false;
    focusBack(field);
    checking_ = false;
    updateOk();
    return false;
}

void frmNova::acceptDate(QLineEdit* field, bool leaving) {
    const QString typed = typedDayMonth(field);
    QString& accepted = acceptedValueOf(field);
    // changed compares with the accepted value before it is overwritten just below.
    const bool changed = typed != accepted;
    accepted = typed;
    if (field == txtInicio) {
        // A new start changes the range of the month lists, so both agreement months return to
        // none.
        if (changed) {
            chooseCode(cboMesUF, kNoMonth);
            chooseCode(cboMesMun, kNoMonth);
        }
        // The notice shows only on leaving, and only when the start differs from its value when
        // the field got the focus; a further change shows it again.
        if (leaving && typed != startOnEntry_) {
            startOnEntry_ = typed;
            checking_ = true;
            showMessage(NewDeclarationRules::periodStartNotice(acceptedFields()));
            checking_ = false;
        }
    }
    updatePeriod();
    updateOk();
}

// The dates left without their check (towards Cancelar or Ajuda) are checked before Ok.
bool frmNova::validateChangedFields() {
    // Each date equal to its accepted value passes unchecked; the CNPJ always runs its check.
    if (!validateCnpj())
        return false;
    for (QLineEdit* field : {txtDataEvento, txtInicio, txtDataExclusao}) {
        if (typedDayMonth(field) != acceptedValueOf(field) && !validateDate(field, true))
            return false;
    }
    return validateReceipt();
}

void frmNova::showMessage(const NewDeclarationMessage& message) {
    // Empty messages do nothing, so callers can pass engine results unchecked.
    if (message.isEmpty())
        return;
    session_.messages().setOperationTitle(NewDeclaration::kTitle);
    session_.messages().Mensagem(message.code, message.style);
}

void frmNova::focusBack(QWidget* field) {
    field->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the next keystroke replace it.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

bool frmNova::skipsValidation(const QFocusEvent* event) const {
    // A refusal's own focus moves, program edits, closing and a hidden dialog do not count as
    // leaving a field.
    if (closing_ || checking_ || filling_ || !isVisible())
        return true;
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return true;
    default:
        break;
    }
    // The widget now taking the focus: moving to Cancelar or Ajuda skips the check, which is left
    // to validateChangedFields on Ok.
    const QWidget* next = QApplication::focusWidget();
    return next == cmdCancelar || next == cmdAjuda;
}

// ---------------------------------------------------------------------------------------------
// Keyboard and focus

bool frmNova::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (handleKey(field, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::FocusIn:
        // Not while a check moves the focus back, so the value recorded on a real entry into the
        // field stays.
        if (field == txtInicio && !checking_)
            startOnEntry_ = acceptedStart_;
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            startTypingAtTheBeginning(edit);
        break;
    case QEvent::FocusOut:
        if (!skipsValidation(static_cast<QFocusEvent*>(event)))
            validateField(field);
        break;
    // Mouse presses are not keys, so only the press itself comes here, before the focus leaves the
    // field.
    case QEvent::MouseButtonPress:
        // The mouse on Cancelar puts back what the fields last accepted, so the half-typed
        // field is not checked on its way out.
        if (field == cmdCancelar)
            putBackAcceptedValues();
        break;
    case QEvent::MouseButtonRelease:
        // The middle button pastes the mouse selection where the platform has one.
        if (field == txtCNPJ && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            pasteIntoCnpj(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        break;
    case QEvent::Drop:
        // A drop replaces the field's contents through pasteIntoCnpj instead of the mask's own
        // drop handling.
        if (field == txtCNPJ) {
            auto* drop = static_cast<QDropEvent*>(event);
            pasteIntoCnpj(drop->mimeData()->text());
            drop->acceptProposedAction();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// A masked field with nothing typed takes the first character at its first position, wherever
// the click left the cursor.
void frmNova::startTypingAtTheBeginning(QLineEdit* field) {
    // Queued so it runs after the click has placed the cursor. A field showing any digit keeps the
    // cursor where it is.
    QMetaObject::invokeMethod(
        field,
        [field] {
            if (field->hasFocus() &&
                !field->displayText().contains(QRegularExpression(QStringLiteral("\\d"))))
                field->setCursorPosition(0);
        },
        Qt::QueuedConnection);
}

bool frmNova::handleKey(QWidget* field, QKeyEvent* event) {
    const int key = event->key();
    // Order: F1 opens help, F2 to F12 and Shift+Insert are swallowed, then the CNPJ keys are
    // taken, the Menu key cancels, and Enter moves on.
    if (key == Qt::Key_F1) {
        openHelp();
        return true;
    }
    if (isFunctionKeyIgnored(key))
        return true;
    if (key == Qt::Key_Insert && event->modifiers().testFlag(Qt::ShiftModifier))
        return true;
    if (field == txtCNPJ && handleCnpjKey(event))
        return true;
    if (key == Qt::Key_Menu) {
        reject();
        return true;
    }
    // Enter moves to the next field instead of reaching the default button, except on a button
    // itself.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(field)) {
        updateOk();
        focusNextChild();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The CNPJ typed or pasted whole

// The field shows the root and the check digits around the head office's fixed 0001; the
// whole 14 digits may be typed or pasted too, and the field takes their root and check digits
// (NewDeclarationRules::typeCnpj). Digits typed anywhere but at the end, and the other keys,
// are the mask's.
bool frmNova::handleCnpjKey(QKeyEvent* event) {
    // The paste shortcut pastes the clipboard's digits through the same path as a drop.
    if (event->matches(QKeySequence::Paste)) {
        pasteIntoCnpj(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        return true;
    }
    if (!isTypingAtTheCnpjEnd())
        return false;
    const QString text = event->text();
    if (text.size() == 1 && isAsciiDigit(text.at(0))) {
        // Selected text is typed over, so the digits start again from this one.
        const QString typed = txtCNPJ->hasSelectedText() ? QString() : typedCnpjDigits();
        takeCnpjDigits(typed + text);
        return true;
    }
    // The mask's own characters, typed with a CNPJ written whole, are already in place.
    if (text.size() == 1 && kCnpjPunctuation.contains(text.at(0)))
        return true;
    // Backspace takes back the last digit of a whole CNPJ being typed.
    if (event->key() == Qt::Key_Backspace && !txtCNPJ->hasSelectedText() &&
        typedCnpjDigits().size() > kCnpjDigits.size()) {
        takeCnpjDigits(typedCnpjDigits().chopped(1));
        return true;
    }
    return false;
}

// The cursor after the last digit typed (or the whole text selected, to be typed over).
bool frmNova::isTypingAtTheCnpjEnd() const {
    if (txtCNPJ->hasSelectedText())
        return txtCNPJ->selectionStart() == 0 && txtCNPJ->selectionEnd() >= txtCNPJ->displayText().size();
    return txtCNPJ->cursorPosition() >= typingPosition(txtCNPJ);
}

// Digits the field takes shown in it; refused ones leave it as it was, with the message.
void frmNova::takeCnpjDigits(const QString& digits) {
    // cnpjDigits_ is kept only when the digits are taken, so a refusal leaves both it and the
    // field as they were.
    const NewDeclarationRules::CnpjTyping typed = NewDeclarationRules::typeCnpj(digits);
    if (!typed.refusal.isEmpty()) {
        checking_ = true;
        showMessage(typed.refusal);
        focusBack(txtCNPJ);
        checking_ = false;
        return;
    }
    cnpjDigits_ = digits;
    showCnpjEntry(typed.entry);
}

// A CNPJ pasted or dropped, with or without its mask, takes the place of what the field held.
void frmNova::pasteIntoCnpj(const QString& text) {
    QString digits;
    // Keeps ASCII digits only, so "12.345.678/0001-90" and "12345678000190" give the same 14
    // digits. Text without digits changes nothing.
    for (const QChar c : text) {
        if (isAsciiDigit(c))
            digits.append(c);
    }
    if (!digits.isEmpty())
        takeCnpjDigits(digits);
}

void frmNova::showCnpjEntry(const QString& entry) {
    QString shown = QStringLiteral("  .   .   /0001-  ");
    // The entry's i-th character goes to position kCnpjDigits[i]; characters past the tenth are
    // not shown.
    for (qsizetype i = 0; i < entry.size() && i < kCnpjDigits.size(); ++i)
        shown[kCnpjDigits.at(i)] = entry.at(i);
    txtCNPJ->setText(shown);
    txtCNPJ->setCursorPosition(typingPosition(txtCNPJ));
}

// The digits typed so far: the whole CNPJ being typed while the field shows its parts, else
// what the field holds (the user may have changed it otherwise).
QString frmNova::typedCnpjDigits() const {
    // When the field no longer shows what cnpjDigits_ would give, it was changed by other means,
    // and its own digits win.
    return NewDeclarationRules::typeCnpj(cnpjDigits_).entry == cnpjEntry() ? cnpjDigits_ : cnpjEntry();
}

void frmNova::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show sizes the window and focuses the CNPJ.
    if (shown_)
        return;
    shown_ = true;
    // A window does not follow the height its wrapped captions need at its width by itself.
    resize(width(), std::max(height(), heightForWidth(width())));
    txtCNPJ->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Ok, Cancelar, Ajuda

void frmNova::confirm() {
    // Checks run before the engine's refusal and before canConfirm, each stopping Ok with the
    // message already shown. A click arriving while a check or closing is under way is ignored.
    if (checking_ || closing_)
        return;
    if (!validateChangedFields())
        return;
    const NewDeclarationFields typed = fields();
    const NewDeclarationMessage refusal = NewDeclarationRules::firstRefusal(typed, session_.years());
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    if (!NewDeclarationRules::canConfirm(typed, session_.years()))
        return;

    NewDeclaration newDeclaration(session_);
    if (!previousYearFolder_.isEmpty())
        newDeclaration.setPreviousYearFolder(previousYearFolder_);
    // A store failure is told by its cause and the dialog stays with what was typed.
    checking_ = true;
    NewDeclarationOutcome outcome;
    const bool confirmed = session_.errors().runRetrying([&] {
        outcome = newDeclaration.confirm(typed, [this](const NewDeclarationComparison& comparison) {
            return chooseByComparison(comparison);
        });
    });
    checking_ = false;
    // A failed run or BackToDialog keeps the dialog open with its fields as typed.
    if (confirmed && outcome.kind != Kind::BackToDialog)
        closeWith(outcome);
}

ComparisonAnswer frmNova::chooseByComparison(const NewDeclarationComparison& comparison) {
    // Set by setComparisonChooser; otherwise frmCompara asks the user.
    if (chooser_)
        return chooser_(comparison);
    return frmCompara::choose(comparison, this);
}

void frmNova::closeWith(NewDeclarationOutcome outcome) {
    // closing_ stops the checks that losing the focus would start as the dialog closes.
    outcome_ = outcome;
    closing_ = true;
    // Only a completed outcome ends the dialog as accepted.
    done(outcome_.isCompleted() ? QDialog::Accepted : QDialog::Rejected);
}

void frmNova::reject() {
    closing_ = true;
    // The half-typed dates return to their accepted values, so closing never refuses them.
    putBackAcceptedValues();
    outcome_ = NewDeclarationOutcome();
    outcome_.kind = Kind::ClosedWithoutCompletion;
    QDialog::reject();
}

void frmNova::openHelp() {
    // The help window belongs to the dialog, so that it can be used while the dialog is open.
    if (!help_)
        help_ = new HelpWindow(QApplication::applicationDirPath(), this);
    help_->showTopic(HelpTopics::kFillingInstructions);
}

} // namespace vora
