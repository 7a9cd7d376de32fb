/*
 * Tests for the pending-issue list (frmVerifica) and its identification boxes. They also test how
 * a chosen issue leads the main window to a sheet, cell, row or field, and how the
 * VerificarPendencias command behaves with an open declaration, a refused edit or store faults.
 * The last tests cover the verification progress window. Helpers write ERRO_PENDENCIA rows
 * directly, count them and double-click table rows. Tests build a declaration with
 * OpenedDeclaration or MainWindowFixture, seed rows, then either construct frmVerifica themselves
 * or trigger the command. In the second case, the fixture's dialogs.other hook stands in for the
 * modal run and acts inside the list.
 */
#include "MainWindowFixture.h"
#include "OpenedDeclaration.h"
#include "StoreFaults.h"
#include "TableTexts.h"
#include "TestMain.h"
#include "sheets/CellGridModel.h"
#include "sheets/EntrySheetWindow.h"
#include "sheets/GridSheetWindow.h"
#include "sheets/LineDefinition.h"
#include "sheets/ListSheetWindow.h"
#include "sheets/SheetGridView.h"
#include "sheets/frm04ApuracaoSimples.h"
#include "verify/VerificationProgressWindow.h"
#include "verify/frmVerifica.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace vora;
using vora::test::MainWindowFixture;
using vora::test::rowTexts;

namespace {

// One ERRO_PENDENCIA row as the verification or the import writes it.
struct IssueRow {
    // Stored as Nu_Mensagem. Kind goes to In_Mensagem, and the tests below read kinds 2 and 4 as
    // ERRO and AVISO.
    QString code;
    QString kind;
    QString text;
    QString sheet;
    QString description;
    QString folder;
    int line = 0;
    // Left empty, the row gets a NULL Co_Coluna. In grid-sheet rows the tests store the month
    // number here.
    std::optional<int> column = std::nullopt;
    QString label = {};
    QString field = {};
};

// Binds the ten values in column order, turning an empty column into a null QVariant. label fills
// CO_SEQUENCIA and field fills Co_Chave.
void insertIssue(const Database& database, const IssueRow& row) {
    database.execute("INSERT INTO ERRO_PENDENCIA (Nu_Mensagem, In_Mensagem, No_Mensagem, No_Ficha, "
                     "No_Descricao, No_Pasta, Co_Linha, Co_Coluna, CO_SEQUENCIA, Co_Chave) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {row.code, row.kind, row.text, row.sheet, row.description, row.folder, row.line,
                      row.column ? QVariant(*row.column) : QVariant(), row.label, row.field});
}

// Counts every row whatever its kind, including kind 1 rows that the list leaves out.
int pendingIssuesStored(const Database& database) {
    return database.scalar("SELECT COUNT(*) FROM ERRO_PENDENCIA").toInt();
}

