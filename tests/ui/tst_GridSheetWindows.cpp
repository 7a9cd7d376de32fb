/*
 * Drives grid sheet windows through the keyboard, the clipboard, drops and check boxes, and checks
 * what the cells show, what is stored and which messages are asked. SheetFixture builds a
 * declaration from a profile map and shows one grid sheet window by itself, with the window active
 * so that keys reach it. GridProbe turns an item and a month into the model index of a cell and
 * types into whatever has the focus. Values are read from the database only after Atualiza_Campos.
 * The last test opens a sheet through the full main window instead, and checks that leaving stores
 * a value still being edited.
 */
#include "MainWindowFixture.h"
#include "OpenedDeclaration.h"
#include "TestMain.h"
#include "calc/CalculationDriver.h"
#include "calc/SimplesComputation.h"
#include "sheets/CellGridModel.h"
#include "sheets/GridCellEditor.h"
#include "sheets/GridSheetWindow.h"
#include "sheets/SheetGridView.h"
#include "sheets/frm04ApuracaoSimples.h"
#include "sheets/frmGenericoUmaColuna.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QTreeWidget>
#include <QTest>
#include <memory>

using namespace vora;

namespace {

using Indicator = SimplesMonthState::Indicator;

// A microempresa without agreements, with the limits of 2004.
const QVariantMap Microempresa{
    {"In_Enquadramento", "1"}, {"Va_LimiteME", 120000.0}, {"Va_LimiteEPP", 1200000.0}};

// Keys of more replace those of base. For example, Microempresa merged with {"In_IPI","1"} keeps
// its three values and adds the IPI flag.
QVariantMap merged(QVariantMap base, const QVariantMap& more) {
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Types into whatever has the focus, as the keyboard does.
void typeKeys(const QString& keys) {
    // Each character goes to the widget that has the focus at that moment, so a cell editor that
    // opens on the first key receives the keys that follow.
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

// The key is sent to the focus widget, not to the grid, so it reaches an open cell editor.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// What a grid window shows and stores: the grid's cells by item and month (0 for the annual
// column), the keyboard on its cells.
struct GridProbe {
    GridSheetWindow* window;

    // Maps a sheet item to its grid row through the window's driver.
    int row(int item) const { return window->driver().rowOfItem(item); }
    // On a sheet without monthly columns every month maps to the first column, which is why month
    // 0 is used for the annual sheet 07.
    int column(int month) const {
        const PeriodColumns& periods = window->driver().grid().periods();
        return periods.isMonthly() ? periods.columnOfPeriod(month) : PeriodColumns::FirstColumn;
    }
    QModelIndex index(int item, int month) const { return window->model()->index(row(item), column(month)); }
    QString shown(int item, int month) const { return index(item, month).data().toString().trimmed(); }
    // Reads the foreground colour from the month 1 column, so it tells the colour of a line by its
    // first month.
    QColor colour(int item) const { return index(item, 1).data(Qt::ForegroundRole).value<QColor>(); }

    // The grid takes the focus first, so that the keys typed next go to it and not to the last
    // focused widget.
    void goTo(int item, int month) const {
        window->grid()->setFocus();
        window->grid()->placeCursor(row(item), column(month));
    }
    // Types a value into a cell and leaves it with Enter.
    void enter(int item, int month, const QString& keys) const {
        goTo(item, month);
        typeKeys(keys);
        press(Qt::Key_Return);
    }
    int cursorItem() const {
        const LineDefinition* line = window->model()->lineAt(window->grid()->currentIndex().row());
        // Returns -1 when the cursor's row has no line definition.
        return line ? line->item : -1;
    }
    int cursorMonth() const {
        return window->driver().grid().periods().monthOfColumn(window->grid()->currentIndex().column());
    }
};

// A declaration of its own database, opened as the main window opens one, and the window of
// one of its grid sheets shown by itself.
struct SheetFixture : test::OpenedDeclaration {
    // The fixture owns the window, which is why delete-on-close is turned off below: a window that
    // deleted itself on close would be deleted a second time by the unique_ptr.
    std::unique_ptr<GridSheetWindow> window;

    using OpenedDeclaration::OpenedDeclaration;

    // Takes the matching entry from the session's sheet list, the last one if the code occurs more
    // than once. An unknown code or a window that never becomes active stops the whole test
    // program through qFatal, not just the failing row.
    GridProbe show(const QString& code) {
        SheetListEntry entry;
        for (const SheetListEntry& sheet : session.sheetList())
            if (sheet.code == code)
                entry = sheet;
        if (entry.code.isEmpty())
            qFatal("the declaration has no such sheet");
        // Codes starting with 04 get the Simples window with its indicator boxes; every other code
        // gets the generic window.
        if (code.startsWith("04"))
            window = std::make_unique<frm04ApuracaoSimples>(session, entry);
        else
            window = std::make_unique<frmGenericoUmaColuna>(session, entry);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(900, 640);
        window->show();
        window->activateWindow();
        // Waiting for activation keeps the key clicks of the tests from arriving before the window
        // can take them.
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the sheet window did not become active");
        return GridProbe{window.get()};
    }
    // The static_cast is valid only after show was given a code starting with 04.
    frm04ApuracaoSimples& simplesWindow() { return static_cast<frm04ApuracaoSimples&>(*window); }

    // Reads one monthly row of a table for this declaration; table and column are pasted into the
    // SQL text.
    QVariant stored(const QString& table, const QString& column, int month) {
        return session.database().scalar(
            QString("SELECT %1 FROM %2 WHERE In_Declaracao = ? AND In_Mes = ?").arg(column, table),
            {key, month});
    }
    QVariant storedAnnual(const QString& column) {
        return session.database().scalar(
            QString("SELECT %1 FROM DADOS_SIMPLES WHERE In_Declaracao = ?").arg(column), {key});
    }
};

} // namespace

class TestGridSheetWindows : public QObject {
    Q_OBJECT

private slots:
    void revenueTypedIn04AShowsTheSimplesAndIsStored() {
        SheetFixture f(Microempresa);
        GridProbe grid = f.show("04A");
        QCOMPARE(f.window->titleLabel()->text(), QString("Demonstração das Receitas e do Simples a Pagar"));
        QCOMPARE(f.window->model()->headerData(grid.column(1), Qt::Horizontal).toString(),
                 QString("Janeiro"));
        QCOMPARE(f.window->model()->headerData(0, Qt::Horizontal).toString(), QString("Discriminação"));
        // Before anything is typed, the cursor stands on the sheet's first focus line.
        QCOMPARE(grid.cursorItem(), 1); // the sheet's first focus line

        // February is typed before January, so entering January must recompute February as well.
        grid.enter(3, 2, "50000");
        grid.enter(3, 1, "100000");
        QCOMPARE(grid.cursorItem(), 20); // Enter goes on to the next input line
        QCOMPARE(grid.cursorMonth(), 1);
        // January fills the ME band at 5 %; February is recomputed with it: the rest of the
        // ME limit at 5 %, the excess at the EPP percentage.
        QCOMPARE(grid.shown(3, 1), QString("100.000,00"));
        QCOMPARE(grid.shown(5, 1), QString("100.000,00"));
        QCOMPARE(grid.shown(8, 1), QString("5,00 %"));
        QCOMPARE(grid.shown(9, 1), QString("5.000,00"));
        QCOMPARE(grid.shown(22, 1), QString("5.000,00"));
        QCOMPARE(grid.shown(5, 2), QString("150.000,00"));
        QCOMPARE(grid.shown(7, 2), QString("20.000,00"));
        QCOMPARE(grid.shown(13, 2), QString("30.000,00"));
        QCOMPARE(grid.shown(14, 2), QString("5,40 %"));
        // February's total: 20.000,00 × 5 % = 1.000,00, plus 30.000,00 × 5,40 % = 1.620,00, gives
        // 2.620,00.
        QCOMPARE(grid.shown(22, 2), QString("2.620,00"));
        QCOMPARE(grid.colour(19), CellGridModel::TotalText); // "=" total
        QCOMPARE(grid.colour(3), CellGridModel::PlainText);

        // Values are read from the database only after Atualiza_Campos has written the window's
        // cells.
        f.window->Atualiza_Campos();
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Linha_03", 1).toDouble(), 100000.0);
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Linha_09", 1).toDouble(), 5000.0);
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Linha_22", 2).toDouble(), 2620.0);
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Lin08PercCalc", 1).toDouble(), 5.0);
        // No message was raised while the two amounts were typed.
        QVERIFY(f.prompter.asked().isEmpty());
    }

    void minusSignFollowsTheSignRule_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<double>("stored");
        // Each row pairs the line's item with the message code its sign rule asks. With No the
        // minus is dropped and the value is stored positive. In the last row the minus comes after
        // a digit, so nothing is asked.
        QTest::newRow("rule 0 takes no minus") << 1 << "-500" << int(Answer::Yes) << QStringList() << 500.0;
        QTest::newRow("rule 3 asks 001580, Yes")
            << 3 << "-500" << int(Answer::Yes) << QStringList{"001580"} << -500.0;
        QTest::newRow("rule 3 asks 001580, No")
            << 3 << "-500" << int(Answer::No) << QStringList{"001580"} << 500.0;
        QTest::newRow("rule 2 asks 001410, Yes")
            << 9 << "-1000,5" << int(Answer::Yes) << QStringList{"001410"} << -1000.5;
        QTest::newRow("a minus after the first digit is lost")
            << 3 << "5-00" << int(Answer::Yes) << QStringList() << 500.0;
    }
    void minusSignFollowsTheSignRule() {
        QFETCH(int, item);
        QFETCH(QString, keys);
        QFETCH(int, answer);
        SheetFixture f;
        // Both codes get the row's answer, so whichever one the line asks is answered the same
        // way.
        f.prompter.setAnswer("001410", Answer(answer));
        f.prompter.setAnswer("001580", Answer(answer));
        GridProbe grid = f.show("07");
        // Month 0 is the annual column of sheet 07.
        grid.enter(item, 0, keys);
        f.window->Atualiza_Campos();
        QTEST(f.prompter.askedCodes(), "asked");
        // The item is padded to two digits, so item 9 reads column Linha_09.
        QTEST(f.storedAnnual(QString("Linha_%1").arg(item, 2, 10, QChar('0'))).toDouble(), "stored");
    }

    // Keys typed into a cell of sheet 10 and what the cell shows after Enter.
    void keysTypedIntoACell_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits and decimals") << 3 << "1234,56"
                                             << "1.234,56";
        QTest::newRow("a second comma is lost") << 3 << "1234,5,6"
                                                << "1.234,56";
        QTest::newRow("a comma first gives 0,") << 3 << ",5"
                                                << "0,50";
        QTest::newRow("a point before a digit is the comma") << 3 << "12.5"
                                                             << "12,50";
        QTest::newRow("letters are lost") << 3 << "1a2b3"
                                          << "123,00";
        QTest::newRow("a third decimal is lost") << 3 << "1,234"
                                                 << "1,23";
        QTest::newRow("whole digits of a percentage") << 5 << "12345"
                                                      << "123,00 %";
        QTest::newRow("a line without decimals") << 21 << "1,5"
                                                 << "15";
        QTest::newRow("a formula line takes nothing") << 4 << "99"
                                                      << "0,00";
        QTest::newRow("a comma alone is zero") << 3 << ","
                                               << "0,00";
    }
    void keysTypedIntoACell() {
        QFETCH(int, item);
        QFETCH(QString, keys);
        // Every sheet 10 test builds its declaration with In_Refis set to "1".
        SheetFixture f({{"In_Refis", "1"}});
        GridProbe grid = f.show("10");
        // Each row is typed into the month 2 column of its line and read back from the same cell
        // after Enter.
        grid.enter(item, 2, keys);
        QTEST(grid.shown(item, 2), "shown");
    }

