#pragma once

#include "store/NewDeclaration.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationOutcome.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vora {

class HelpWindow;
class Session;
struct NewDeclarationMessage;

// The dialog "Nova Declaração": the identification and profile of a new declaration, or the
// changed profile of a stored one. The fields' rules, Ok and the search belong to the engine
// (NewDeclarationRules, NewDeclaration); the dialog shows the fields, enables them, checks a
// field when it is left and runs Ok.
class frmNova : public QDialog {
    Q_OBJECT

public:
    // The command Nova: runs the dialog modally over the parent. On completion the session's
    // declaration context and sheet list hold the declaration to show, already recomputed. Without
    // completion nothing was created and the caller opens the previously open declaration again.
    static NewDeclarationOutcome run(Session& session, QWidget* parent = nullptr);

    explicit frmNova(Session& session, QWidget* parent = nullptr);
    ~frmNova() override;

    // How the dialog ended: Completed, ClosedWithoutCompletion (also Cancelar) or Failed;
    // BackToDialog while it is open.
    const NewDeclarationOutcome& outcome() const { return outcome_; }
    // The fields as typed so far.
    NewDeclarationFields fields() const;

    // The comparison dialog's stand-in (tests); by default frmCompara is shown.
    void setComparisonChooser(ComparisonChooser chooser) { chooser_ = std::move(chooser); }
    // The folder of the previous year's database; by default the program's setting.
    void setPreviousYearFolder(const QString& folder) { previousYearFolder_ = folder; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createFields();
    void createLayout();
    void arrangeTabOrder();
    void connectFields();
    void fillCodeList(QComboBox* list, const QString& table, const QString& codeColumn,
                      const QString& nameColumn);
    void fillMonthList(QComboBox* list, int firstMonth, int lastMonth);
    void watch(QWidget* field);

    // Field reactions.
    void chooseYear(bool special);
    void eventChosen();
    void rectifyingToggled(bool on);
    void exclusionClicked(bool on);
    void exclusionToggled(bool on);
    void foreignAssetsClicked(bool on);
    void icmsToggled(bool on);
    void stateAgreementToggled(bool on);
    void issToggled(bool on);
    void municipalAgreementToggled(bool on);
    void dateEdited(QLineEdit* field);

    // Checks of a field; false when refused (the message was shown, the last accepted value
    // put back and the focus returned to the field).
    bool validateField(QWidget* field);
    bool validateCnpj();
    bool validateReceipt();
    bool validateDate(QLineEdit* field, bool leaving);
    bool validateChangedFields();
    NewDeclarationMessage checkDate(QLineEdit* field) const;
    void acceptDate(QLineEdit* field, bool leaving);
    QString& acceptedValueOf(QLineEdit* field);
    void showMessage(const NewDeclarationMessage& message);
    void focusBack(QWidget* field);
    bool skipsValidation(const QFocusEvent* event) const;
    bool handleKey(QWidget* field, QKeyEvent* event);
    bool handleCnpjKey(QKeyEvent* event);
    bool isTypingAtTheCnpjEnd() const;
    void takeCnpjDigits(const QString& digits);
    void pasteIntoCnpj(const QString& text);
    void showCnpjEntry(const QString& entry);
    QString typedCnpjDigits() const;
    static void startTypingAtTheBeginning(QLineEdit* field);

    NewDeclarationFields acceptedFields() const;
    void putBackAcceptedValues();
    void updateYearLabels();
    void updatePeriod();
    void updateEnabling();
    void updateOk();
    void confirm();
    void closeWith(NewDeclarationOutcome outcome);
    ComparisonAnswer chooseByComparison(const NewDeclarationComparison& comparison);
    void openHelp();

    static QString typedDigits(const QLineEdit* field, const QList<int>& positions);
    static QString typedDayMonth(const QLineEdit* field);
    static void setDayMonth(QLineEdit* field, const QString& dayMonth);
    QString cnpjEntry() const;
    QString receiptEntry() const;
    QString yearText() const;

    Session& session_;
    ComparisonChooser chooser_;
    QString previousYearFolder_;
    NewDeclarationOutcome outcome_;
    HelpWindow* help_ = nullptr;

    // Last accepted values of the dates, put back after a refusal.
    QString acceptedStart_;
    QString acceptedEventDate_;
    QString acceptedExclusionDate_;
    QString startOnEntry_; // the period start when its field got the focus
    // The digits typed into the CNPJ field, in order: more than the field shows while a whole
    // CNPJ of 14 digits is being typed.
    QString cnpjDigits_;
    bool shown_ = false;    // the rectifying box reacts only once the dialog is shown
    bool checking_ = false; // a field check (and its message) is running
    bool filling_ = false;  // the program, not the user, is setting fields
    bool closing_ = false;

    QLineEdit* txtCNPJ = nullptr;
    QRadioButton* opt2004 = nullptr;
    QRadioButton* opt2005 = nullptr;
    QLabel* lblSituacao = nullptr;
    QComboBox* cboSituacao = nullptr;
    QLabel* lblDataEvento = nullptr;
    QLineEdit* txtDataEvento = nullptr;
    QLabel* lblAnoEvento = nullptr;
    QCheckBox* chkRetificadora = nullptr;
    QLabel* lblRecibo = nullptr;
    QLineEdit* txtRecibo = nullptr;
    QLineEdit* txtInicio = nullptr;
    QLabel* lblAnoInicio = nullptr;
    QLabel* lblFim = nullptr;
    QComboBox* cboEnquadramento = nullptr;
    QCheckBox* chkExclusao = nullptr;
    QLineEdit* txtDataExclusao = nullptr;
    QLabel* lblAnoExclusao = nullptr;
    QCheckBox* chkAtivosExterior = nullptr;
    QCheckBox* chkRefis = nullptr;
    QCheckBox* chkPaes = nullptr;
    QCheckBox* chkIPI = nullptr;
    QCheckBox* chkMajorados = nullptr;
    QCheckBox* chkICMS = nullptr;
    QCheckBox* chkConvenioUF = nullptr;
    QLabel* lblMesUF = nullptr;
    QComboBox* cboMesUF = nullptr;
    QCheckBox* chkLimiteUF = nullptr;
    QCheckBox* chkISS = nullptr;
    QCheckBox* chkConvenioMun = nullptr;
    QLabel* lblMesMun = nullptr;
    QComboBox* cboMesMun = nullptr;
    QCheckBox* chkLimiteMun = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAjuda = nullptr;
};

} // namespace vora
