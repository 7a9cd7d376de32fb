/*
 * Tests fieldGroup, which maps a numeric selector to the CPO tags painted in the chosen colour and
 * the tags kept grey, and fieldColour, which picks a field colour from a ColourChoice and the
 * sheet mode.
 */
#include "TestMain.h"
#include "shell/FieldGroups.h"

#include <QTest>

using namespace vora;

class TestFieldGroups : public QObject {
    Q_OBJECT

private slots:
    // Rows list tag digits: selector 2 with grey '34' means CPO2 takes the chosen colour, CPO3 and
    // CPO4 stay grey, and the others do neither; selector 16 leaves every tag unmarked.
    void selectsTags_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("chosen"); // tags CPO1..CPO7 taking the chosen colour, by digit
        QTest::addColumn<QString>("grey");   // tags always grey, by digit
        QTest::newRow("1") << 1 << "1"
                           << "";
        QTest::newRow("2") << 2 << "2"
                           << "34";
        QTest::newRow("4") << 4 << "12345"
                           << "";
        QTest::newRow("6") << 6 << "2"
                           << "4";
        QTest::newRow("10") << 10 << "12367"
                            << "";
        QTest::newRow("11") << 11 << "2"
                            << "3";
        QTest::newRow("14") << 14 << "16"
                            << "";
        QTest::newRow("15") << 15 << "1234567"
                            << "";
        QTest::newRow("unknown") << 16 << ""
                                 << "";
    }
    void selectsTags() {
        QFETCH(int, selector);
        QFETCH(QString, chosen);
        QFETCH(QString, grey);
        const FieldGroup group = fieldGroup(selector);
        for (int n = 1; n <= 7; ++n) {
            const QString tag = QStringLiteral("CPO%1").arg(n);
            // Both queries are checked for every tag from CPO1 to CPO7, so a tag missing from both
            // strings must answer false to each.
            QCOMPARE(group.takesChosenColour(tag), chosen.contains(QString::number(n)));
            QCOMPARE(group.staysGrey(tag), grey.contains(QString::number(n)));
        }
    }

    void selectorFifteenTakesEveryCpTag() {
        const FieldGroup group = fieldGroup(15);
        // Selector 15 reaches beyond the seven CPO tags to CPX, yet still refuses NUM.
        QVERIFY(group.takesChosenColour("CPX"));
        QVERIFY(!group.takesChosenColour("NUM"));
    }

    void coloursByChoice_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QColor>("colour");
        const QColor grey(192, 192, 192);
        // Choice 1 follows the mode, grey (192, 192, 192) in GRID and white in INCLUIR and
        // ALTERAR, while choices 2 and 3 give white and grey whatever the mode.
        QTest::newRow("by mode, browsing") << 1 << "GRID" << grey;
        QTest::newRow("by mode, adding") << 1 << "INCLUIR" << QColor(Qt::white);
        QTest::newRow("by mode, changing") << 1 << "ALTERAR" << QColor(Qt::white);
        QTest::newRow("white while browsing") << 2 << "GRID" << QColor(Qt::white);
        QTest::newRow("grey while adding") << 3 << "INCLUIR" << grey;
    }
    void coloursByChoice() {
        QFETCH(int, choice);
        QFETCH(QString, mode);
        QFETCH(QColor, colour);
        QCOMPARE(fieldColour(ColourChoice(choice), mode), colour);
    }
};

VORA_TEST_GUILESS_MAIN(TestFieldGroups)
#include "tst_FieldGroups.moc"
