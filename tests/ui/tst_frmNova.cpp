/*
 * Drives the Nova Declaração dialog, frmNova, through its named fields as a user would. It also
 * calls the NewDeclaration engine and the comparison dialog, frmCompara, directly. NovaFixture
 * opens a fresh database in a temporary data folder, sets the years 2004 and 2005 and loads the
 * dictionary. Dialog shows frmNova over that session and waits until it is active, because field
 * checks run when a field is left. The ScriptedPrompter records the message codes the checks
 * raise. Chooser stands in for the comparison dialog, so a test decides its answer. storeWholeYear
 * stores a declaration beforehand for the comparison cases.
 */
#include "../store/NewDeclarationFixture.h"
#include "TestMain.h"
#include "shell/Masks.h"
#include "store/DeclarationRegistry.h"
#include "store/NewDeclaration.h"
#include "store/frmCompara.h"
#include "store/frmNova.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vora;
using Kind = NewDeclarationOutcome::Kind;

namespace {

// Every case uses this CNPJ root. test::headOffice gives the whole 14-digit number from it, and
// test::cnpjEntry gives the root-and-check-digits entry.
const QString Root = "11222333";

// A session over a fresh database with the dictionary the program ships.
struct NovaFixture {
    NovaFixture()
        : session(data.folder(), prompter) {
        // Opens the database file of the temporary folder before setting the years and loading the
        // dictionary.
        session.database().open(data.folder().databasePath());
        session.setYears({"2004", "2005"});
        session.dictionary().LoadDictionary();
    }

    // Runs a scalar query with bound values and reads it as an int; the tests use it for COUNT(*)
    // checks.
    int count(const QString& sql, const QVariantList& values = {}) {
        return session.database().scalar(sql, values).toInt();
    }

    // Members are built in declaration order, so data and prompter exist before session, whose
    // constructor takes both.
    test::TempDataFolder data;
    ScriptedPrompter prompter;
    Session session;
};

// The dialog on screen and active, so that leaving a field runs its check.
struct Dialog {
    explicit Dialog(NovaFixture& f)
        : window(f.session) {
        // Makes the dialog look for the previous year's data in a folder these tests never fill.
        window.setPreviousYearFolder(f.data.folder().path() + "/no-previous-year");
        window.show();
        QApplication::setActiveWindow(&window);
        // Each test verifies this first, since focus-leave checks need an active window.
        active = QTest::qWaitForWindowActive(&window);
    }

    // Looks a widget up by object name; a misspelt name gives null.
    template <class T> T* field(const char* name) { return window.findChild<T*>(name); }
    QLineEdit* edit(const char* name) { return field<QLineEdit>(name); }
    QCheckBox* box(const char* name) { return field<QCheckBox>(name); }
    QComboBox* list(const char* name) { return field<QComboBox>(name); }
    QPushButton* ok() { return field<QPushButton>("cmdOk"); }
    QString end() { return field<QLabel>("lblFim")->text(); }

    // Types into a field from its start and leaves it with Tab, as the user does.
    void type(const char* name, const QString& text) {
        QLineEdit* target = edit(name);
        // Arrives with a tab focus reason, as by keyboard, and clears the field so the typed text
        // replaces any previous value.
        target->setFocus(Qt::TabFocusReason);
        target->clear();
        QTest::keyClicks(target, text);
    }
    void typeAndLeave(const char* name, const QString& text) {
        type(name, text);
        // Tabs away from whichever widget has focus. That is the field itself unless a check has
        // already moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    void choose(const char* name, const QString& code) {
        QComboBox* target = list(name);
        // Selects the item whose data is the code. An unknown code gives index -1, which leaves no
        // item selected.
        target->setCurrentIndex(target->findData(code));
    }
    // A valid head-office CNPJ, the whole year 2004 and a size classification: Ok is enabled.
    void fillWholeYear(const QString& root = Root) {
        typeAndLeave("txtCNPJ", test::cnpjEntry(root));
        typeAndLeave("txtInicio", "0101");
        choose("cboEnquadramento", "1");
    }

    frmNova window;
    bool active = false;
};

// Remembers the comparisons shown and presses one button.
struct Chooser {
    // Cancel unless a test changes it between clicks.
    ComparisonAnswer answer = ComparisonAnswer::Cancel;
    QList<NewDeclarationComparison> shown;