    // An amount typed or pasted into a cell is stored as the cell shows it, or refused whole with
    // its message, the cell keeping its value: never another number.
    void amountIsStoredAsShownOrRefused_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QStringList>("asked");
        const QStringList none;
        // A refused input asks 170100 and leaves the 7 that was entered before it, so each refused
        // row expects 7 shown and stored.
        const QStringList refused{"170100"};
        QTest::newRow("typed as the grid shows it") << 3 << "typed"
                                                    << "15.000,50"
                                                    << "15.000,50" << 15000.5 << none;
        QTest::newRow("typed: a group, no decimals") << 3 << "typed"
                                                     << "15.000"
                                                     << "15.000,00" << 15000.0 << none;
        QTest::newRow("typed: the keypad's point") << 3 << "typed"
                                                   << "15.5"
                                                   << "15,50" << 15.5 << none;
        QTest::newRow("typed: millions") << 3 << "typed"
                                         << "1.234.567,8"
                                         << "1.234.567,80" << 1234567.8 << none;
        QTest::newRow("typed: no third decimal") << 3 << "typed"
                                                 << "1,239"
                                                 << "1,23" << 1.23 << none;
        QTest::newRow("typed: no fourth digit after a point") << 3 << "typed"
                                                              << "1.2345"
                                                              << "1.234,00" << 1234.0 << none;
        QTest::newRow("typed: no decimals, grouped") << 21 << "typed"
                                                     << "1.500"
                                                     << "1500" << 1500.0 << none;
        QTest::newRow("typed: no decimals, the keypad's point") << 21 << "typed"
                                                                << "1.5"
                                                                << "7" << 7.0 << refused;
        QTest::newRow("pasted as the grid shows it") << 3 << "Ctrl+V"
                                                     << "15.000,50"
                                                     << "15.000,50" << 15000.5 << none;
        QTest::newRow("pasted: the keypad's point") << 3 << "Ctrl+V"
                                                    << "15.5"
                                                    << "15,50" << 15.5 << none;
        QTest::newRow("pasted with blanks around") << 3 << "Shift+Insert"
                                                   << " 2.500,00\n"
                                                   << "2.500,00" << 2500.0 << none;
        QTest::newRow("pasted: a third decimal") << 3 << "Ctrl+V"
                                                 << "1,239"
                                                 << "7,00" << 7.0 << refused;
        QTest::newRow("pasted: two decimal separators") << 3 << "Ctrl+V"
                                                        << "1.23,4"
                                                        << "7,00" << 7.0 << refused;
        QTest::newRow("pasted: a group out of place") << 3 << "Ctrl+V"
                                                      << "1234.567"
                                                      << "7,00" << 7.0 << refused;
        QTest::newRow("pasted: letters") << 3 << "Ctrl+V"
                                         << "R$ 10"
                                         << "7,00" << 7.0 << refused;
        QTest::newRow("pasted: a minus the line takes not") << 3 << "Ctrl+V"
                                                            << "-10"
                                                            << "7,00" << 7.0 << refused;
        QTest::newRow("dropped before the digits") << 3 << "drop"
                                                   << "1"
                                                   << "17,00" << 17.0 << none;
        QTest::newRow("dropped: two decimal separators") << 3 << "drop"
                                                         << "1.2"
                                                         << "7,00" << 7.0 << refused;
    }
    void amountIsStoredAsShownOrRefused() {
        QFETCH(int, item);
        QFETCH(QString, how);
        QFETCH(QString, text);
        SheetFixture f({{"In_Refis", "1"}});
        GridProbe grid = f.show("10");
        // A 7 is entered first, so that a refused input shows as 7 and cannot be taken for a value
        // parsed from the input.
        grid.enter(item, 2, "7");
        // Moving onto the cell without typing leaves it unedited. The typed rows then start a new
        // edit that replaces the 7, as 15.000,50 shows.
        grid.goTo(item, 2);
        if (how == "typed") {
            typeKeys(text);
        } else {
            // The cell's editor is open as a double-click opens it: a paste replaces its selected
            // text, a drop goes in where it is dropped, here in front.
            f.window->grid()->edit(grid.index(item, 2));
            GridCellEditor* editor = f.window->grid()->openEditor();
            QVERIFY(editor);
            // All the text is selected so that a paste replaces the 7 whole. The drop still goes
            // in front of the text, which turns a dropped 1 into 17.
            editor->selectAll();
            if (how == "drop") {
                QMimeData data;
                data.setText(text);
                // A point one pixel from the left edge, halfway down, lands in front of the first
                // character.
                const QPoint front(1, editor->height() / 2);
                // The drag-enter event is sent before the drop, in the order a real drag delivers
                // them.
                QDragEnterEvent enter(front, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(editor, &enter);
                QDropEvent drop(front, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(editor, &drop);
            } else {
                // The clipboard is filled before the key, so that the paste reads the row's text.
                QGuiApplication::clipboard()->setText(text);
                if (how == "Ctrl+V")
                    press(Qt::Key_V, Qt::ControlModifier);
                else
                    press(Qt::Key_Insert, Qt::ShiftModifier);
            }
        }
        // Return ends the edit in every case, so the cell shows the committed or refused value.
        press(Qt::Key_Return);
        QTEST(grid.shown(item, 2), "shown");
        QTEST(f.prompter.askedCodes(), "asked");
        f.window->Atualiza_Campos();
        QTEST(
            f.stored("PJ_INFORMACOES_REFIS", QString("Linha_%1").arg(item, 2, 10, QChar('0')), 2).toDouble(),
            "stored");
    }

    void keyboardMovesTheCursor_data() {
        QTest::addColumn<int>("fromItem");
        QTest::addColumn<int>("fromMonth");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("toItem");
        QTest::addColumn<int>("toMonth");
        // Items 4 and 6 are formula lines, which Enter, Tab, Down and Up skip. Item 24 is the last
        // input line, where Enter wraps to item 3 of the next month and Shift+Tab wraps back.
        QTest::newRow("Enter: next input line") << 3 << 1 << QList<int>{Qt::Key_Return} << 5 << 1;
        QTest::newRow("Tab: next input line") << 5 << 1 << QList<int>{Qt::Key_Tab} << 7 << 1;
        QTest::newRow("Down skips formula lines") << 5 << 1 << QList<int>{Qt::Key_Down} << 7 << 1;
        QTest::newRow("Up stops on an overridable line") << 9 << 1 << QList<int>{Qt::Key_Up} << 8 << 1;
        QTest::newRow("Up skips formula lines") << 7 << 1 << QList<int>{Qt::Key_Up} << 5 << 1;
        QTest::newRow("End, Home") << 7 << 1 << QList<int>{Qt::Key_End} << 24 << 1;
        QTest::newRow("Home") << 21 << 4 << QList<int>{Qt::Key_Home} << 3 << 4;
        QTest::newRow("Enter on the last input line: next month")
            << 24 << 1 << QList<int>{Qt::Key_Return} << 3 << 2;
        QTest::newRow("Enter at the end of the last month stays")
            << 24 << 12 << QList<int>{Qt::Key_Return} << 24 << 12;
        QTest::newRow("Shift+Tab from the first input line: previous month")
            << 3 << 2 << QList<int>{Qt::Key_Backtab} << 24 << 1;
        QTest::newRow("Shift+Tab in the first month stays")
            << 3 << 1 << QList<int>{Qt::Key_Backtab} << 3 << 1;
        QTest::newRow("Left in the first month stays") << 3 << 1 << QList<int>{Qt::Key_Left} << 3 << 1;
        QTest::newRow("Right") << 3 << 1 << QList<int>{Qt::Key_Right} << 3 << 2;
        // Left first moves the caret inside the typed text: after two digits, two Lefts reach the
        // start of the edit and stay in the cell, and only a third Left leaves it.
        QTest::newRow("Left moves inside an edit before leaving it")
            << 3 << 2 << QList<int>{Qt::Key_1, Qt::Key_2, Qt::Key_Left, Qt::Key_Left} << 3 << 2;
        QTest::newRow("Left at the start of an edit leaves it")
            << 3 << 2 << QList<int>{Qt::Key_1, Qt::Key_2, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left} << 3 << 1;
        QTest::newRow("function keys do nothing") << 3 << 1 << QList<int>{Qt::Key_F2, Qt::Key_F12} << 3 << 1;
    }
    void keyboardMovesTheCursor() {
        QFETCH(int, fromItem);
        QFETCH(int, fromMonth);
        QFETCH(QList<int>, keys);
        SheetFixture f({{"In_Refis", "1"}});
        GridProbe grid = f.show("10");
        grid.goTo(fromItem, fromMonth);
        for (const int key : keys)
            press(Qt::Key(key));
        QTEST(grid.cursorItem(), "toItem");
        QTEST(grid.cursorMonth(), "toMonth");
    }

    void editLeftByTheArrowIsComputed() {
        SheetFixture f({{"In_Refis", "1"}});
        GridProbe grid = f.show("10");
        grid.goTo(3, 2);
        typeKeys("12");
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QVERIFY(!f.window->grid()->isEditing());
        // The edit left with the arrow is committed, so item 4, the sum of items 1 to 3, becomes
        // 12,00 while item 3 alone holds 12.
        QCOMPARE(grid.shown(4, 2), QString("12,00")); // 04 = 01 + 02 + 03
    }

    // Escape drops the 99 being typed, and both the cell and the total of item 4 keep the
    // committed 70.
    void escapeUndoesTheEdit() {
        SheetFixture f({{"In_Refis", "1"}});
        GridProbe grid = f.show("10");
        grid.enter(3, 1, "70");
        grid.goTo(3, 1);
        typeKeys("99");
        press(Qt::Key_Escape);
        QVERIFY(!f.window->grid()->isEditing());
        QCOMPARE(grid.shown(3, 1), QString("70,00"));
        QCOMPARE(grid.shown(4, 1), QString("70,00"));
    }

    void indicatorBoxesFollowTheProfileAndMonth_data() {
        QTest::addColumn<QVariantMap>("profile");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("ipi");
        QTest::addColumn<bool>("icms");
        QTest::addColumn<bool>("iss");
        const QVariantMap icmsFromMarch{
            {"In_ICMS", "1"}, {"In_ConvenioEstado", "1"}, {"Da_MesInicioConvenioEstado", "03"}};
        const QVariantMap bothFromJune{{"In_ICMS", "1"},
                                       {"In_ISS", "1"},
                                       {"In_ConvenioEstado", "1"},
                                       {"Da_MesInicioConvenioEstado", "06"}};
        // An agreement starting month enables the ICMS or ISS box from that month onward only.
        // Without an agreement those boxes stay disabled even for a contributor, while the IPI
        // flag alone enables the IPI box.
        QTest::newRow("no contributor") << QVariantMap{} << 1 << false << false << false;
        QTest::newRow("IPI contributor") << QVariantMap{{"In_IPI", "1"}} << 4 << true << false << false;
        QTest::newRow("ICMS before its agreement") << icmsFromMarch << 2 << false << false << false;
        QTest::newRow("ICMS under its agreement") << icmsFromMarch << 3 << false << true << false;
        QTest::newRow("ISS under a municipal agreement")
            << QVariantMap{{"In_ISS", "1"},
                           {"In_ConvenioMunicipio", "1"},
                           {"Da_MesInicioConvenioMunicipio", "01"}}
            << 2 << false << false << true;
        QTest::newRow("ICMS and ISS without agreement")
            << QVariantMap{{"In_ICMS", "1"}, {"In_ISS", "1"}} << 5 << false << false << false;
        QTest::newRow("ICMS and ISS before the agreement") << bothFromJune << 5 << false << false << false;
        QTest::newRow("ICMS and ISS under the agreement") << bothFromJune << 6 << false << true << true;
    }
    void indicatorBoxesFollowTheProfileAndMonth() {
        QFETCH(QVariantMap, profile);
        QFETCH(int, month);
        SheetFixture f(merged(Microempresa, profile));
        f.show("04A");
        frm04ApuracaoSimples& window = f.simplesWindow();
        window.showMonthFirst(month);
        // The month shown is checked first, so that a failed switch cannot pass as a box state.
        QCOMPARE(window.currentMonth(), month);
        QTEST(window.indicatorBox(Indicator::Ipi)->isEnabled(), "ipi");
        QTEST(window.indicatorBox(Indicator::Icms)->isEnabled(), "icms");
        QTEST(window.indicatorBox(Indicator::Iss)->isEnabled(), "iss");
    }

    void tickingIpiRecomputesTheMonthAndIsStored() {
        SheetFixture f(merged(Microempresa, {{"In_IPI", "1"}}));
        GridProbe grid = f.show("04A");
        frm04ApuracaoSimples& window = f.simplesWindow();
        grid.enter(3, 1, "50000");
        grid.enter(3, 2, "50000");
        // A new declaration of an IPI contributor starts every month ticked.
        QCheckBox* ipi = window.indicatorBox(Indicator::Ipi);
        QCOMPARE(ipi->objectName(), QString("chkIn_IPI"));
        QVERIFY(ipi->isChecked());
        // Ticked, January's 50.000,00 at 3,50 % gives 1.750,00; unticked, 3,00 % gives 1.500,00.
        QCOMPARE(grid.shown(8, 1), QString("3,50 %"));
        QCOMPARE(grid.shown(9, 1), QString("1.750,00"));

        QTest::mouseClick(ipi, Qt::LeftButton);
        QVERIFY(!ipi->isChecked());
        QCOMPARE(grid.shown(8, 1), QString("3,00 %"));
        QCOMPARE(grid.shown(9, 1), QString("1.500,00"));
        // February keeps its own percentage, since the click changed only the month shown.
        QCOMPARE(grid.shown(8, 2), QString("5,50 %")); // only the month shown

        // Clicking the label of a box that cannot be used does nothing.
        QLabel* icmsLabel = window.indicatorLabel(Indicator::Icms);
        QCOMPARE(icmsLabel->text(), QString("Contribuinte do ICMS"));
        QTest::mouseClick(icmsLabel, Qt::LeftButton);
        QVERIFY(!window.indicatorBox(Indicator::Icms)->isChecked());

        // Another month shows its own indicators; coming back shows January's again.
        window.showMonthFirst(2);
        QVERIFY(ipi->isChecked());
        window.showMonthFirst(1);
        QVERIFY(!ipi->isChecked());

        // Tab on a box goes back to the grid, on the first focus line of the month shown.
        ipi->setFocus();
        press(Qt::Key_Tab);
        // The grid is cast to QWidget* so that both sides of the comparison have the same type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.window->grid()));
        QCOMPARE(grid.cursorItem(), 1);

        f.window->Atualiza_Campos();
        // The indicator is stored per month as the text "0" or "1".
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "In_IPI", 1).toString(), QString("0"));
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "In_IPI", 2).toString(), QString("1"));
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Lin08PercCalc", 1).toDouble(), 3.0);
        QCOMPARE(f.stored("APURACAO_SIMPLES_04A", "Linha_09", 1).toDouble(), 1500.0);

        // The label toggles a box that can be used.
        QTest::mouseClick(window.indicatorLabel(Indicator::Ipi), Qt::LeftButton);
        QVERIFY(ipi->isChecked());
        QCOMPARE(grid.shown(8, 1), QString("3,50 %"));
    }

    // A value typed and not yet confirmed is stored however the user leaves the sheet.
    void typedValueIsStoredWhenTheUserLeaves_data() {
        QTest::addColumn<QString>("leaving");
        QTest::newRow("another sheet") << "another sheet";
        QTest::newRow("focus on the navigation") << "navigation";
        QTest::newRow("Fechar") << "Fechar";
        QTest::newRow("Sair") << "Sair";
    }
    void typedValueIsStoredWhenTheUserLeaves() {
        QFETCH(QString, leaving);
        test::MainWindowFixture f;
        const int key = f.declaration("Padaria Central");
        f.openDeclaration(key);
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        // Opening folder 2 and choosing its node 1 shows sheet 07, as the next check requires.
        f.panel().OpenFolder(2);
        f.panel().chooseNode(1);
        QCOMPARE(f.shownSheet(), QString("07"));
        auto* window = qobject_cast<GridSheetWindow*>(f.sheetWindow());
        QVERIFY(window);
        GridProbe grid{window};
        // Item 1 in month 0, the annual column of sheet 07.
        grid.goTo(1, 0);
        typeKeys("777");
        // The value is still being edited and not yet committed, so the stored check below can
        // only pass if leaving the sheet commits it.
        QVERIFY(window->grid()->isEditing());

        if (leaving == "another sheet")
            f.panel().chooseNode(0);
        else if (leaving == "navigation")
            f.panel().tree()->setFocus();
        else if (leaving == "Fechar")
            f.trigger(MainCommand::Fechar);
        else
            f.trigger(MainCommand::Sair);

        // Only Linha_01 of DADOS_SIMPLES is read, whichever way the sheet was left, including
        // Sair, which ends the program.
        QCOMPARE(f.session.database()
                     .scalar("SELECT Linha_01 FROM DADOS_SIMPLES WHERE In_Declaracao = ?", {key})
                     .toDouble(),
                 777.0);
    }
};

VORA_TEST_MAIN(TestGridSheetWindows)
#include "tst_GridSheetWindows.moc"
