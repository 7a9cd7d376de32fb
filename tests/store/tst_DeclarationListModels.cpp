/*
 * Tests the declaration list's table model and its sort/filter proxy against five fixed listed
 * declarations. setDeclarations fills the model together with the two years, and the tests read
 * rows back by the KeyRole of column 0, so each expected order is written as a list of keys.
 * Sorting is checked for each column in both directions and cleared with sort(-1). Filtering is
 * checked together with sorting. Refilling the source model is checked to keep the proxy's filter
 * and sort.
 */
#include "TestMain.h"
#include "shell/Session.h"
#include "store/DeclarationSortFilterModel.h"
#include "store/DeclarationTableModel.h"

#include <QTest>

using namespace vora;

namespace {

using Model = DeclarationTableModel;

// Builds one ListedDeclaration from raw stored texts. The situation, event code and ddmmyyyy date
// are kept unformatted, so any formatting the tests see comes from the model.
ListedDeclaration declaration(int key, const QString& cnpj, const QString& name, bool rectifying,
                              const QString& situation, const QString& event, const QString& eventDate) {
    ListedDeclaration d;
    d.key = key;
    d.cnpj = cnpj;
    d.name = name;
    d.rectifying = rectifying;
    d.situation = situation;
    d.eventCode = event;
    d.eventDate = eventDate;
    return d;
}

// Five declarations in the store's list order (by name as stored: lower case and accented
// initials after the upper-case ones).
QList<ListedDeclaration> fixture() {
    return {
        declaration(1, "44555666000181", "Zebra Ltda", false, "0", "0", ""),
        declaration(2, "11222333000181", "abelha ltda", true, "1", "3", "15032005"),
        declaration(3, "99888777000166", "Ema ME", false, "1", "1", "01022005"),
        declaration(4, "12345678000195", "Ábaco Ltda", true, "0", "9", "00000000"),
        declaration(5, "07123456000130", "Éden ME", false, "0", "6", "28022005"),
    };
}

// In the expected lines, situation "0" shows as the first year (2004) and situation "1" as the
// second (2005).
const DeclarationYears kYears{"2004", "2005"};

// Reads row order through the key under KeyRole in column 0. The same helper therefore checks both
// the plain model and the proxy, whose row numbers differ.
QList<int> keysOf(const QAbstractItemModel& model) {
    QList<int> keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.index(row, 0).data(Model::KeyRole).toInt());
    return keys;
}

// Display texts of every column of one row, in column order, as they would be read on screen.
QStringList lineOf(const QAbstractItemModel& model, int row) {
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

} // namespace

class TestDeclarationListModels : public QObject {
    Q_OBJECT

private slots:
    // Covers the header captions, the formatting of each cell and rowOfKey. The CNPJ gets its
    // punctuation and a ddmmyyyy date becomes dd/mm/yyyy. rowOfKey returns -1 for a key that is
    // not listed.
    void linesReadAsTheUserReadsThem() {
        Model model;
        model.setDeclarations(fixture(), kYears);
        // The year column's caption comes from outside the model, and its double blank must appear
        // unchanged in the header.
        model.setYearCaption("Ano-  calendário");
        QStringList header;
        for (int column = 0; column < model.columnCount(); ++column)
            header.append(model.headerData(column, Qt::Horizontal).toString());
        QCOMPARE(header, QStringList({"CNPJ", "Nome Empresarial", "Tipo", "Ano-  calendário", "Situação",
                                      "Data do Evento"}));
        QCOMPARE(lineOf(model, 1), QStringList({"11.222.333/0001-81", "abelha ltda", "Retificadora", "2005",
                                                "Incorporação-Incorporada", "15/03/2005"}));
        // An unknown event and a zero date show nothing.
        QCOMPARE(lineOf(model, 3),
                 QStringList({"12.345.678/0001-95", "Ábaco Ltda", "Retificadora", "2004", "", ""}));
        QCOMPARE(model.rowOfKey(5), 4);
        QCOMPARE(model.rowOfKey(50), -1);
    }