    // The lambda captures this, so the Chooser must outlive every use of the function. Each call
    // records the comparison and returns the answer current at that moment.
    ComparisonChooser function() {
        return [this](const NewDeclarationComparison& comparison) {
            shown.append(comparison);
            return answer;
        };
    }
};

// A declaration of the whole year 2004 stored through the engine, with no declaration open
// afterwards.
int storeWholeYear(NovaFixture& f, bool paes = false) {
    NewDeclarationFields fields;
    fields.cnpjEntry = test::cnpjEntry(Root);
    fields.periodStart = "0101";
    fields.sizeClassification = "1";
    fields.paes = paes;
    NewDeclaration creation(f.session);
    creation.setPreviousYearFolder(f.data.folder().path() + "/no-previous-year");
    // Confirms without a comparison chooser and keeps the new key. The registry then closes the
    // declaration, so none is open when a dialog starts.
    const int key = creation.confirm(fields, {}).key;
    DeclarationRegistry(f.session).close();
    return key;
}

} // namespace

class TestFrmNova : public QObject {
    Q_OBJECT

private slots:
    void createsADeclarationFromTheTypedFields() {
        NovaFixture f;
        Dialog d(f);
        QVERIFY(d.active);
        QCOMPARE(d.window.windowTitle(), QString("Nova Declaração"));
        QVERIFY(!d.ok()->isEnabled());

        d.typeAndLeave("txtCNPJ", test::cnpjEntry(Root));
        QCOMPARE(d.window.fields().cnpjEntry, test::cnpjEntry(Root));
        // After leaving the field, fields() keeps the entry form while the field shows the whole
        // masked head-office number.
        QCOMPARE(d.edit("txtCNPJ")->text(), maskCnpj(test::headOffice(Root)));
        // A start of 1503 raises exactly the prompt 000060. Ok stays disabled until a size
        // classification is chosen.
        d.typeAndLeave("txtInicio", "1503");
        QCOMPARE(f.prompter.askedCodes(), QStringList{"000060"});
        QVERIFY(!d.ok()->isEnabled());
        d.choose("cboEnquadramento", "2");
        d.box("chkRefis")->click();
        QVERIFY(d.ok()->isEnabled());

        QTest::mouseClick(d.ok(), Qt::LeftButton);
        QVERIFY(!d.window.isVisible());
        const NewDeclarationOutcome& outcome = d.window.outcome();
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(outcome.searchResult, 0);
        QCOMPARE(f.session.declaration().current().key, outcome.key);
        const QVariantList key{outcome.key};
        // The stored row keeps the typed start, classification 2 and Refis. Ten months run from
        // March to December.
        QCOMPARE(f.count("SELECT COUNT(*) FROM DECLARACAO WHERE Nu_CNPJ = ? AND Da_PeriodoInicial = '1503' "
                         "AND In_Enquadramento = '2' AND In_Refis = '1' AND Nu_MesesPeriodo = 10",
                         {test::headOffice(Root)}),
                 1);
        // One row of sheet 04A per month of the period, March to December.
        QCOMPARE(f.count("SELECT COUNT(*) FROM APURACAO_SIMPLES_04A WHERE In_Declaracao = ?", key), 10);
    }

    void refusesAWrongCnpjAndKeepsTheFocus() {
        NovaFixture f;
        Dialog d(f);
        QVERIFY(d.active);
        QString wrong = test::cnpjEntry(Root);
        // Changes the character at index 9 to a different digit, so the entry no longer checks
        // out.
        wrong[9] = wrong[9] == '0' ? '1' : '0';
        d.typeAndLeave("txtCNPJ", wrong);
        QCOMPARE(f.prompter.askedCodes(), QStringList{"000010"});
        QCOMPARE(QApplication::focusWidget(), d.edit("txtCNPJ"));

        f.prompter.clear();
        // A short entry is refused with the same code, and Ok stays disabled.
        d.typeAndLeave("txtCNPJ", "1122");
        QCOMPARE(f.prompter.askedCodes(), QStringList{"000010"});
        QVERIFY(!d.ok()->isEnabled());
    }

