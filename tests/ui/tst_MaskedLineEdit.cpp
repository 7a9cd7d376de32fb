/*
 * Checks where the cursor of a masked line edit lands when the edit gets focus back or is clicked.
 * Window places the edit beside a second line edit that can take the focus away. A click or a type
 * of focus event then brings focus back to the edit, and the test types or checks the cursor
 * position.
 */
#include "TestMain.h"
#include "shell/MaskedLineEdit.h"

#include <QTest>

using namespace vora;

class TestMaskedLineEdit : public QObject {
    Q_OBJECT

private:
    // Owns both line edits through Qt parenting, so they are deleted with top. The plain edit
    // exists only so the masked one can lose focus.
    struct Window {
        QWidget top;
        MaskedLineEdit* edit = new MaskedLineEdit(&top);
        QLineEdit* other = new QLineEdit(&top);

        explicit Window(const QString& mask, const QString& text = {}) {
            edit->setInputMask(mask);
            edit->setText(text);
            edit->setGeometry(0, 0, 200, 24);
            other->setGeometry(0, 30, 200, 24);
            top.show();
            QVERIFY(QTest::qWaitForWindowExposed(&top));
        }
    };

private slots:
    void typingStartsAtTheFirstBlank_data() {
        QTest::addColumn<QString>("already");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "98765432100"
                               << "987.654.321-00";
        QTest::newRow("half typed") << "987654"
                                    << "32100"
                                    << "987.654.321-00";
    }

    // The focus given back by the program (after a refusal) and a click past the typed digits
    // both leave the cursor where the digits continue.
    void typingStartsAtTheFirstBlank() {
        QFETCH(QString, already);
        QFETCH(QString, typed);
        // Each data row is run twice, once with focus given back in code and once with a click far
        // right of the typed digits.
        for (const bool byClick : {false, true}) {
            Window w("999.999.999-99;_", already);
            w.other->setFocus();
            // Puts the cursor past every blank, so a right result shows the edit moved it back to
            // the first blank. For "987654" that is just after "987.654.", where the last five
            // digits continue.
            w.edit->setCursorPosition(w.edit->displayText().size());
            if (byClick)
                QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(190, 12));
            else
                w.edit->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(w.edit, typed);
            QTEST(w.edit->displayText(), "shown");
        }
    }

    void aClickInsideTheTypedDigitsStaysThere() {
        Window w("999.999.999-99;_", "987654321");
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(3, 12));
        // An x of 3 is left of the first digit, inside the typed part, so the cursor is expected
        // to stay at 0.
        QCOMPARE(w.edit->cursorPosition(), 0);
    }

    void withoutAMaskTheCursorGoesWhereClicked() {
        Window w("", "texto livre");
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(190, 12));
        // With no mask there is no blank to jump to, so a click right of the text simply puts the
        // cursor at its end.
        QCOMPARE(w.edit->cursorPosition(), w.edit->text().size());
    }
};

VORA_TEST_MAIN(TestMaskedLineEdit)
#include "tst_MaskedLineEdit.moc"
