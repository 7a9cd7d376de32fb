#include "MainWindowFixture.h"
#include "TestMain.h"
#include "sheets/EntrySheetWindow.h"
#include "sheets/GridCellEditor.h"
#include "sheets/GridSheetWindow.h"
#include "sheets/ListSheetWindow.h"
#include "sheets/SheetGridView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace vora;

namespace {

// A declaration open in the main window, with the window active so that keys reach the widget
// that has the focus as they reach it from the keyboard.
class OpenDeclaration : public test::MainWindowFixture {
public:
    OpenDeclaration() {
        key = declaration("Padaria Central", {{"Nu_CNPJ", "12345678000195"}});
        openDeclaration(key);
        dialogs.run.clear();
        window().activateWindow();
        active = QTest::qWaitForWindowActive(&window());
    }

    QString stored(const QString& column) {
        return session.database()
            .scalar(QStringLiteral("SELECT %1 FROM DECLARACAO WHERE In_Declaracao = ?").arg(column), {key})
            .toString();
    }

    int key = 0;
    bool active = false;
};

// Where the user types: a field of a sheet with fields of its own, a field of a row being added
// to a list sheet, or the editor of a grid cell. The widget has the focus and holds the text.
QLineEdit* startTyping(OpenDeclaration& d, const QString& place, const QString& text) {
    if (place == "sheet 02") {
        if (!d.panel().ShowSheet("02"))
            return nullptr;
        auto* field = qobject_cast<QLineEdit*>(
            qobject_cast<EntrySheetWindow*>(d.sheetWindow())->fieldWidget("No_Logradouro"));
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, text);
        return field;
    }
    if (place == "list sheet 06") {
        if (!d.panel().ShowSheet("06"))
            return nullptr;
        auto* sheet = qobject_cast<ListSheetWindow*>(d.sheetWindow());
        sheet->includeButton()->click();
        auto* field = qobject_cast<QLineEdit*>(sheet->fieldWidget("No_PF"));
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, text);
        return field;
    }
    if (!d.panel().ShowSheet("07"))
        return nullptr;
    auto* grid = qobject_cast<GridSheetWindow*>(d.sheetWindow());
    grid->grid()->setFocus();
    grid->grid()->placeCursor(grid->firstFocusLine(), grid->grid()->firstCaptureColumn());
    for (const QChar key : text)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    return grid->grid()->openEditor();
}

void press(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key, Qt::ControlModifier);
}

} // namespace

class TestEditingKeys : public QObject {
    Q_OBJECT

private slots:
    // While a text field or a cell editor has the focus, Ctrl+A, C, X, Z and V edit its text,
    // even where Ctrl+A is also the menu's Abrir: nothing is opened and nothing is closed.
    void fieldsKeepTheirEditingKeys_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        QTest::newRow("text field of sheet 02") << "sheet 02"
                                                << "Rua Alfa";
        QTest::newRow("field of a row of sheet 06") << "list sheet 06"
                                                    << "Maria Souza";
        QTest::newRow("cell editor of sheet 07") << "grid sheet 07"
                                                 << "1234";
    }
    void fieldsKeepTheirEditingKeys() {
        QFETCH(QString, place);
        QFETCH(QString, text);
        OpenDeclaration d;
        QVERIFY(d.active);
        QLineEdit* field = startTyping(d, place, text);
        QVERIFY(field);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->text(), text);

        press(field, Qt::Key_A);
        QCOMPARE(field->selectedText(), text);
        press(field, Qt::Key_C);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        press(field, Qt::Key_X);
        QCOMPARE(field->text(), QString());
        press(field, Qt::Key_Z);
        QCOMPARE(field->text(), text);
        press(field, Qt::Key_A);
        press(field, Qt::Key_X);
        QCOMPARE(field->text(), QString());
        press(field, Qt::Key_V);
        QCOMPARE(field->text(), text);

        QVERIFY(d.dialogs.run.isEmpty());
        QCOMPARE(d.openKey(), d.key);
        QCOMPARE(QApplication::focusWidget(), field);
    }

    // Everywhere else Ctrl+A is Abrir: the declaration on screen is closed and the open dialog
    // runs; the other menu letters reach their commands from a field too.
    void menuShortcutsWorkElsewhere_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("letter");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Ctrl+A on the grid of sheet 07") << "grid 07" << int(Qt::Key_A) << "frmAbrir";
        QTest::newRow("Ctrl+A on the list of sheet 06") << "list 06" << int(Qt::Key_A) << "frmAbrir";
        QTest::newRow("Ctrl+A on sheet 01") << "sheet 01" << int(Qt::Key_A) << "frmAbrir";
        QTest::newRow("Ctrl+A on the navigation tree") << "tree" << int(Qt::Key_A) << "frmAbrir";
        QTest::newRow("Ctrl+E in a field of sheet 02") << "field 02" << int(Qt::Key_E) << "frmExcluir";
        QTest::newRow("Ctrl+N in a cell editor of sheet 07") << "editor 07" << int(Qt::Key_N) << "frmNova";
    }
    void menuShortcutsWorkElsewhere() {
        QFETCH(QString, place);
        QFETCH(int, letter);
        QFETCH(QString, dialog);
        OpenDeclaration d;
        QVERIFY(d.active);
        QWidget* target = nullptr;
        if (place == "grid 07") {
            QVERIFY(d.panel().ShowSheet("07"));
            target = qobject_cast<GridSheetWindow*>(d.sheetWindow())->grid();
        } else if (place == "list 06") {
            QVERIFY(d.panel().ShowSheet("06"));
            target = qobject_cast<ListSheetWindow*>(d.sheetWindow())->list();
        } else if (place == "sheet 01") {
            QVERIFY(d.panel().ShowSheet("01"));
            target = d.sheetWindow();
        } else if (place == "tree") {
            target = d.panel().tree();
        } else if (place == "field 02") {
            QVERIFY(d.panel().ShowSheet("02"));
            target = qobject_cast<EntrySheetWindow*>(d.sheetWindow())->fieldWidget("No_Logradouro");
        } else {
            target = startTyping(d, "grid sheet 07", "5");
        }
        QVERIFY(target);
        target->setFocus(Qt::OtherFocusReason);

        QTest::keyClick(target, Qt::Key(letter), Qt::ControlModifier);

        QCOMPARE(d.dialogs.run, QStringList{dialog});
    }

    // Ctrl+S in a field ends the program, as the menu's Sair does, after the typed value is saved.
    void ctrlSInAFieldSavesAndEndsTheProgram() {
        OpenDeclaration d;
        QVERIFY(d.active);
        QLineEdit* field = startTyping(d, "sheet 02", "Rua Beta");
        QVERIFY(field);

        press(field, Qt::Key_S);

        QCOMPARE(d.stored("No_Logradouro"), QString("Rua Beta"));
        QVERIFY(!d.window().isVisible());
    }
};

VORA_TEST_MAIN(TestEditingKeys)
#include "tst_EditingKeys.moc"