// Scrolls first so visualRect lies inside the viewport. The single click makes the row current
// before the double-click, as a real double-click begins with a press.
void doubleClickRow(QTableWidget& list, int row) {
    list.scrollTo(list.model()->index(row, 0));
    const QPoint centre = list.visualRect(list.model()->index(row, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
}

// A sheet window whose pending edit the store refuses to keep.
class RefusingWindow : public SheetWindow {
public:
    // Presents itself as sheet 02, "Dados Cadastrais", to the sheet area.
    explicit RefusingWindow(Session& session)
        : SheetWindow(session, SheetListEntry{0, "02", 2, {}, {}, "Dados Cadastrais", {}}) {}
    // Always refuses, so any command that must first save the pending edit meets the refusal and
    // the 001165 question.
    bool Atualiza_Campos() override { return false; }
};

const IssueRow kNameMissing{"000160",           "2",       "Nome Empresarial não preenchido.", "02",
                            "Dados Cadastrais", "Cadastro"};

} // namespace

class TestPendingIssueWindows : public QObject {
    Q_OBJECT

private slots:
    // Kinds 2 and 4 read ERRO and AVISO, other listed kinds show as stored, kind 1 is not listed;
    // the rows come by sheet, month and line whatever order they were written in.
    void listShowsTheIssuesInOrderWithTheirCounts() {
        test::OpenedDeclaration f({{"Nu_CNPJ", "11222333000181"}});
        const Database& db = f.session.database();
        insertIssue(db, {"000530", "4", "Valor transportado difere.", "04A", "Receitas", "Simples", 8, 3,
                         "Linha 08 - Março"});
        insertIssue(db, {"000990", "2", "Imposto devido menor que o compensado.", "04A", "Receitas",
                         "Simples", 19, 2, "Linha 19 - Fevereiro"});
        insertIssue(db, kNameMissing);
        // Kind 1 is left out of the list, so six written rows give five listed ones.
        insertIssue(db, {"000001", "1", "Aviso da importação.", "01", "Dados Iniciais", "Cadastro"});
        insertIssue(db, {"001220", "5", "Ficha sem linhas.", "06", "Sócios", "Informações"});
        insertIssue(db, {"000490", "3", "CPF inválido.", "06", "Sócios", "Informações", 2, {}, "Linha 02"});

        // The counts are passed separately from the rows. The boxes below show them as totals.
        frmVerifica window(f.session, readPendingIssues(db), countPendingIssues(db));

        QCOMPARE(window.windowTitle(), QString("Relação de Pendências"));
        QTableWidget& list = *window.list();
        QStringList headers;
        for (int column = 0; column < list.columnCount(); ++column)
            headers.append(list.horizontalHeaderItem(column)->text());
        QCOMPARE(headers, QStringList({"Identificação", "Definição", "Descrição "}));
        QCOMPARE(list.rowCount(), 5);
        QCOMPARE(rowTexts(list, 0),
                 QStringList({"Cadastro\nDados Cadastrais", "ERRO", "Nome Empresarial não preenchido."}));
        // The Definição column shows the stored kind unchanged for kinds 5 and 3. The label and
        // text are joined with a newline.
        QCOMPARE(rowTexts(list, 1),
                 QStringList({"Simples\nReceitas", "ERRO",
                              "Linha 19 - Fevereiro\nImposto devido menor que o compensado."}));
        QCOMPARE(rowTexts(list, 2),
                 QStringList({"Simples\nReceitas", "AVISO", "Linha 08 - Março\nValor transportado difere."}));
        QCOMPARE(rowTexts(list, 3), QStringList({"Informações\nSócios", "5", "Ficha sem linhas."}));
        QCOMPARE(rowTexts(list, 4), QStringList({"Informações\nSócios", "3", "Linha 02\nCPF inválido."}));
        // The two totals come from countPendingIssues over the same table and add up to the five
        // listed rows.
        QCOMPARE(window.errorsBox()->text(), QString("Total de Erros - 3"));
        QCOMPARE(window.warningsBox()->text(), QString("Total de Avisos - 2"));
        QCOMPARE(window.findChild<QLabel*>("lblLegendaErro")->text(),
                 QString("ERRO  -  IMPEDE a gravação da declaração."));
        const QString warning = window.findChild<QLabel*>("lblLegendaAviso")->text();
        QVERIFY(warning.startsWith("AVISO  -  NÃO IMPEDE a gravação da declaração."));
        QVERIFY(warning.endsWith("verificação e pode, inclusive, não se aplicar  à situação da pessoa "
                                 "jurídica declarante."));
        // Read-only, and each row tall enough for its two lines.
        QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
        // Each cell holds two lines joined by "\n", so a row shorter than two line spacings would
        // cut one off.
        QVERIFY(list.rowHeight(0) >= 2 * list.fontMetrics().lineSpacing());
    }

    // Situation and rectifying codes choose the year and type boxes. Unknown codes leave both
    // empty.
    void identificationBoxes_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("rectifying");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("type");
        QTest::newRow("calendar year, original") << "0"
                                                 << "0"
                                                 << "2004"
                                                 << "Original";
        QTest::newRow("special situation, rectifying") << "1"
                                                       << "1"
                                                       << "2005"
                                                       << "Retificadora";
        QTest::newRow("unknown situation and type") << "7"
                                                    << "9"
                                                    << ""
                                                    << "";
    }
    void identificationBoxes() {
        QFETCH(QString, situation);
        QFETCH(QString, rectifying);
        QFETCH(QString, year);
        QFETCH(QString, type);
        test::OpenedDeclaration f({{"Nu_CNPJ", "11222333000181"},
                                   {"In_SituacaoDeclaracao", situation},
                                   {"In_Retificadora", rectifying}});
        insertIssue(f.session.database(), kNameMissing);

        // The counts are literal because only the identification boxes are checked here.
        frmVerifica window(f.session, readPendingIssues(f.session.database()), {1, 0});

        // The stored 14 digits are shown with the CNPJ punctuation.
        QCOMPARE(window.cnpjBox()->text(), QString("11.222.333/0001-81"));
        QCOMPARE(window.yearBox()->text(), year);
        QCOMPARE(window.typeBox()->text(), type);
    }

    // Double-click or Enter on an issue closes the list and shows its sheet with the cursor on
    // the issue's place: a grid's cell, the field of a sheet of fields (scrolled into view on a
    // short window), or a list sheet's row taken for a change with the cursor on its field. An
    // issue of a sheet the declaration lacks is only listed.
    void choosingAnIssueShowsItsPlace_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("month"); // 0: none
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("grid sheet 04A, line 8 of March") << "04A" << 8 << 3 << "" << false << "04A";
        QTest::newRow("grid sheet 04A by Enter") << "04A" << 8 << 3 << "" << true << "04A";
        QTest::newRow("list sheet 06, row 2") << "06" << 2 << 0 << "" << false << "06";
        QTest::newRow("list sheet 06, name of row 2") << "06" << 2 << 0 << "No_PF" << false << "06";
        QTest::newRow("list sheet 08, number of row 1, disabled while browsing")
            << "08" << 1 << 0 << "Nu_Processo" << true << "08";
        QTest::newRow("field sheet 02, post box CEP")
            << "02" << 0 << 0 << "Nu_CEP_Caixa_Postal" << true << "02";
        QTest::newRow("field sheet 03, accountant's e-mail")
            << "03" << 0 << 0 << "No_Email_Responsavel" << false << "03";
        QTest::newRow("sheet 01, CNPJ line") << "01" << 0 << 0 << "Nu_CNPJ" << true << "01";
        // The declaration has no sheet 05, so choosing the issue leaves the list open and the main
        // window on sheet 01.
        QTest::newRow("sheet 05 not declared") << "05" << 1 << 0 << "" << false << "01";
        QTest::newRow("sheet 05 not declared, by Enter") << "05" << 1 << 0 << "" << true << "01";
    }
    void choosingAnIssueShowsItsPlace() {
        QFETCH(QString, sheet);
        QFETCH(int, line);
        QFETCH(int, month);
        QFETCH(QString, field);
        QFETCH(bool, byEnter);
        QFETCH(QString, shownAfter);
        MainWindowFixture f;
        const int key = f.declaration("Padaria Central");
        const Database& db = f.session.database();
        // Three partners ordered 1 to 3, so the row with order 2 is the middle one and cannot be
        // found by being first or last.
        for (int order = 1; order <= 3; ++order)
            db.execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, "
                       "Va_Percentual_Total, Va_Lucro, Va_Rendimentos, Va_IR_Retido_Fonte) "
                       "VALUES (?, ?, ?, ?, 10, 0, 0, 0)",
                       {key, order, QString("1114447773%1").arg(order), QString("Sócio %1").arg(order)});
        // One compensation, so sheet 08 has a row 1 whose Nu_Processo field the issue can point
        // at.
        db.execute("INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes, Va_Compensado_Debito, "
                   "In_Tipo_Processo, Nu_Processo) VALUES (?, 1, '03', 100, '1', '123')",
                   {key});
        f.openDeclaration(key);
        QCOMPARE(f.shownSheet(), QString("01"));
        // The sheets of fields on a short window, which does not hold all their fields.
        const bool sheetOfFields = QStringList{"01", "02", "03"}.contains(sheet);
        // A height of 360 for sheets of fields makes the target field start out of view, so the
        // final visibility check proves it was scrolled to.
        f.window().resize(900, sheetOfFields ? 360 : 700);
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        // The issue's month goes into Co_Coluna only when nonzero. Otherwise the column stays
        // NULL.
        insertIssue(db, {"000530", "4", "Valor difere.", sheet, "Ficha", "Pasta", line,
                         month ? std::optional<int>(month) : std::nullopt, "Linha", field});

        frmVerifica list(f.session, readPendingIssues(db), countPendingIssues(db), &f.window());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Counts clicks on the print button, to show that Enter chose the row rather than pressing
        // a default button.
        QSignalSpy printed(list.printButton(), &QPushButton::clicked);
        if (byEnter)
            QTest::keyClick(list.list(), Qt::Key_Return);
        else
            doubleClickRow(*list.list(), 0);
        // For sheet 05, shownAfter is 01, so declared is false and the list must stay open with no
        // chosen issue.
        const bool declared = shownAfter == sheet;
        QCOMPARE(list.isVisible(), !declared);
        QCOMPARE(list.chosenIssue().has_value(), declared);
        QCOMPARE(printed.count(), 0);
        // The list only records the choice. The test hands it to the main window as the command's
        // caller would.
        if (declared)
            f.window().showIssue(*list.chosenIssue());

        QCOMPARE(f.shownSheet(), shownAfter);
        // On a grid, the current cell's row must carry the issue's line and its column the issue's
        // month. The sheet's own current month must agree.
        if (auto* grid = qobject_cast<GridSheetWindow*>(f.sheetWindow())) {
            const QModelIndex cursor = grid->grid()->currentIndex();
            QCOMPARE(grid->model()->lineAt(cursor.row())->item, line);
            QCOMPARE(grid->driver().grid().periods().monthOfColumn(cursor.column()), month);
            QCOMPARE(qobject_cast<frm04ApuracaoSimples*>(grid)->currentMonth(), month);
        }
        // On a list sheet, the current list row follows the editor. A named field puts the row
        // into ALTERAR mode; otherwise the sheet stays in GRID mode.
        if (auto* rows = qobject_cast<ListSheetWindow*>(f.sheetWindow())) {
            QCOMPARE(rows->editor().rows().at(rows->editor().currentIndex()).order, line);
            QCOMPARE(rows->list()->currentRow(), rows->editor().currentIndex());
            QCOMPARE(rows->modeText(), QString(field.isEmpty() ? "GRID" : "ALTERAR"));
        }
        // Without a field the issue names no widget, so there is no focus to check.
        if (field.isEmpty())
            return;
        // The list closed, the main window is the active one again.
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The final branch is reached for the sheet 01 row, whose CNPJ focus is expected on the
        // widget named lblTexto6.
        if (auto* fields = qobject_cast<EntrySheetWindow*>(f.sheetWindow()))
            QCOMPARE(focus, fields->fieldWidget(field));
        else if (auto* rows = qobject_cast<ListSheetWindow*>(f.sheetWindow()))
            QCOMPARE(focus, rows->fieldWidget(field));
        else
            QCOMPARE(focus->objectName(), QString("lblTexto6")); // the CNPJ line of sheet 01
        // Scrolled into view: the whole field shows.
        QCOMPARE(focus->visibleRegion().boundingRect(), focus->rect());
    }

    // The verification names the field of each issue of a sheet of fields or of a list row:
    // the representative's and the accountant's CPF are told apart, and choosing an issue in
    // the list with a real double-click puts the cursor there.
    void verificationLeadsToTheFieldOfTheIssue_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("field");
        QTest::newRow("accountant's CPF") << "03"
                                          << "000490"
                                          << "Nu_CPF_Responsavel";
        QTest::newRow("company's post box UF") << "02"
                                               << "000270"
                                               << "Co_UF_Caixa_Postal";
        QTest::newRow("name of a partner") << "06"
                                           << "000445"
                                           << "No_PF";
    }
    void verificationLeadsToTheFieldOfTheIssue() {
        QFETCH(QString, sheet);
        QFETCH(QString, code);
        QFETCH(QString, field);
        MainWindowFixture f;
        // An unknown UF for the post box, so the verification reports 000270 on that field.
        const int key = f.declaration("Padaria Central", {{"Co_UF_Caixa_Postal", "XX"}});
        const Database& db = f.session.database();
        // Both CPFs are filled in, so the expectation that 000490 on sheet 03 names only
        // Nu_CPF_Responsavel shows the two are told apart.
        db.execute("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                   "Nu_CPF_Representante, No_Responsavel, Nu_CPF_Responsavel) "
                   "VALUES (?, 'ANA LIMA', '98765432100', 'JOSE DA SILVA', '12345678900')",
                   {key});
        // A partner with an empty name, so the verification has a No_PF issue on row 1 of sheet
        // 06.
        db.execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, Nu_CPF, No_PF, "
                   "Va_Percentual_Total, Va_Lucro, Va_Rendimentos, Va_IR_Retido_Fonte) "
                   "VALUES (?, 1, '98765432100', '', 100, 0, 0, 0)",
                   {key});
        f.openDeclaration(key);
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));

        QList<PendingIssue> listed;
        // Runs in place of the modal run of each dialog the command opens; anything that is not
        // the list is rejected. The list is shown so the double-click reaches a visible widget.
        // The returned result is whatever the double-click left on the dialog.
        f.dialogs.other = [&](QDialog& dialog) {
            auto* list = qobject_cast<frmVerifica*>(&dialog);
            if (!list)
                return int(QDialog::Rejected);
            list->show();
            // Read here because by the time the list opens, the command has rewritten
            // ERRO_PENDENCIA.
            listed = readPendingIssues(f.session.database());
            for (int row = 0; row < listed.size(); ++row) {
                if (listed.at(row).sheet == sheet && listed.at(row).code == code) {
                    doubleClickRow(*list->list(), row);
                    break;
                }
            }
            return dialog.result();
        };
        f.trigger(MainCommand::VerificarPendencias);
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));

        QStringList fieldsOfTheCode;
        // Every issue with this sheet and code must name the same single field. A second field
        // would show the two CPFs were confused.
        for (const PendingIssue& issue : std::as_const(listed)) {
            if (issue.sheet == sheet && issue.code == code)
                fieldsOfTheCode.append(issue.field);
        }
        QCOMPARE(fieldsOfTheCode, QStringList{field});
        QCOMPARE(f.shownSheet(), sheet);
        QWidget* expected = nullptr;
        if (auto* fields = qobject_cast<EntrySheetWindow*>(f.sheetWindow()))
            expected = fields->fieldWidget(field);
        else if (auto* rows = qobject_cast<ListSheetWindow*>(f.sheetWindow()))
            expected = rows->fieldWidget(field);
        QVERIFY(expected);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // The command verifies the declaration and lists what it found; afterwards the sheet it
    // was on is shown again, or the sheet of the issue the user chose.
    void verificationEndsInTheList_data() {
        QTest::addColumn<bool>("chooseFirst");
        QTest::newRow("list closed") << false;
        QTest::newRow("first issue chosen") << true;
    }
    void verificationEndsInTheList() {
        QFETCH(bool, chooseFirst);
        MainWindowFixture f;
        const int key = f.declaration("Padaria Central");
        f.openDeclaration(key);
        // Moves off the opening sheet, so "shown again" is checked against a sheet the command did
        // not start from.
        f.panel().OpenFolder(2);
        const QString before = f.shownSheet();
        // A stale row that the command is expected to replace rather than keep.
        insertIssue(f.session.database(), kNameMissing); // the verification starts afresh
        // Clears the dialogs the fixture ran so far, so only those opened by the command are
        // compared.
        f.dialogs.run.clear();

        QStringList firstRow;
        QString errors;
        int rows = 0;
        f.dialogs.other = [&](QDialog& dialog) {
            auto* list = qobject_cast<frmVerifica*>(&dialog);
            if (!list)
                return int(QDialog::Rejected);
            rows = list->list()->rowCount();
            firstRow = rowTexts(*list->list(), 0);
            errors = list->errorsBox()->text();
            if (chooseFirst)
                QTest::keyClick(list->list(), Qt::Key_Return);
            else
                list->closeButton()->click();
            return dialog.result();
        };
        f.trigger(MainCommand::VerificarPendencias);

        const Database& db = f.session.database();
        // The command opens exactly one dialog, the list.
        QCOMPARE(f.dialogs.run, QStringList({"frmVerifica"}));
        const QList<PendingIssue> stored = readPendingIssues(db);
        QVERIFY(!stored.isEmpty());
        QCOMPARE(rows, int(stored.size()));
        // The list's first row shows the first stored issue, so the list keeps the order
        // readPendingIssues returns.
        QCOMPARE(firstRow.at(1), stored.first().kindCaption());
        QCOMPARE(errors, QString("Total de Erros - %1").arg(countPendingIssues(db).errors));
        QCOMPARE(f.shownSheet(), chooseFirst ? stored.first().sheet : before);
        QVERIFY(f.menusEnabled());
        QVERIFY(f.window().action(MainCommand::VerificarPendencias)->isEnabled());
    }

    void verificationNeedsAnOpenDeclaration() {
        MainWindowFixture f;
        f.declaration("Padaria Central");
        insertIssue(f.session.database(), kNameMissing);
        QAction* verify = f.window().action(MainCommand::VerificarPendencias);
        // Disabled while no declaration is open.
        QVERIFY(!verify->isEnabled());
        verify->setEnabled(true); // as a stray shortcut would reach it
        // Forced through anyway, the command asks nothing, opens nothing and leaves the stale row,
        // so the count stays 1.
        verify->trigger();
        QVERIFY(f.dialogs.run.isEmpty());
        QVERIFY(f.prompter.asked().isEmpty());
        QCOMPARE(pendingIssuesStored(f.session.database()), 1);
    }

    // A pending edit the store refused: kept, the command does not run; given up, it runs.
    void refusedSaveStopsTheVerification_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("verified");
        QTest::newRow("edit kept") << Answer::No << false;
        QTest::newRow("edit given up") << Answer::Yes << true;
    }
    void refusedSaveStopsTheVerification() {
        QFETCH(Answer, answer);
        QFETCH(bool, verified);
        MainWindowFixture f;
        f.openDeclaration(f.declaration("Padaria Central"));
        // Only the refusing window remains, so the command meets its refusal.
        f.window().sheetArea()->closeSheetWindows();
        f.window().sheetArea()->showSheetWindow(new RefusingWindow(f.session));
        // A sentinel row: it disappears only if the verification actually ran and rewrote the
        // table.
        insertIssue(f.session.database(), {"999999", "2", "Linha deixada pelo teste.", "01", "", ""});
        // No keeps the refused edit, Yes gives it up.
        f.prompter.setAnswer("001165", answer);

        f.trigger(MainCommand::VerificarPendencias);

        // Asked before anything else, since the refused edit must be settled first.
        QCOMPARE(f.prompter.askedCodes().first(), QString("001165"));
        QCOMPARE(f.dialogs.run.contains("frmVerifica"), verified);
        const int sentinel = f.session.database()
                                 .scalar("SELECT COUNT(*) FROM ERRO_PENDENCIA WHERE Nu_Mensagem = '999999'")
                                 .toInt();
        QCOMPARE(sentinel, verified ? 0 : 1);
        // With the edit kept, the refusing window is still the one on screen.
        if (!verified)
            QVERIFY(dynamic_cast<RefusingWindow*>(f.sheetWindow()));
    }

    // A read or write cut short at different moments of the verification is told by its cause
    // (never as raw store text) and lists nothing; the table never holds part of a list, and the
    // declaration comes back on screen with the menus working.
    void storeFailureDuringVerificationIsToldByItsCause() {
        // Records whether each run was struck, so the test can require that the step counts give
        // both outcomes.
        QSet<bool> struckRuns;
        for (int steps : {20, 200, 2000, 20000, 50000}) {
            MainWindowFixture f;
            f.openDeclaration(f.declaration("Padaria Central"));
            const QString before = f.shownSheet();
            const Database& db = f.session.database();
            // A run without faults gives the size of a complete new list for the comparison below.
            f.trigger(MainCommand::VerificarPendencias); // without faults: the whole new list
            const int newList = pendingIssuesStored(db);
            // Leaves a single sentinel, so a run that never reached the table can be told from one
            // that rewrote it.
            db.execute("DELETE FROM ERRO_PENDENCIA");
            insertIssue(db, {"999999", "2", "Lista anterior.", "01", "", ""});
            f.dialogs.run.clear();
            f.prompter.clear();

            std::optional<test::StoreInterruption> interruption;
            bool struck = false;
            // Notes whether the interruption struck before dropping it, which ends the fault. Once
            // true, struck stays true. It is called from the prompt echo, from the dialog hook and
            // after the command returns.
            auto lift = [&] {
                if (interruption)
                    struck = struck || interruption->struck();
                interruption.reset();
            };
            // The fault starts once the progress window is up, and the first message lifts it.
            QTimer::singleShot(VerificationProgressWindow::kStartDelayMs / 2,
                               [&] { interruption.emplace(db, steps); });
            f.prompter.setEcho([&](const Prompt&) { lift(); });
            // Every dialog, the list included, lifts the fault and is rejected, so the command can
            // finish.
            f.dialogs.other = [&](QDialog& dialog) {
                lift();
                dialog.reject();
                return dialog.result();
            };

            f.trigger(MainCommand::VerificarPendencias);
            // Lifts the fault even when no prompt or dialog came, so the next loop starts without
            // one.
            lift();

            const QString at = QString("%1 steps").arg(steps);
            const bool listed = f.dialogs.run.contains("frmVerifica");
            const int previous =
                db.scalar("SELECT COUNT(*) FROM ERRO_PENDENCIA WHERE Nu_Mensagem = '999999'").toInt();
            // Never a mix: the previous list alone, the new one whole, or none at all when the
            // recomputation that the checks rest on failed.
            const int stored = pendingIssuesStored(db);
            // With the sentinel still there, the table must hold only it. Otherwise it holds the
            // whole new list or nothing, never part of one.
            QVERIFY2(previous == 1 ? stored == 1 : (stored == newList || stored == 0), qPrintable(at));
            // A listed run must have replaced the previous list.
            if (listed)
                QCOMPARE(previous, 0);
            struckRuns.insert(struck);
            // A struck run is told with prompt 990057 and lists nothing. A run the fault never
            // touched must reach the list.
            if (struck) {
                QVERIFY2(f.prompter.askedCodes().contains("990057"), qPrintable(at));
                QVERIFY2(!listed, qPrintable(at));
            } else {
                QVERIFY2(listed, qPrintable(at));
            }
            // No prompt may carry the store's own message, checked by the absence of "SQL" in any
            // case.
            for (const Prompt& prompt : f.prompter.asked())
                QVERIFY2(!prompt.text.contains("SQL", Qt::CaseInsensitive), qPrintable(prompt.text));
            QCOMPARE(f.shownSheet(), before);
            QVERIFY(f.menusEnabled());
        }
        // The range of steps cuts some runs and lets others finish.
        QCOMPARE(struckRuns, QSet<bool>({false, true}));
    }

    // The window shows what the run reports, cannot be closed while it runs, and closes itself.
    void progressWindowShowsTheRunAndClosesItself() {
        QStringList seen;
        // Set after construction, because the callback refers to the window it is passed to.
        VerificationProgressWindow* shown = nullptr;
        VerificationProgressWindow window(VerificationProgressWindow::kCalculatingCaption,
                                          [&](const CalculationDriver::Progress& progress) {
                                              // The first title should be the caption given to the
                                              // constructor.
                                              seen.append(shown->frame()->title());
                                              progress.value(40);
                                              seen.append(QString::number(shown->bar()->value()));
                                              // Changing the caption mid-run must retitle the
                                              // frame at once.
                                              progress.caption(VerificationProgressWindow::kVerifyingCaption);
                                              seen.append(shown->frame()->title());
                                              seen.append(shown->isVisible() ? "visible" : "hidden");
                                          });
        shown = &window;
        QCOMPARE(window.frame()->objectName(), QString("FraAvisos"));
        QCOMPARE(window.bar()->objectName(), QString("ProEscala"));
        // Escape is pressed at a quarter of kStartDelayMs. The run is still expected to complete,
        // with the window visible inside the callback and hidden afterwards.
        QTimer::singleShot(VerificationProgressWindow::kStartDelayMs / 4,
                           [&] { QTest::keyClick(&window, Qt::Key_Escape); });

        window.run();

        QCOMPARE(seen, QStringList({"Executando cálculos e transportes", "40",
                                    "Verificando pendências da declaração", "visible"}));
        // Hidden once run returns, without any close from the test.
        QVERIFY(!window.isVisible());
    }

    void progressWindowPassesTheRunsFailureOn() {
        VerificationProgressWindow window(
            VerificationProgressWindow::kVerifyingCaption,
            [](const CalculationDriver::Progress&) { throw DatabaseError("SELECT 1", QSqlError()); });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, window.run());
        QVERIFY(!window.isVisible());
    }
};

VORA_TEST_MAIN(TestPendingIssueWindows)
#include "tst_PendingIssueWindows.moc"