    // The whole CNPJ, typed or pasted, with or without its mask, fills the root and the check
    // digits around the fixed 0001; another branch is refused with its message.
    void cnpjTypedOrPastedWhole_data() {
        // how is typed or pasted, asked holds the expected prompt codes, and entry holds the
        // expected fields().cnpjEntry.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("entry");
        const QString whole = test::headOffice(Root);
        const QString entry = test::cnpjEntry(Root);
        const QStringList none;
        QTest::newRow("typed: 14 digits") << "typed" << whole << none << entry;
        QTest::newRow("typed: with the mask") << "typed" << maskCnpj(whole) << none << entry;
        QTest::newRow("typed: root and check digits") << "typed" << entry << none << entry;
        // A typed branch 0002 keeps only the root in the entry. A pasted branch or a 15-digit
        // paste leaves the entry empty.
        QTest::newRow("typed: another branch") << "typed" << Root + "0002" << QStringList{"000015"} << Root;
        QTest::newRow("pasted: 14 digits") << "pasted" << whole << none << entry;
        QTest::newRow("pasted: with the mask") << "pasted" << maskCnpj(whole) << none << entry;
        QTest::newRow("pasted: root and check digits") << "pasted" << entry << none << entry;
        QTest::newRow("pasted: another branch") << "pasted" << Root + "000262" << QStringList{"000015"} << "";
        QTest::newRow("pasted: too many digits") << "pasted" << whole + "1" << QStringList{"000010"} << "";
    }
    void cnpjTypedOrPastedWhole() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QStringList, asked);
        QFETCH(QString, entry);
        NovaFixture f;
        Dialog d(f);
        QVERIFY(d.active);
        QLineEdit* cnpj = d.edit("txtCNPJ");
        if (how == "typed") {
            // A whole CNPJ is checked as it is typed, so no Tab is needed to raise a refusal.
            d.type("txtCNPJ", text);
        } else {
            cnpj->setFocus(Qt::TabFocusReason);
            QGuiApplication::clipboard()->setText(text);
            // Pasting goes through the clipboard and Ctrl+V, as a user would.
            QTest::keyClick(cnpj, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(f.prompter.askedCodes(), asked);
        QCOMPARE(d.window.fields().cnpjEntry, entry);
        // On a refusal the focus must stay on the field, and the case ends there.
        if (!asked.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), cnpj);
            return;
        }
        // An accepted entry raises nothing more when left, and the field shows the masked
        // head-office number.
        QTest::keyClick(cnpj, Qt::Key_Tab);
        QVERIFY(f.prompter.askedCodes().isEmpty());
        QCOMPARE(cnpj->text(), maskCnpj(test::headOffice(Root)));
    }

    void checksTheDatesWhenTheyAreLeft_data() {
        // special switches to 2005 with situação 2 and a start of 0103. eventDate and
        // exclusionDate are typed beforehand when set. kept is the field's display text
        // afterwards, and end is the period end shown in lblFim.
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("eventDate");
        QTest::addColumn<QString>("exclusionDate");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("end");

        // 3102 is refused with 000040. The field falls back to its empty mask, and the end stays
        // 31/12/2004.
        QTest::newRow("start not a date") << false << ""
                                          << ""
                                          << "txtInicio"
                                          << "3102"
                                          << "000040"
                                          << "__/__"
                                          << "31/12/2004";
        // With an exclusion on 30/05, a start of 0106 comes after it and is refused with 000030.
        // The end is the exclusion date, 30/05/2004.
        QTest::newRow("start after the exclusion") << false << ""
                                                   << "3005"
                                                   << "txtInicio"
                                                   << "0106"
                                                   << "000030"
                                                   << "__/__"
                                                   << "30/05/2004";
        QTest::newRow("event before the start") << true << ""
                                                << ""
                                                << "txtDataEvento"
                                                << "2802"
                                                << "001560"
                                                << "__/__"
                                                << "31/12/2005";
        // An event on 30/06 followed by an exclusion on 15/07 is refused with 001540, and the end
        // stays at the event, 30/06/2005.
        QTest::newRow("exclusion after the event") << true << "3006"
                                                   << ""
                                                   << "txtDataExclusao"
                                                   << "1507"
                                                   << "001540"
                                                   << "__/__"
                                                   << "30/06/2005";
        // An exclusion on 31/05, before the event, is accepted, is kept as typed and becomes the
        // end of the period.
        QTest::newRow("exclusion ends the period") << true << "3006"
                                                   << ""
                                                   << "txtDataExclusao"
                                                   << "3105"
                                                   << ""
                                                   << "31/05"
                                                   << "31/05/2005";
        QTest::newRow("half-typed start") << false << ""
                                          << ""
                                          << "txtInicio"
                                          << "31"
                                          << "000040"
                                          << "__/__"
                                          << "31/12/2004";
    }
    void checksTheDatesWhenTheyAreLeft() {
        QFETCH(bool, special);
        QFETCH(QString, eventDate);
        QFETCH(QString, exclusionDate);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, kept);
        QFETCH(QString, end);

        NovaFixture f;
        Dialog d(f);
        QVERIFY(d.active);
        if (special) {
            d.field<QRadioButton>("opt2005")->click();
            d.choose("cboSituacao", "2");
            d.typeAndLeave("txtInicio", "0103");
        }
        if (!eventDate.isEmpty())
            d.typeAndLeave("txtDataEvento", eventDate);
        // The box is ticked whenever the exclusion date is typed or is the field under test, since
        // that field goes with it.
        if (!exclusionDate.isEmpty() || field == "txtDataExclusao")
            d.box("chkExclusao")->click();
        if (!exclusionDate.isEmpty())
            d.typeAndLeave("txtDataExclusao", exclusionDate);
        // Clears the prompts of the setup, so only the tested field's prompts are compared.
        f.prompter.clear();

        // A date typed in full is checked as it changes, a shorter one when it is left.
        d.type(qPrintable(field), typed);
        // A Tab is sent only when typing raised nothing. A refused full date has already kept the
        // focus, and another Tab would leave it.
        if (f.prompter.asked().isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(f.prompter.askedCodes(), code.isEmpty() ? QStringList() : QStringList{code});
        QCOMPARE(d.edit(qPrintable(field))->displayText(), kept);
        if (!code.isEmpty())
            QCOMPARE(QApplication::focusWidget(), d.edit(qPrintable(field)));
        QCOMPARE(d.end(), end);
    }

    void enablesTheFieldsThatBelongTogether() {
        NovaFixture f;
        Dialog d(f);
        QVERIFY(d.active);
        QVERIFY(!d.edit("txtRecibo")->isEnabled());
        // Ticking Retificadora enables the receipt field.
        d.box("chkRetificadora")->click();
        QVERIFY(d.edit("txtRecibo")->isEnabled());

        QVERIFY(!d.box("chkConvenioUF")->isEnabled());
        // Convênio UF follows ICMS. Unticking ICMS unticks both dependent boxes and resets the
        // month to its general entry 00.
        d.box("chkICMS")->click();
        d.box("chkConvenioUF")->click();
        QVERIFY(d.list("cboMesUF")->isEnabled() && d.box("chkLimiteUF")->isEnabled());
        d.choose("cboMesUF", "05");
        d.box("chkLimiteUF")->click();
        d.box("chkICMS")->click();
        QVERIFY(!d.box("chkConvenioUF")->isChecked() && !d.box("chkLimiteUF")->isChecked());
        QCOMPARE(d.list("cboMesUF")->currentData().toString(), QString("00"));

        // The month lists hold the months of the period only, after the general entry.
        d.typeAndLeave("txtInicio", "0110");
        QCOMPARE(d.list("cboMesMun")->count(), 4);
        QCOMPARE(d.list("cboMesMun")->itemData(1).toString(), QString("10"));

        // Choosing the other year clears the profile but keeps the CNPJ and the type.
        d.typeAndLeave("txtCNPJ", test::cnpjEntry(Root));
        d.box("chkPaes")->click();
        // Switching to 2005 keeps the CNPJ and Retificadora but clears Paes and the start. The
        // event date is shown only once situação 1 is chosen.
        d.field<QRadioButton>("opt2005")->click();
        const NewDeclarationFields fields = d.window.fields();
        QCOMPARE(fields.cnpjEntry, test::cnpjEntry(Root));
        QVERIFY(fields.rectifying && !fields.paes && fields.periodStart.isEmpty());
        QVERIFY(d.list("cboSituacao")->isEnabled());
        QVERIFY(!d.edit("txtDataEvento")->isVisible());
        d.choose("cboSituacao", "1");
        QVERIFY(d.edit("txtDataEvento")->isVisible());
        QCOMPARE(d.end(), QString("31/12/2005"));
    }

    void keyboardMovesOnAndCancels() {
        NovaFixture f;
        Dialog d(f);
        QVERIFY(d.active);
        d.box("chkRefis")->setFocus(Qt::TabFocusReason);
        // Return on a checkbox moves the focus to the next field. F5 leaves the focus where it is.
        QTest::keyClick(d.box("chkRefis"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.box("chkPaes"));
        QTest::keyClick(d.box("chkPaes"), Qt::Key_F5);
        QCOMPARE(QApplication::focusWidget(), d.box("chkPaes"));

        // A half-typed date left towards Cancelar is not checked.
        d.type("txtInicio", "31");
        // Clicking Cancelar while the date is half typed raises no check, closes without
        // completion and stores nothing.
        QTest::mouseClick(d.field<QPushButton>("cmdCancelar"), Qt::LeftButton);
        QVERIFY(!d.window.isVisible());
        QCOMPARE(f.prompter.askedCodes(), QStringList());
        QCOMPARE(d.window.outcome().kind, Kind::ClosedWithoutCompletion);
        QCOMPARE(f.count("SELECT COUNT(*) FROM DECLARACAO"), 0);
    }

    void escapeCancels() {
        NovaFixture f;
        Dialog d(f);
        QVERIFY(d.active);
        d.fillWholeYear();
        // Escape from whichever widget has focus closes the filled dialog without storing
        // anything.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.window.isVisible());
        QCOMPARE(d.window.outcome().kind, Kind::ClosedWithoutCompletion);
        QCOMPARE(f.count("SELECT COUNT(*) FROM DECLARACAO"), 0);
    }

    void changedProfileOfAStoredDeclarationIsCompared() {
        NovaFixture f;
        const int stored = storeWholeYear(f);
        Dialog d(f);
        QVERIFY(d.active);
        Chooser chooser;
        d.window.setComparisonChooser(chooser.function());
        d.fillWholeYear();
        // The same CNPJ and year as the stored declaration, now with Paes, differ in profile. Ok
        // therefore shows one comparison, with result 9.
        d.box("chkPaes")->click();

        QTest::mouseClick(d.ok(), Qt::LeftButton);
        QCOMPARE(chooser.shown.size(), 1);
        QCOMPARE(chooser.shown.first().result, 9);
        QVERIFY(d.window.isVisible()); // Cancelar goes back to the dialog
        QCOMPARE(d.window.outcome().kind, Kind::BackToDialog);

        // Answering Middle completes with a recalculation that saves. The stored declaration is
        // replaced by a new key, and only the new row has Paes.
        chooser.answer = ComparisonAnswer::Middle;
        QTest::mouseClick(d.ok(), Qt::LeftButton);
        QVERIFY(!d.window.isVisible());
        const NewDeclarationOutcome& outcome = d.window.outcome();
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(outcome.recalculation, Recalculation::WithSaving);
        QVERIFY(outcome.key != stored);
        QCOMPARE(f.count("SELECT COUNT(*) FROM DECLARACAO WHERE In_Declaracao = ?", {stored}), 0);
        QCOMPARE(f.count("SELECT COUNT(*) FROM DECLARACAO WHERE In_Paes = '1'"), 1);
    }

    void comparisonDialogShowsBothProfilesAndAnswers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<ComparisonAnswer>("answer");
        // Each row names a button and the answer it must give.
        QTest::newRow("Abrir") << "cmdAbrir" << ComparisonAnswer::Open;
        QTest::newRow("Alterar") << "cmdMeio" << ComparisonAnswer::Middle;
        QTest::newRow("Cancelar") << "cmdCancelar" << ComparisonAnswer::Cancel;
    }
    void comparisonDialogShowsBothProfilesAndAnswers() {
        QFETCH(QString, button);
        QFETCH(ComparisonAnswer, answer);

        NovaFixture f;
        storeWholeYear(f, true);
        NewDeclarationComparison comparison;
        NewDeclarationFields fields;
        fields.cnpjEntry = test::cnpjEntry(Root);
        fields.periodStart = "0101";
        fields.sizeClassification = "1";
        // The stored declaration has Paes and these fields do not, so confirming produces the
        // comparison to show. Answering Cancel changes nothing in the database.
        NewDeclaration(f.session).confirm(fields, [&](const NewDeclarationComparison& shown) {
            comparison = shown;
            return ComparisonAnswer::Cancel;
        });
        QCOMPARE(comparison.result, 9);

        frmCompara dialog(comparison);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Nova Declaração"));
        QCOMPARE(dialog.middleButton()->text(), QString("A&lterar"));
        QStringList texts;
        // Joins every label's text, so the checks below can find the two profiles, the masked CNPJ
        // line with its year and the Paes line for each side.
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts.append(label->text());
        const QString shown = texts.join('\n');
        QVERIFY(shown.contains(comparison.topText));
        QVERIFY(shown.contains(comparison.bottomText));
        QVERIFY(shown.contains("CNPJ: 2004 - " + maskCnpj(test::headOffice(Root))));
        QVERIFY(shown.contains("Optante pelo Paes: NÃO\n"));
        QVERIFY(shown.contains("Optante pelo Paes: SIM\n"));

        // Clicking the named button closes the dialog and sets its answer.
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.answer(), answer);
    }
};

VORA_TEST_MAIN(TestFrmNova)
#include "tst_frmNova.moc"