    // Each row gives the key order expected ascending and then descending. Descending is not
    // simply the reverse, because ties keep list order both ways: for type, the non-rectifying
    // keys 1, 3, 5 stay in that order in both directions.
    void sortsEachColumnByItsValue_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("ascending");
        QTest::addColumn<QList<int>>("descending");
        // Names by the Portuguese collation: accents and case do not put a name at the end.
        QTest::newRow("name") << int(Model::NameColumn) << QList<int>{4, 2, 5, 3, 1}
                              << QList<int>{1, 3, 5, 2, 4};
        // CNPJ order follows the digits: 07123456… (key 5), 11… (2), 12… (4), 44… (1), 99… (3).
        QTest::newRow("CNPJ") << int(Model::CnpjColumn) << QList<int>{5, 2, 4, 1, 3}
                              << QList<int>{3, 1, 4, 2, 5};
        // Equal values keep the list order both ways.
        QTest::newRow("type") << int(Model::TypeColumn) << QList<int>{1, 3, 5, 2, 4}
                              << QList<int>{2, 4, 1, 3, 5};
        // The 2004 rows (keys 1, 4, 5) come before the 2005 rows (keys 2, 3), each group in list
        // order.
        QTest::newRow("year") << int(Model::YearColumn) << QList<int>{1, 4, 5, 2, 3}
                              << QList<int>{2, 3, 1, 4, 5};
        // By event code; the unknown event, shown empty, first.
        QTest::newRow("situation") << int(Model::EventColumn) << QList<int>{4, 1, 3, 2, 5}
                                   << QList<int>{5, 2, 3, 1, 4};
        // By date in time (not as ddmmyyyy text); no date first.
        QTest::newRow("event date") << int(Model::EventDateColumn) << QList<int>{1, 4, 3, 5, 2}
                                    << QList<int>{2, 5, 3, 1, 4};
    }
    // One proxy is sorted ascending, then descending, then by column -1. The last call drops
    // sorting, so the rows return to the source's list order.
    void sortsEachColumnByItsValue() {
        QFETCH(int, column);
        QFETCH(QList<int>, ascending);
        QFETCH(QList<int>, descending);
        Model model;
        model.setDeclarations(fixture(), kYears);
        DeclarationSortFilterModel lines(&model);

        lines.sort(column, Qt::AscendingOrder);
        QCOMPARE(keysOf(lines), ascending);
        lines.sort(column, Qt::DescendingOrder);
        QCOMPARE(keysOf(lines), descending);
        lines.sort(-1);
        QCOMPARE(keysOf(lines), QList<int>({1, 2, 3, 4, 5}));
    }

    // "ltda" matches regardless of case and keeps keys 1, 2 and 4, in descending name order Zebra,
    // abelha, Ábaco. "000181" matches CNPJ digits and keeps keys 1 and 2, so the filter looks
    // beyond the name. declarationAt and rowOfKey count proxy rows, after both filter and sort.
    void filterAndSortTogether() {
        Model model;
        model.setDeclarations(fixture(), kYears);
        DeclarationSortFilterModel lines(&model);
        lines.sort(Model::NameColumn, Qt::DescendingOrder);
        lines.setFilterText("ltda");
        QCOMPARE(keysOf(lines), QList<int>({1, 2, 4}));
        QCOMPARE(lines.declarationAt(2).name, QString("Ábaco Ltda"));
        QCOMPARE(lines.rowOfKey(4), 2);
        QCOMPARE(lines.rowOfKey(3), -1); // hidden by the filter
        lines.setFilterText("000181");
        QCOMPARE(keysOf(lines), QList<int>({1, 2}));
        // An empty filter text shows all five rows again.
        lines.setFilterText("");
        QCOMPARE(lines.rowCount(), 5);
    }

    // New rows (the list read again after a deletion) are filtered and sorted as the old ones.
    void rowsReadAgainKeepTheFilterAndTheSort() {
        // Sorted by CNPJ, the "me" filter leaves Éden ME (07…, key 5) before Ema ME (99…, key 3).
        Model model;
        model.setDeclarations(fixture(), kYears);
        DeclarationSortFilterModel lines(&model);
        lines.sort(Model::CnpjColumn, Qt::AscendingOrder);
        lines.setFilterText("me");
        QCOMPARE(keysOf(lines), QList<int>({5, 3}));
        // mid(2) drops keys 1 and 2. Neither passed the filter, so the visible rows match only if
        // the proxy reapplies both the filter and the sort to the new list.
        model.setDeclarations(fixture().mid(2), kYears);
        QCOMPARE(keysOf(lines), QList<int>({5, 3}));
    }
};

VORA_TEST_GUILESS_MAIN(TestDeclarationListModels)
#include "tst_DeclarationListModels.moc"
