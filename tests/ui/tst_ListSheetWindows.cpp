/*
 * Drives the list-sheet windows of a declaration through real mouse clicks and key presses, then
 * checks both what the widgets show and what lands in the database. ListWindowFixture builds a
 * Session over a fresh temporary database with one declaration loaded and opens a sheet window by
 * its code, and the free helpers click, type, choose and read fields as a user would. Most test
 * slots follow one path: include or select a row, fill its fields, press Ok, Cancel or Delete,
 * then compare the window's mode, focus, list cells and totals with rows read back through the
 * same session. A ScriptedPrompter answers and records every question the window asks, so tests
 * can assert the message codes in the order they were asked. The last test uses the main-window
 * fixture instead, to leave a sheet while a row is still being edited.
 */
#include "../sheets/ListSheetFixture.h"
#include "MainWindowFixture.h"
#include "TempDataFolder.h"
#include "TestMain.h"
#include "sheets/AssetTypePanel.h"
#include "sheets/ListSheetWindow.h"
#include "sheets/SheetWindows.h"
#include "sheets/frmBE_RelBensExterior.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>
#include <memory>

using namespace vora;

namespace {

using test::kCnpj;
using test::kOtherCnpj;
// Both CPFs are accepted without a message in the tests below, and the second sorts before the
// first, which the ordering checks rely on.
const QString kCpfMaria = QStringLiteral("52998224725");
const QString kCpfJoao = QStringLiteral("11144477735");

// A session over a fresh database with one declaration open, as while its sheets are edited.
struct ListWindowFixture {
    // Extra columns go into the inserted declaration row, so a test can set fields such as the
    // CNPJ that a field check compares against.
    explicit ListWindowFixture(const QVariantMap& declarationColumns = {})
        : session(data.folder(), prompter) {
        // The database is opened first because every later step reads or writes through the
        // session.
        session.database().open(data.folder().databasePath());
        session.setYears({"2004", "2005"});
        session.dictionary().LoadDictionary();
        key = data.insertDeclaration(declarationColumns);
        session.declaration().current().loadByKey(session.database(), key);
        session.messages().setActionOrigin(ActionOrigin::Edicao);
    }

    // Builds the window for a sheet code through SheetWindows::create and returns null if that
    // window is not a ListSheetWindow or never becomes active; each test then stops at QVERIFY(w).
    ListSheetWindow* open(const QString& code) {
        SheetListEntry entry;
        entry.code = code;
        entry.description = QStringLiteral("Ficha ") + code;
        // reset deletes any window this fixture opened before; qobject_cast yields null for any
        // other window type.
        window.reset(qobject_cast<ListSheetWindow*>(SheetWindows::create(session, entry)));
        if (!window)
            return nullptr;
        // The unique_ptr owns the window, so Qt must not also delete it when it closes.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1000, 700);
        window->show();
        // Focus checks only hold in an active window, so the window is activated and the code
        // waits until it is.
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        window->setFocus();
        return window.get();
    }

    // Runs a query through the session's own database and copies every column of every row, in
    // select order, so the result can be compared with a brace-initialised list.
    QList<QVariantList> stored(const QString& sql, const QVariantList& values = {}) {
        QList<QVariantList> rows;
        QSqlQuery query = session.database().query(sql, values);
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            rows.append(row);
        }
        return rows;
    }

    // QVariant::toInt gives 0 when the scalar is not a number, so a failed query reads as an empty
    // table.
    int count(const QString& table) {
        return session.database().scalar("SELECT COUNT(*) FROM " + table).toInt();
    }

    // Member order matters: the folder and prompter are built before the session that takes them,
    // and the window, declared last, is destroyed first while the session it uses still exists.
    test::TempDataFolder data;
    ScriptedPrompter prompter;
    Session session;
    int key = 0;
    std::unique_ptr<ListSheetWindow> window;
};

QWidget* focused() {
    return QApplication::focusWidget();
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Clicks into a text field, replaces its text by typing, and stays there.
void type(ListSheetWindow& window, const QString& column, const QString& text) {
    // Clicking first gives the field focus the way a user does, so the previous field loses focus
    // and runs its leave checks; selecting all makes the keys replace the text instead of adding
    // to it.
    QWidget* widget = window.fieldWidget(column);
    click(widget);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->selectAll();
    for (QChar character : text) {
        // QTest::keyClick takes one char only for ASCII; other characters, such as the ã in a
        // name, are sent as raw press and release events that carry their text.
        if (character.unicode() < 128) {
            QTest::keyClick(widget, char(character.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
}

// Tabs into a drop-down list and chooses the entry of a code, as a user does with the keys.
void choose(ListSheetWindow& window, const QString& column, const QString& code) {
    // A failed QVERIFY here records the failure and returns from this helper only, not from the
    // calling test slot.
    auto* combo = qobject_cast<QComboBox*>(window.fieldWidget(column));
    QVERIFY(combo);
    combo->setFocus(Qt::TabFocusReason);
    const int index = combo->findData(code);
    QVERIFY2(index >= 0, qPrintable(code));
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // signal is emitted by hand so that the window's handlers run.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Clicks the centre of the row's column 1 cell, in viewport coordinates, which selects that row as
// a mouse user would.
void clickRow(QTableWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 1)).center());
}

QString cell(ListSheetWindow& window, int row, int column) {
    QTableWidgetItem* item = window.list()->item(row, column);
    return item ? item->text() : QString();
}

// A field's text as the user sees it: a masked field shows the mask's blanks.
QString fieldText(ListSheetWindow& window, const QString& column) {
    // displayText, unlike text, includes the mask's blanks, so an empty CPF field reads
    // ___.___.___-__.
    QWidget* widget = window.fieldWidget(column);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->displayText();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    // Any other widget type, such as a combo box, reads as empty here.
    return {};
}

// Fixed values fill Va_Percentual_Total and Va_Rendimentos, and Ok confirms the row; tests use
// this to seed rows they do not check field by field.
void addPartner(ListSheetWindow& window, const QString& cpf, const QString& name, const QString& exempt) {
    click(window.includeButton());
    type(window, "Nu_CPF", cpf);
    type(window, "No_PF", name);
    type(window, "Va_Percentual_Total", "50");
    type(window, "Va_Lucro", exempt);
    type(window, "Va_Rendimentos", "100,5");
    click(window.okButton());
}

} // namespace

// QtTest runs each private slot as one test, and a slot ending in _data supplies the rows of the
// slot with the same name, which reads them with QFETCH or QTEST.
class TestListSheetWindows : public QObject {
    Q_OBJECT

private slots:
    // Takes sheet 06 through one include, one change and two deletions, checking after each step
    // the mode text, which buttons and the list are usable, where the focus sits and what the
    // table holds.
    void partnersAreAddedChangedAndDeletedThroughTheWindow() {
        ListWindowFixture f;
        ListSheetWindow* w = f.open("06");
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString("frmSocios"));
        // With an empty list only Include is usable, and it holds the focus.
        QCOMPARE(focused(), w->includeButton());
        QVERIFY(w->includeButton()->isEnabled());
        QVERIFY(!w->changeButton()->isEnabled());
        QVERIFY(!w->deleteButton()->isEnabled());

        click(w->includeButton());
        QCOMPARE(w->modeText(), QString("INCLUIR"));
        QVERIFY(w->isEditingRow());
        QVERIFY(w->okButton()->isVisible() && w->cancelButton()->isVisible());
        QVERIFY(!w->includeButton()->isVisible());
        // While a row is edited the list is disabled, so a click cannot change the selected row.
        QVERIFY(!w->list()->isEnabled());
        QCOMPARE(focused(), w->fieldWidget("Nu_CPF"));
        QVERIFY(!qobject_cast<QLineEdit*>(w->fieldWidget("Nu_CPF"))->isReadOnly());
        QCOMPARE(fieldText(*w, "Va_Lucro"), QString("0,00"));
        // The CPF takes digits only, its mask the points and the dash; an amount keeps a typed
        // "." (here the keypad's decimal point).
        type(*w, "Nu_CPF", "529.982.247-25");
        QCOMPARE(fieldText(*w, "Nu_CPF"), QString("529.982.247-25"));
        type(*w, "No_PF", "Maria Souza");
        type(*w, "Va_Percentual_Total", "60");
        type(*w, "Va_Lucro", "1000.5");
        QCOMPARE(fieldText(*w, "Va_Lucro"), QString("1000.5"));
        click(w->okButton());
        // An empty list of asked codes means the row passed every check without a message.
        QVERIFY(f.prompter.askedCodes().isEmpty());
        QCOMPARE(w->modeText(), QString("GRID"));
        QVERIFY(w->list()->isEnabled());
        QCOMPARE(focused(), w->list());
        QVERIFY(qobject_cast<QLineEdit*>(w->fieldWidget("Nu_CPF"))->isReadOnly());
        // After Ok the fields show the stored row read-only, with the CPF in the same form as the
        // list's column 1.
        QCOMPARE(fieldText(*w, "Nu_CPF"), cell(*w, 0, 1));

        // The order follows the CPF, not the order of entry.
        addPartner(*w, kCpfJoao, "João Lima", "200");
        QCOMPARE(w->list()->rowCount(), 2);
        QCOMPARE(cell(*w, 0, 0), QString("1"));
        QCOMPARE(cell(*w, 0, 1), QString("111.444.777-35"));
        QCOMPARE(cell(*w, 1, 2), QString("Maria Souza"));
        // The expected figure is the sum of the amounts typed: 1000,5 for the first partner plus
        // 200 and 100,5 for the second make 1.301,00, grouped with a dot and with a decimal comma.
        QCOMPARE(w->totalLabel()->text(), QString("Total Rendimentos :  1.301,00"));
        // N numbers rows in CPF order: 111.444.777-35 sorts first, so the row entered later gets
        // 1.
        QCOMPARE(f.stored("SELECT N, Nu_CPF, No_PF FROM DIRIGENTES_SOCIOS_TITULAR ORDER BY N"),
                 (QList<QVariantList>{{1, kCpfJoao, "João Lima"}, {2, kCpfMaria, "Maria Souza"}}));

        // Row 1 holds the later CPF; selecting it loads its fields before the change.
        clickRow(w->list(), 1);
        QCOMPARE(fieldText(*w, "No_PF"), QString("Maria Souza"));
        click(w->changeButton());
        QCOMPARE(w->modeText(), QString("ALTERAR"));
        type(*w, "No_PF", "Maria Souza Lima");
        click(w->okButton());
        QVERIFY(f.prompter.askedCodes().isEmpty());
        QCOMPARE(f.stored("SELECT No_PF FROM DIRIGENTES_SOCIOS_TITULAR WHERE Nu_CPF = ?", {kCpfMaria}),
                 (QList<QVariantList>{{"Maria Souza Lima"}}));
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR"), 2);

        // The answer is scripted before the click because the prompter answers the delete
        // confirmation while the click is being handled.
        f.prompter.setAnswer("001160", Answer::Yes);
        clickRow(w->list(), 0);
        click(w->deleteButton());
        QCOMPARE(f.prompter.askedCodes(), QStringList{"001160"});
        // Deleting the row numbered 1 renumbers the remaining row from 2 to 1, and the total drops
        // to that row's 1000,5.
        QCOMPARE(f.stored("SELECT N, No_PF FROM DIRIGENTES_SOCIOS_TITULAR"),
                 (QList<QVariantList>{{1, "Maria Souza Lima"}}));
        QCOMPARE(w->totalLabel()->text(), QString("Total Rendimentos :  1.000,50"));
        QCOMPARE(cell(*w, 0, 0), QString("1"));

        // With the Yes answer still scripted, this removes the last row, and the buttons and focus
        // return to the empty-list state checked at the start.
        click(w->deleteButton());
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR"), 0);
        QCOMPARE(w->list()->rowCount(), 0);
        QVERIFY(w->includeButton()->isEnabled());
        QVERIFY(!w->changeButton()->isEnabled());
        QVERIFY(!w->deleteButton()->isEnabled());
        QCOMPARE(focused(), w->includeButton());
    }

    // An amount typed or pasted into a money field is stored as the field shows it, or refused
    // whole with its message, the field put back and keeping the focus: never another number.
    void anAmountIsStoredAsShownOrRefused_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("stored");
        // An invalid QVariant marks a refused amount, for which nothing may be stored.
        const QVariant none;
        QTest::newRow("typed as the list shows it") << "typed"
                                                    << "15.000,50"
                                                    << "15.000,50" << QVariant(15000.5);
        QTest::newRow("typed: the keypad's point") << "typed"
                                                   << "15.5"
                                                   << "15.5" << QVariant(15.5);
        QTest::newRow("typed: a group, no decimals") << "typed"
                                                     << "15.000"
                                                     << "15.000" << QVariant(15000.0);
        // Typing drops a third decimal, so 1,239 shows and stores as 1,23, while pasting the same
        // text below is refused whole.
        QTest::newRow("typed: no third decimal") << "typed"
                                                 << "1,239"
                                                 << "1,23" << QVariant(1.23);
        // Typing 1.23,4 drops the comma that follows a decimal point, leaving 1.234, which stores
        // as 1234 in the same way as the grouped 15.000.
        QTest::newRow("typed: no comma after a decimal point") << "typed"
                                                               << "1.23,4"
                                                               << "1.234" << QVariant(1234.0);
        QTest::newRow("pasted as the list shows it") << "pasted"
                                                     << "15.000,50"
                                                     << "15.000,50" << QVariant(15000.5);
        QTest::newRow("pasted: the keypad's point") << "pasted"
                                                    << "15.5"
                                                    << "15.5" << QVariant(15.5);
        // Pasted text is not trimmed the way typing is; text the field cannot take whole brings
        // the refusal checked below.
        QTest::newRow("pasted: a third decimal") << "pasted"
                                                 << "1,239"
                                                 << "1,239" << none;
        QTest::newRow("pasted: two decimal separators") << "pasted"
                                                        << "1.23,4"
                                                        << "1.23,4" << none;
        QTest::newRow("pasted: more whole digits than the field") << "pasted"
                                                                  << "1.234.567.890.123"
                                                                  << "1.234.567.890.123" << none;
    }
    // A valid partner is filled first so that the amount is the only field that can be refused;
    // the amount is entered either by keys or by a Ctrl+V paste over the selected text.
    void anAmountIsStoredAsShownOrRefused() {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        ListWindowFixture f;
        ListSheetWindow* w = f.open("06");
        QVERIFY(w);
        click(w->includeButton());
        type(*w, "Nu_CPF", kCpfMaria);
        type(*w, "No_PF", "Maria Souza");
        type(*w, "Va_Percentual_Total", "60");
        if (how == "typed") {
            type(*w, "Va_Lucro", text);
        } else {
            auto* field = qobject_cast<QLineEdit*>(w->fieldWidget("Va_Lucro"));
            click(field);
            field->selectAll();
            // The system clipboard is shared, so the text is set right before the paste that reads
            // it.
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        // QTEST compares the field with the shown column of the current data row.
        QTEST(fieldText(*w, "Va_Lucro"), "shown");
        click(w->okButton());
        // Pending events run here so that any work queued by the Ok click is done before the
        // checks.
        QCoreApplication::processEvents();
        if (stored.isValid()) {
            QVERIFY(f.prompter.askedCodes().isEmpty());
            QCOMPARE(f.stored("SELECT Va_Lucro FROM DIRIGENTES_SOCIOS_TITULAR"),
                     (QList<QVariantList>{{stored}}));
        } else {
            // A refused amount asks code 170100 once, puts the field back to 0,00 and stays in
            // include mode, with nothing written.
            QCOMPARE(f.prompter.askedCodes(), QStringList{"170100"});
            QCOMPARE(focused(), w->fieldWidget("Va_Lucro"));
            QCOMPARE(fieldText(*w, "Va_Lucro"), QString("0,00"));
            QCOMPARE(w->modeText(), QString("INCLUIR"));
            QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR"), 0);
        }
    }

    // Answering No to the delete confirmation leaves both the table and the list unchanged.
    void aDeletionAnsweredNoKeepsTheRow() {
        ListWindowFixture f;
        ListSheetWindow* w = f.open("06");
        QVERIFY(w);
        addPartner(*w, kCpfMaria, "Maria Souza", "0");
        f.prompter.setAnswer("001160", Answer::No);
        click(w->deleteButton());
        QCOMPARE(f.prompter.askedCodes(), QStringList{"001160"});
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR"), 1);
        QCOMPARE(w->list()->rowCount(), 1);
    }

    // A row the store cannot delete (a database that can no longer be written) stays listed.
    void aDeletionTheStoreRefusesKeepsTheRow() {
        ListWindowFixture f;
        ListSheetWindow* w = f.open("06");
        QVERIFY(w);
        addPartner(*w, kCpfMaria, "Maria Souza", "0");
        // Reopening the same file read-only makes the delete fail in the store while the window
        // still lists the row.
        f.session.database().close();
        f.session.database().open(f.data.folder().databasePath(), Database::Access::ReadOnly);
        // Clearing drops the codes recorded while the row was added, so only this deletion's
        // questions are compared.
        f.prompter.clear();
        f.prompter.setAnswer("001160", Answer::Yes);
        click(w->deleteButton());
        // After the confirmation, the failed delete asks a second code, and column 2 still shows
        // the row's name.
        QCOMPARE(f.prompter.askedCodes(), QStringList({"001160", "991070"}));
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR"), 1);
        QCOMPARE(w->list()->rowCount(), 1);
        QCOMPARE(cell(*w, 0, 2), QString("Maria Souza"));
    }

    void aRefusedCpfShowsItsMessageAndKeepsTheFocus_data() {
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("byOk"); // "&Ok" pressed with its shortcut, else the field left with Tab
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("textAfter");
        // Leaving the field with Tab empties it back to the mask blanks, while Ok keeps the text
        // for the user to correct.
        QTest::newRow("duplicate, leaving the field") << kCpfJoao << false << "001530"
                                                      << "___.___.___-__";
        QTest::newRow("duplicate, on Ok") << kCpfJoao << true << "001530"
                                          << "111.444.777-35";
        // This CPF differs from kCpfJoao only in its last check digit.
        QTest::newRow("check digits, leaving the field") << "11144477736" << false << "000490"
                                                         << "___.___.___-__";
        QTest::newRow("check digits, on Ok") << "11144477736" << true << "000490"
                                             << "111.444.777-36";
    }
    void aRefusedCpfShowsItsMessageAndKeepsTheFocus() {
        QFETCH(QString, cpf);
        QFETCH(bool, byOk);
        QFETCH(QString, code);
        QFETCH(QString, textAfter);
        ListWindowFixture f;
        ListSheetWindow* w = f.open("06");
        QVERIFY(w);
        // A partner with kCpfJoao is added first so that typing the same CPF again is a duplicate.
        addPartner(*w, kCpfJoao, "João Lima", "0");
        f.prompter.clear();

        click(w->includeButton());
        // The name is filled before the CPF so that the CPF is the only field Ok could refuse.
        type(*w, "No_PF", "Maria Souza");
        type(*w, "Nu_CPF", cpf);
        // Alt+O is sent to the CPF field as the shortcut of the &Ok button, the way a user presses
        // it without leaving the field.
        if (byOk)
            QTest::keyClick(w->fieldWidget("Nu_CPF"), Qt::Key_O, Qt::AltModifier);
        else
            QTest::keyClick(w->fieldWidget("Nu_CPF"), Qt::Key_Tab);
        // QTRY_COMPARE keeps processing events while it polls, because the message may be asked
        // after the key event has returned.
        QTRY_COMPARE(f.prompter.askedCodes(), QStringList{code});
        QCOMPARE(f.prompter.asked().constFirst().style.icon, Icon::Critical);
        QCOMPARE(focused(), w->fieldWidget("Nu_CPF"));
        QCOMPARE(fieldText(*w, "Nu_CPF"), textAfter);
        QCOMPARE(w->modeText(), QString("INCLUIR"));
        // The refused row is not written, so only the first partner remains.
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR"), 1);
    }

    // The field check of the number refuses the request on leaving the field; a number of the
    // declaration's own CNPJ is written.
    void aTarvoNumberMustBeBoundToTheDeclarationsCnpj_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("code");
        QTest::newRow("another CNPJ") << test::tarvoNumber(kOtherCnpj, "05", "04") << "001430";
        // An empty code means no message is expected and the row is written.
        QTest::newRow("its own CNPJ") << test::tarvoNumber(kCnpj, "05", "04") << "";
    }
    void aTarvoNumberMustBeBoundToTheDeclarationsCnpj() {
        QFETCH(QString, number);
        QFETCH(QString, code);
        // The declaration is created with kCnpj so that the number check has a CNPJ to compare
        // against.
        ListWindowFixture f({{"Nu_CNPJ", kCnpj}});
        ListSheetWindow* w = f.open("08");
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString("frmCompensacoes"));
        click(w->includeButton());
        QCOMPARE(focused(), w->fieldWidget("In_Mes"));
        auto* type3 = qobject_cast<QComboBox*>(w->fieldWidget("In_Tipo_Processo"));
        // A new row starts with In_Tipo_Processo at 3 and with Nu_Vara disabled.
        QCOMPARE(type3->currentData().toString(), QString("3"));
        QVERIFY(!w->fieldWidget("Nu_Vara")->isEnabled());
        choose(*w, "In_Mes", "05");
        type(*w, "Va_Compensado_Debito", "250");
        type(*w, "Nu_Processo", number);
        // Tab leaves the number field, which runs its check before Ok is ever pressed.
        QTest::keyClick(w->fieldWidget("Nu_Processo"), Qt::Key_Tab);
        if (!code.isEmpty()) {
            QTRY_COMPARE(f.prompter.askedCodes(), QStringList{code});
            // A refused number is cleared and keeps the focus, and no row is written.
            QCOMPARE(fieldText(*w, "Nu_Processo"), QString());
            QCOMPARE(focused(), w->fieldWidget("Nu_Processo"));
            QCOMPARE(f.count("COMPENSACOES"), 0);
            return;
        }
        click(w->okButton());
        QVERIFY(f.prompter.askedCodes().isEmpty());
        QCOMPARE(f.stored("SELECT N, In_Mes, In_Tipo_Processo, Nu_Processo FROM COMPENSACOES"),
                 (QList<QVariantList>{{1, "05", "3", number}}));
        // The list shows the month by name, Maio for 05, and the total label shows the 250 typed.
        QCOMPARE(cell(*w, 0, 1), QString("Maio"));
        QCOMPARE(w->totalLabel()->text(), QString("Total Compensado :  250,00"));
        // Browsing shows the number in its display form.
        QCOMPARE(fieldText(*w, "Nu_Processo").size(), 30);
    }

    // Opens sheet 05 for a declaration with In_AtivosExterior set, includes a row and picks its
    // asset type in the tree panel, once by mouse and once by Enter.
    void anAssetTypeIsChosenInTheTree() {
        ListWindowFixture f({{"In_AtivosExterior", "1"}});
        auto* w = qobject_cast<frmBE_RelBensExterior*>(f.open("05"));
        QVERIFY(w);
        // The type button is disabled outside row editing, and while there are no rows the
        // footer's total caption is blank.
        QVERIFY(!w->typeButton()->isEnabled());
        QCOMPARE(w->footer()->item(0, 3)->text(), QString());
        click(w->includeButton());
        click(w->typeButton());
        QTreeWidget* tree = w->typePanel()->tree();
        QVERIFY(w->typePanel()->isVisible());
        QVERIFY(tree->topLevelItemCount() > 0);

        QTreeWidgetItem* someClass = tree->topLevelItem(0);
        const auto clickItem = [tree](QTreeWidgetItem* item) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            QTest::qWait(QApplication::doubleClickInterval() + 20); // two clicks, not a double click
        };
        // Clicking a top-level class chooses no type, so the code field keeps its mask blanks.
        clickItem(someClass);
        QCOMPARE(fieldText(*w, "Co_Tipo_Bem"), QString("____"));

        // Finds the child of the first class whose text starts with a type code, or returns null.
        const auto typeItem = [someClass](const QString& code) {
            for (int i = 0; i < someClass->childCount(); ++i) {
                if (someClass->child(i)->text(0).startsWith(code))
                    return someClass->child(i);
            }
            return static_cast<QTreeWidgetItem*>(nullptr);
        };
        QVERIFY(typeItem("0101") && typeItem("0102"));
        // Expanding makes the children visible so that their rectangles can be clicked.
        tree->expandItem(someClass);
        // A click chooses a type and leaves the tree open; Enter chooses and closes it.
        clickItem(typeItem("0101"));
        QCOMPARE(fieldText(*w, "Co_Tipo_Bem"), QString("0101"));
        QVERIFY(w->typePanel()->isVisible());
        // setCurrentItem moves the selection without a click, and Return then confirms it.
        tree->setCurrentItem(typeItem("0102"));
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(!w->typePanel()->isVisible());
        QCOMPARE(fieldText(*w, "Co_Tipo_Bem"), QString("0102"));
        // Choosing a type also fills its name field.
        QCOMPARE(fieldText(*w, "No_Tipo_Bem"), QString("Casa"));
        QCOMPARE(focused(), w->fieldWidget("Co_Tipo_Bem"));

        auto* countries = qobject_cast<QComboBox*>(w->fieldWidget("Co_Pais"));
        QVERIFY(countries->findData("105") < 0); // Brazil is not offered
        // The first country offered is taken, and the stored check below reads its text from the
        // same index, so the test does not depend on the list's contents.
        choose(*w, "Co_Pais", countries->itemData(0).toString());
        type(*w, "No_Descricao", "Casa de praia");
        type(*w, "Va_AnoCalendario", "1234,5");
        click(w->okButton());
        QVERIFY(f.prompter.askedCodes().isEmpty());
        QCOMPARE(
            f.stored(
                "SELECT Nu_Ordem, Co_Tipo_Bem, No_Tipo_Bem, No_Descricao, No_PAIS FROM PJ_BENS_EXTERIOR"),
            (QList<QVariantList>{{1, "0102", "Casa", "Casa de praia", countries->itemText(0)}}));
        // This sheet shows its total in a footer row, with the total label hidden; the typed
        // 1234,5 shows as 1.234,50.
        QCOMPARE(w->footer()->item(0, 3)->text(), QString("  TOTAL"));
        QCOMPARE(w->footer()->item(0, 5)->text(), QString("1.234,50"));
        QVERIFY(!w->totalLabel()->isVisible());
    }

    // The country list finds what is typed without regard to accents and case, blanks included,
    // with the list closed or open.
    void aCountryIsFoundAsTyped() {
        ListWindowFixture f({{"In_AtivosExterior", "1"}});
        ListSheetWindow* w = f.open("05");
        QVERIFY(w);
        click(w->includeButton());
        auto* countries = qobject_cast<QComboBox*>(w->fieldWidget("Co_Pais"));
        QVERIFY(countries && countries->isEnabled());
        countries->setFocus(Qt::TabFocusReason);
        // keyClicks sends one key per letter; the search matches the accented, mixed-case name,
        // including the blank in it.
        QTest::keyClicks(countries, "AFRICA DO");
        QCOMPARE(countries->currentText(), QString("África do Sul"));
        // The editor holds the country's code, not its name.
        QCOMPARE(w->editor().fieldText("Co_Pais"), QString("756"));

        // Waiting past the keyboard input interval ends the first search, so the letters below
        // start a new one instead of extending AFRICA DO.
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        // With the popup open the keys go to its view, which searches the same way.
        countries->showPopup();
        QTest::keyClicks(countries->view(), "alema");
        QTest::keyClick(countries->view(), Qt::Key_Return);
        QCOMPARE(countries->currentText(), QString("Alemanha"));
    }

    // A field with an input mask shows its blanks, takes the typing from its first blank on and
    // shows a value through the mask, while the sheet receives the digits alone.
    void aMaskedFieldShowsAndTakesItsDigitsThroughTheMask_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("received");
        QTest::newRow("CPF") << "06"
                             << "Nu_CPF"
                             << "___.___.___-__"
                             << "98765432100"
                             << "987.654.321-00"
                             << "98765432100";
        QTest::newRow("asset type") << "05"
                                    << "Co_Tipo_Bem"
                                    << "____"
                                    << "0102"
                                    << "0102"
                                    << "0102";
        QTest::newRow("name, without a mask") << "06"
                                              << "No_PF"
                                              << ""
                                              << "Ana Souza"
                                              << "Ana Souza"
                                              << "Ana Souza";
    }
    void aMaskedFieldShowsAndTakesItsDigitsThroughTheMask() {
        QFETCH(QString, sheet);
        QFETCH(QString, column);
        QFETCH(QString, blank);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, received);
        ListWindowFixture f({{"In_AtivosExterior", "1"}});
        ListSheetWindow* w = f.open(sheet);
        QVERIFY(w);
        click(w->includeButton());
        auto* line = qobject_cast<QLineEdit*>(w->fieldWidget(column));
        QVERIFY(line);
        QCOMPARE(line->displayText(), blank);
        click(line); // in the middle of the blanks
        // Wherever the click lands among the blanks, the cursor goes to the first one.
        QCOMPARE(line->cursorPosition(), 0);
        // Every typed value here is ASCII, so plain key clicks are enough.
        for (QChar character : typed)
            QTest::keyClick(line, char(character.unicode()));
        QTest::keyClick(line, Qt::Key_Tab);
        QCOMPARE(line->displayText(), shown);
        // pendingRow holds what the sheet receives: the digits without the mask's points and dash.
        QCOMPARE(w->editor().pendingRow().value(column), received);
        QVERIFY(f.prompter.askedCodes().isEmpty());
    }

    // The widest text column takes the width that the other columns leave in the list; a
    // narrow window keeps every other column as wide as its contents.
    void theWidestTextColumnTakesTheSpareWidth_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("caption");
        QTest::newRow("05") << "05"
                            << "Discriminação";
        QTest::newRow("06") << "06"
                            << "Nome";
        QTest::newRow("08") << "08"
                            << "Município";
        QTest::newRow("09") << "09"
                            << "Município";
    }
    // Opens each sheet, measures the list columns once they fill the viewport, then widens and
    // narrows the window and compares the widths column by column.
    void theWidestTextColumnTakesTheSpareWidth() {
        QFETCH(QString, sheet);
        QFETCH(QString, caption);
        ListWindowFixture f({{"In_AtivosExterior", "1"}});
        ListSheetWindow* w = f.open(sheet);
        QVERIFY(w);
        if (sheet == "06")
            addPartner(*w, kCpfMaria, "Maria Souza", "1000");
        QTableWidget* list = w->list();
        int stretched = -1;
        for (int c = 0; c < list->columnCount(); ++c) {
            // The stretched column is found by its header caption, so no index is hard-coded; if a
            // caption repeats, the last match wins.
            if (list->horizontalHeaderItem(c)->text() == caption)
                stretched = c;
        }
        QVERIFY(stretched >= 0);
        const auto widths = [list] {
            QList<int> result;
            for (int c = 0; c < list->columnCount(); ++c)
                result.append(list->columnWidth(c));
            return result;
        };
        const auto total = [list] { return list->horizontalHeader()->length(); };
        // Layout settles only after the window is shown, so the test polls until the header's
        // total length equals the viewport width.
        QTRY_COMPARE(total(), list->viewport()->width());
        const QList<int> before = widths();
        const int viewportBefore = list->viewport()->width();

        w->resize(w->width() + 200, w->height());
        QTRY_VERIFY(list->viewport()->width() > viewportBefore);
        QCOMPARE(total(), list->viewport()->width());
        const QList<int> wider = widths();
        // For example, if the viewport grows by 180 pixels, the stretched column grows by exactly
        // 180 and every other column keeps its width.
        for (int c = 0; c < list->columnCount(); ++c)
            QCOMPARE(wider.at(c),
                     before.at(c) + (c == stretched ? list->viewport()->width() - viewportBefore : 0));

        // minimumSizeHint gives the narrowest width the window allows, below the starting width,
        // so the stretched column must give up width while the others keep theirs.
        w->resize(w->minimumSizeHint().width(), w->height());
        QTRY_VERIFY(list->viewport()->width() < viewportBefore);
        const QList<int> narrow = widths();
        for (int c = 0; c < list->columnCount(); ++c) {
            if (c != stretched)
                QCOMPARE(narrow.at(c), before.at(c));
        }
        QVERIFY(narrow.at(stretched) < before.at(stretched));
    }

    void cancelDiscardsThePendingRow_data() {
        QTest::addColumn<bool>("changing");
        QTest::newRow("adding") << false;
        QTest::newRow("changing") << true;
    }
    void cancelDiscardsThePendingRow() {
        QFETCH(bool, changing);
        ListWindowFixture f;
        ListSheetWindow* w = f.open("06");
        QVERIFY(w);
        // One partner exists, and after Ok the fields show it, so in change mode it is the row
        // being changed.
        addPartner(*w, kCpfJoao, "João Lima", "10");
        click(changing ? w->changeButton() : w->includeButton());
        // A CPF that its check would refuse: leaving it towards "&Cancelar" checks nothing.
        type(*w, "No_PF", "Outro Nome");
        // Changing uses a CPF with a wrong check digit and adding uses a duplicate; either would
        // bring a message if it were checked.
        type(*w, "Nu_CPF", changing ? QString("11144477736") : kCpfJoao);
        click(w->cancelButton());
        // Pending events run so that any check queued when the focus left the CPF field would
        // already have asked.
        QApplication::processEvents();
        QVERIFY(f.prompter.askedCodes().isEmpty());
        QCOMPARE(w->modeText(), QString("GRID"));
        QCOMPARE(focused(), w->list());
        QCOMPARE(f.stored("SELECT Nu_CPF, No_PF FROM DIRIGENTES_SOCIOS_TITULAR"),
                 (QList<QVariantList>{{kCpfJoao, "João Lima"}}));
        // The fields show the stored row again, not the discarded text.
        QCOMPARE(fieldText(*w, "No_PF"), QString("João Lima"));
        QCOMPARE(w->list()->rowCount(), 1);
    }

    // A row left half-written when the user closes the declaration or moves to another sheet
    // goes through "&Ok": a valid row is kept, a refused one shows why before it goes.
    void aPendingRowIsWrittenWhenTheSheetIsLeft_data() {
        QTest::addColumn<bool>("toAnotherSheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("Fechar") << false << "Maria Souza" << 1 << QStringList{};
        QTest::newRow("another sheet") << true << "Maria Souza" << 1 << QStringList{};
        QTest::newRow("Fechar, no name") << false << "" << 0 << QStringList{"000445"};
        QTest::newRow("another sheet, no name") << true << "" << 0 << QStringList{"000445"};
    }
    void aPendingRowIsWrittenWhenTheSheetIsLeft() {
        QFETCH(bool, toAnotherSheet);
        QFETCH(QString, name);
        QFETCH(int, stored);
        QFETCH(QStringList, codes);
        // The whole main window is used, because closing the declaration and moving to another
        // sheet are main-window actions.
        test::MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central"));
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        // The folder opened here must show sheet 06, as the checks below confirm.
        f.panel().OpenFolder(2);
        auto* w = qobject_cast<ListSheetWindow*>(f.sheetWindow());
        QVERIFY(w);
        QCOMPARE(w->sheetCode(), QString("06"));
        click(w->includeButton());
        type(*w, "Nu_CPF", kCpfMaria);
        if (!name.isEmpty())
            type(*w, "No_PF", name);
        QVERIFY(w->isEditingRow());
        // Codes asked while typing are dropped, so only the ones asked on leaving the sheet are
        // compared.
        f.prompter.clear();

        if (toAnotherSheet)
            f.panel().chooseNode(1);
        else
            f.trigger(MainCommand::Fechar);
        QCOMPARE(f.prompter.askedCodes(), codes);
        QCOMPARE(f.session.database().scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR").toInt(),
                 stored);
        // Moving to another sheet must leave the panel usable; after Fechar its state is not
        // checked.
        QVERIFY(f.panel().isEnabled() || !toAnotherSheet);
        // Leaving succeeded, so the sheet now shown is the one chosen in the panel, 07.
        if (toAnotherSheet)
            QCOMPARE(f.shownSheet(), QString("07"));
    }
};

// The moc file included after this line supplies the meta-object code for the Q_OBJECT class
// defined in this source file.
VORA_TEST_MAIN(TestListSheetWindows)
#include "tst_ListSheetWindows.moc"
