#include "TempDataFolder.h"
#include "TestMain.h"
#include "store/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

using namespace vora;

// The shipped dictionary, read from a fresh database: the layouts that the delivery writer and
// the importer share, the lines of the grid sheets and their formulas and transports.

namespace {

// Format codes of the record layouts that the shipped lines use.
enum Format {
    LeftText = 2,
    Integer = 5,
    Digits = 6,
    ColumnOnly = 9,
    AmountFormat = 11,
    Amount4Format = 16,
    Flag = 22
};

const QList<int> UsedFormats{LeftText, Integer, Digits, ColumnOnly, AmountFormat, Amount4Format, Flag};
const QStringList AllSheets{"01", "02", "03", "04A", "04B", "05", "06", "07", "08", "09", "10", "80A", "80B"};
const QStringList GridSheets{"04A", "04B", "07", "10"};
constexpr int KeyLength = 24;
constexpr int ChecksumLength = 10;
constexpr int LineEndLength = 2;

// A line of the layout query that the writer and the importer share.
struct LayoutLine {
    int running = 0;
    int item = 0;
    QString caption;
    int presentation = 0;
    int order = 0;
    int width = 0;
    int first = 0;
    int last = 0;
    int format = 0;
    QString mask;
};

// A line as the screen (presentation 1) or the printout (presentation 2) loads it.
struct ShownLine {
    int running = 0;
    int item = 0;
    QString caption;
    int kind = 0;
    QString formula;
    QString transport;
};

struct Column {
    QString name;
    QString type;
};

struct SheetRow {
    QString table;
    QString period;
    int recordLength = 0;
    QVariant firstColumn;
    QVariant lastColumn;
    int firstOrder = 0;
    int lastOrder = 0;
    int maxColumns = 0;
    int maxLines = 0;
    int lastInputColumn = 0;
    int focusLine = 0;
};

QList<LayoutLine> layoutLines(Database& db, const QString& sheet) {
    QSqlQuery query = db.query(
        "SELECT l.Nu_Linha_Corrida, l.Nu_Item, l.No_Descricao, l.In_Tipo_Apresentacao, l.Nu_Ordem_Layout, "
        "l.Nu_Tamanho, l.Nu_Pos_Inicial, l.Nu_Pos_Final, l.Co_FormatoCol1, m.No_Mascara "
        "FROM DIC_LINHAS l JOIN DIC_FICHAS f ON f.Nu_Ficha = l.Nu_Ficha "
        "LEFT JOIN DIC_MASCARA m ON m.Co_Mascara = l.Co_Mascara_VCol1 "
        "WHERE l.Nu_Ficha = ? AND l.In_Tipo_Apresentacao IN (0, 1, 3) AND l.Nu_Ordem_Layout <> '00' "
        "ORDER BY l.Nu_Linha_Corrida, l.Nu_Ordem_Layout",
        {sheet});
    QList<LayoutLine> lines;
    while (query.next()) {
        lines.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString(),
                      query.value(3).toInt(), query.value(4).toString().toInt(), query.value(5).toInt(),
                      query.value(6).toInt(), query.value(7).toInt(), query.value(8).toInt(),
                      query.value(9).toString()});
    }
    return lines;
}

QList<ShownLine> shownLines(Database& db, const QString& sheet, int presentation) {
    QSqlQuery query =
        db.query("SELECT Nu_Linha_Corrida, Nu_Item, No_Descricao, In_Captacao_Col1, "
                 "Ds_Total_Col1, Ds_Transp_Col1 FROM DIC_LINHAS "
                 "WHERE Nu_Ficha = ? AND (In_Tipo_Apresentacao = 0 OR In_Tipo_Apresentacao = ?) "
                 "ORDER BY Nu_Linha_Corrida",
                 {sheet, presentation});
    QList<ShownLine> lines;
    while (query.next()) {
        lines.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString(),
                      query.value(3).toInt(), query.value(4).toString(), query.value(5).toString()});
    }
    return lines;
}

QList<Column> tableColumns(Database& db, const QString& table) {
    QSqlQuery query = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QList<Column> columns;
    while (query.next())
        columns.append({query.value(1).toString(), query.value(2).toString().toUpper()});
    return columns;
}

SheetRow sheetRow(Database& db, const QString& sheet) {
    QSqlQuery query = db.query("SELECT No_Tabela, In_Mensal_Trimestral_Anual, Nu_Tamanho_Registro, "
                               "Nu_Pri_Cpo_Tabela, Nu_Ult_Cpo_Tabela, Nu_Pri_Cpo_Layout, Nu_Ult_Cpo_Layout, "
                               "Nu_Max_Colunas, Nu_Max_Linhas, Nu_Ult_Col_Captacaocol1, Nu_Pri_Lin_Foco_col1 "
                               "FROM DIC_FICHAS WHERE Nu_Ficha = ?",
                               {sheet});
    if (!query.next())
        return {};
    return {query.value(0).toString(),
            query.value(1).toString(),
            query.value(2).toInt(),
            query.value(3),
            query.value(4),
            query.value(5).toInt(),
            query.value(6).toInt(),
            query.value(7).toInt(),
            query.value(8).toInt(),
            query.value(9).toInt(),
            query.value(10).toInt()};
}

// Declared size of a VARCHAR(n) column; 0 for any other type.
int textSize(const Column& column) {
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    const QRegularExpressionMatch match = varchar.match(column.type);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Integer digits a numeric mask lets a line hold; an amount line holds every computed value,
// which may reach twelve integer digits.
int integerDigits(const QString& mask) {
    if (mask == QStringLiteral("###,###,##0.#0"))
        return 12;
    int digits = 0;
    for (const QChar c : mask) {
        if (c == u'.')
            break;
        if (c == u'#' || c == u'0')
            ++digits;
    }
    return digits;
}

// The width a numeric field needs for every value of its line, by the mask and the format.
int neededWidth(const LayoutLine& line) {
    switch (line.format) {
    case AmountFormat:
        return integerDigits(line.mask) + 2;
    case Amount4Format:
        return integerDigits(line.mask) + 4;
    case Integer:
        return integerDigits(line.mask);
    default:
        return line.width;
    }
}

// Item numbers a plain formula names (the constant after "%" is no item).
QList<int> itemsOfFormula(const QString& formula) {
    QList<int> items;
    static const QRegularExpression item(QStringLiteral("\\d\\d"));
    const QString named = formula.section(u'%', 0, 0);
    for (auto match = item.globalMatch(named); match.hasNext();)
        items.append(match.next().captured(0).toInt());
    return items;
}

// One level of parentheses, opened before it is closed; without them the text is a flat
// expression of two-digit items joined by the four operators, with an optional "%" constant.
bool parsesAsFormula(const QString& formula) {
    int depth = 0;
    for (const QChar c : formula) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (depth < 0 || depth > 1)
            return false;
    }
    if (depth != 0)
        return false;
    static const QRegularExpression flat(QStringLiteral("^-?\\d\\d([-+*/]\\d\\d)*(%[0-9.]+)?$"));
    QString stripped = formula;
    stripped.remove(u'(').remove(u')');
    return flat.match(stripped).hasMatch();
}

QString builtInCall(const QString& name, int number) {
    return QStringLiteral("#%1 %2").arg(name, -6).arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

class TestDictionaryData : public QObject {
    Q_OBJECT

private:
    test::TempDataFolder data_;

    Database& db() { return data_.database(); }

    static void addSheets(const QStringList& sheets) {
        QTest::addColumn<QString>("sheet");
        for (const QString& sheet : sheets)
            QTest::newRow(qPrintable(sheet)) << sheet;
    }

    int positionOf(const QList<ShownLine>& lines, int item) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].item == item)
                return i;
        }
        return -1;
    }

private slots:
    void initTestCase() { QVERIFY(data_.isValid()); }

    // The fields follow the 24-character key without gap or overlap, each as wide as its
    // positions, and the record with its checksum and line end has the sheet's length: the
    // writer's length check passes and the importer reads each field where it was written.
    void recordFieldsFollowEachOther_data() { addSheets(AllSheets); }
    void recordFieldsFollowEachOther() {
        QFETCH(QString, sheet);
        const SheetRow row = sheetRow(db(), sheet);
        const QList<LayoutLine> lines = layoutLines(db(), sheet);
        QVERIFY(!lines.isEmpty());

        int next = 1;
        for (const LayoutLine& line : lines) {
            QVERIFY2(line.first == next, qPrintable(QStringLiteral("field %1 starts at %2, not %3")
                                                        .arg(line.order)
                                                        .arg(line.first)
                                                        .arg(next)));
            QVERIFY(line.width >= 0);
            QCOMPARE(line.last - line.first + 1, line.width);
            next = line.last + 1;
        }
        QCOMPARE(lines.last().last + ChecksumLength + LineEndLength, row.recordLength);

        const auto firstField = std::find_if(lines.cbegin(), lines.cend(), [&](const LayoutLine& line) {
            return line.order == row.firstOrder;
        });
        QVERIFY(firstField != lines.cend());
        QCOMPARE(firstField->first, KeyLength + 1);

        // Every field number of the stored range occurs once, in a format both sides know.
        QList<int> orders;
        for (auto line = firstField; line != lines.cend(); ++line) {
            QVERIFY2(UsedFormats.contains(line->format), qPrintable(QString::number(line->format)));
            if (line->order >= row.firstOrder && line->order <= row.lastOrder)
                orders.append(line->order);
        }
        std::sort(orders.begin(), orders.end());
        QList<int> expected;
        for (int order = row.firstOrder; order <= row.lastOrder; ++order)
            expected.append(order);
        QCOMPARE(orders, expected);
    }

    // The column counter, from Nu_Pri_Cpo_Tabela on, meets a column of the sheet's table for
    // every field, of a kind the field's format writes and reads back whole, and ends on
    // Nu_Ult_Cpo_Tabela. Sheet 01 has a record of its own and no counter.
    void fieldsLandOnTheirTableColumns_data() { addSheets(AllSheets.mid(1)); }
    void fieldsLandOnTheirTableColumns() {
        QFETCH(QString, sheet);
        const SheetRow row = sheetRow(db(), sheet);
        const QList<Column> columns = tableColumns(db(), row.table);
        QVERIFY(!columns.isEmpty());
        const QList<LayoutLine> lines = layoutLines(db(), sheet);

        int counter = row.firstColumn.toInt();
        bool started = false;
        for (const LayoutLine& line : lines) {
            started = started || line.order == row.firstOrder;
            if (!started)
                continue;
            QVERIFY(counter <= row.lastColumn.toInt());
            QVERIFY(counter < columns.size());
            const Column& column = columns[counter];
            const QString what =
                QStringLiteral("field %1 on %2 %3").arg(line.order).arg(column.name, column.type);
            if (line.item != 0)
                QVERIFY2(column.name == QStringLiteral("Linha_%1").arg(line.item, 2, 10, QLatin1Char('0')),
                         qPrintable(what));
            switch (line.format) {
            case AmountFormat:
            case Amount4Format:
                QVERIFY2(column.type == "DOUBLE", qPrintable(what));
                break;
            case LeftText:
            case Digits:
                // These formats do not cut a longer value: the field holds the whole column.
                QVERIFY2(textSize(column) > 0 && line.width >= textSize(column), qPrintable(what));
                break;
            case Integer:
                QVERIFY2(column.type == "DOUBLE" || (textSize(column) > 0 && line.width >= textSize(column)),
                         qPrintable(what));
                break;
            case Flag:
                QVERIFY2(line.width == 1 && (column.type == "BOOLEAN" || textSize(column) == 1),
                         qPrintable(what));
                break;
            case ColumnOnly:
                QVERIFY2(line.width == 0, qPrintable(what));
                break;
            default:
                QFAIL(qPrintable(what));
            }
            ++counter;
        }
        QCOMPARE(counter, row.lastColumn.toInt() + 1);
    }

    // Amounts take every value the calculation lets through (twelve integer digits, or eleven
    // and a minus sign), percentages and counts what their masks let be typed.
    void numericFieldsHoldTheirValues_data() { addSheets(AllSheets); }
    void numericFieldsHoldTheirValues() {
        QFETCH(QString, sheet);
        const int firstOrder = sheetRow(db(), sheet).firstOrder;
        for (const LayoutLine& line : layoutLines(db(), sheet)) {
            if (line.format != AmountFormat && line.format != Amount4Format && line.format != Integer)
                continue;
            if (line.order < firstOrder)
                continue;
            QVERIFY2(line.width == neededWidth(line),
                     qPrintable(QStringLiteral("field %1 (%2): width %3, needs %4")
                                    .arg(line.order)
                                    .arg(line.mask)
                                    .arg(line.width)
                                    .arg(neededWidth(line))));
        }
    }

    // The import error list names a field by the caption of the layout-only line whose running
    // line is the field's number; lines that share a running line share their caption.
    void errorListFindsTheCaptionOfEachField_data() { addSheets(AllSheets); }
    void errorListFindsTheCaptionOfEachField() {
        QFETCH(QString, sheet);
        QMultiMap<int, QString> captions;
        QSqlQuery query = db().query("SELECT Nu_Linha_Corrida, No_Descricao FROM DIC_LINHAS WHERE Nu_Ficha = "
                                     "? AND In_Tipo_Apresentacao = 3",
                                     {sheet});
        while (query.next())
            captions.insert(query.value(0).toInt(), query.value(1).toString());
        const int lastOrder = sheetRow(db(), sheet).lastOrder;
        for (const LayoutLine& line : layoutLines(db(), sheet)) {
            if (line.presentation != 3 || line.order > lastOrder)
                continue;
            const QStringList found = captions.values(line.order);
            QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("field %1").arg(line.order)));
            for (const QString& caption : found)
                QCOMPARE(caption, line.caption);
            QVERIFY(!line.caption.trimmed().isEmpty());
        }
    }

    // Computed lines carry a formula that the evaluator reads: a built-in call of the sheet's
    // own function numbered by the line's item, or items of the sheet in one level of
    // parentheses. A formula reads only lines that the pass has already computed or that are
    // not computed at all.
    void formulasNameItemsOfTheirSheet_data() { addSheets(GridSheets); }
    void formulasNameItemsOfTheirSheet() {
        QFETCH(QString, sheet);
        const QList<ShownLine> lines = shownLines(db(), sheet, 1);
        for (int position = 0; position < lines.size(); ++position) {
            const ShownLine& line = lines[position];
            const bool computed = line.kind == 2 || line.kind == 3;
            QCOMPARE(!line.formula.isEmpty(), computed);
            if (!computed)
                continue;
            const QString what = QStringLiteral("item %1: %2").arg(line.item).arg(line.formula);
            if (line.formula.startsWith(u'#')) {
                QVERIFY2(line.formula == builtInCall("F" + sheet, line.item), qPrintable(what));
                continue;
            }
            QVERIFY2(parsesAsFormula(line.formula), qPrintable(what));
            for (int item : itemsOfFormula(line.formula)) {
                const int source = positionOf(lines, item);
                QVERIFY2(source >= 0, qPrintable(what));
                const int kind = lines[source].kind;
                QVERIFY2(source < position || (kind != 2 && kind != 3), qPrintable(what));
            }
        }
    }

    // Fetched lines name a transport: the built-in one of sheet 07 for items 5 and 9, or a
    // stored line of another sheet, column group 1, whose table keeps that item.
    void transportsNameTheirSource_data() { addSheets(GridSheets); }
    void transportsNameTheirSource() {
        QFETCH(QString, sheet);
        for (const ShownLine& line : shownLines(db(), sheet, 1)) {
            const bool fetched = line.kind == 4 || line.kind == 7;
            QCOMPARE(!line.transport.isEmpty(), fetched);
            if (!fetched)
                continue;
            const QString what = QStringLiteral("item %1: %2").arg(line.item).arg(line.transport);
            if (line.transport.startsWith(u'#')) {
                QVERIFY2(sheet == "07" && (line.item == 5 || line.item == 9), qPrintable(what));
                QCOMPARE(line.transport.mid(1, 6).trimmed(), QStringLiteral("F07"));
                continue;
            }
            QVERIFY2(line.transport.size() >= 11, qPrintable(what));
            const QString source = line.transport.mid(1, 5).trimmed();
            const int item = line.transport.mid(7, 2).toInt();
            QCOMPARE(line.transport.mid(10, 1), QStringLiteral("1"));
            const SheetRow sourceRow = sheetRow(db(), source);
            QVERIFY2(!sourceRow.table.isEmpty(), qPrintable(what));
            QVERIFY2(positionOf(shownLines(db(), source, 1), item) >= 0, qPrintable(what));
            bool hasColumn = false;
            for (const Column& column : tableColumns(db(), sourceRow.table))
                hasColumn =
                    hasColumn || column.name == QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
            QVERIFY2(hasColumn, qPrintable(what));
        }
    }

    void everyMaskAndSymbolKeyExists() {
        const QStringList conditions{
            "Co_Mascara_VCol1 IS NULL OR Co_Mascara_VCol1 NOT IN (SELECT Co_Mascara FROM DIC_MASCARA)",
            "Co_Mascara_ICol1 IS NULL OR Co_Mascara_ICol1 NOT IN (SELECT Co_Mascara FROM DIC_MASCARA)",
            "Co_Simbolo IS NULL OR Co_Simbolo NOT IN (SELECT Co_Simbolo FROM DIC_SIMBOLO)"};
        for (const QString& condition : conditions) {
            QSqlQuery missing =
                db().query("SELECT Nu_Ficha, Nu_Linha_Corrida FROM DIC_LINHAS WHERE " + condition);
            if (missing.next())
                QFAIL(qPrintable(
                    QStringLiteral("sheet %1 line %2: %3")
                        .arg(missing.value(0).toString(), missing.value(1).toString(), condition)));
        }
    }

    // What the Simples computation, the verification and the receipt read: every item once,
    // typed where the computation expects a typed value, the rate lines typed-or-computed
    // (their carried values are compared), the other computed items calling their function.
    void simplesItemsAreWhereTheComputationLooks_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QList<int>>("typed");
        QTest::addColumn<QList<int>>("rates");
        QTest::addColumn<QList<int>>("functions");
        QTest::addColumn<QList<int>>("sums");
        QTest::newRow("04A") << "04A" << QList<int>{1, 3, 20, 21} << QList<int>{8, 11, 14, 17}
                             << QList<int>{4, 5, 6, 7, 9, 10, 12, 13, 15, 16, 18, 22} << QList<int>{19};
        QTest::newRow("04B") << "04B" << QList<int>{1, 2, 3, 6, 9, 14, 17, 22, 25, 30, 33, 38, 39}
                             << QList<int>{7, 10, 15, 18, 23, 26, 31, 34}
                             << QList<int>{4, 5, 8, 11, 13, 16, 19, 21, 24, 27, 29, 32, 35, 40}
                             << QList<int>{12, 20, 28, 36, 37};
    }
    void simplesItemsAreWhereTheComputationLooks() {
        QFETCH(QString, sheet);
        QFETCH(QList<int>, typed);
        QFETCH(QList<int>, rates);
        QFETCH(QList<int>, functions);
        QFETCH(QList<int>, sums);
        const QList<ShownLine> lines = shownLines(db(), sheet, 1);
        QMap<int, ShownLine> byItem;
        for (const ShownLine& line : lines) {
            if (line.item == 0)
                continue;
            QVERIFY2(!byItem.contains(line.item), qPrintable(QString::number(line.item)));
            byItem.insert(line.item, line);
        }
        QCOMPARE(byItem.size(), typed.size() + rates.size() + functions.size() + sums.size());
        for (int item : typed)
            QCOMPARE(byItem.value(item).kind, 1);
        for (int item : rates) {
            QCOMPARE(byItem.value(item).kind, 3);
            QCOMPARE(byItem.value(item).formula, builtInCall("F" + sheet, item));
        }
        for (int item : functions) {
            QCOMPARE(byItem.value(item).kind, 2);
            QCOMPARE(byItem.value(item).formula, builtInCall("F" + sheet, item));
        }
        for (int item : sums) {
            QCOMPARE(byItem.value(item).kind, 2);
            QVERIFY(!byItem.value(item).formula.startsWith(u'#'));
        }
    }

    // The profile replaces captions by running line and blanks lines by item: both must hit
    // the lines meant.
    void profileAdjustmentsFindTheirLines_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("item");
        QTest::newRow("04A agreement heading") << "04A" << 22 << 0;
        QTest::newRow("04A tax up to the agreement limit") << "04A" << 25 << 12;
        QTest::newRow("04B agreement heading") << "04B" << 25 << 0;
        QTest::newRow("04B revenue up to the agreement limit") << "04B" << 26 << 13;
        QTest::newRow("04B tax up to the agreement limit") << "04B" << 33 << 20;
    }
    void profileAdjustmentsFindTheirLines() {
        QFETCH(QString, sheet);
        QFETCH(int, running);
        QFETCH(int, item);
        for (int presentation : {1, 2}) {
            const QList<ShownLine> lines = shownLines(db(), sheet, presentation);
            const auto line = std::find_if(lines.cbegin(), lines.cend(),
                                           [&](const ShownLine& l) { return l.running == running; });
            QVERIFY(line != lines.cend());
            QCOMPARE(line->item, item);
            QCOMPARE(line->kind == 0, item == 0);
        }
    }

    void blankedItemsAreValueLines_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("04A small company") << "04A" << 7 << 9;
        QTest::newRow("04A no agreement") << "04A" << 10 << 12;
        QTest::newRow("04B small company") << "04B" << 5 << 12;
        QTest::newRow("04B no agreement") << "04B" << 13 << 20;
        QTest::newRow("07 no foreign assets") << "07" << 9 << 9;
    }
    void blankedItemsAreValueLines() {
        QFETCH(QString, sheet);
        QFETCH(int, first);
        QFETCH(int, last);
        const QList<ShownLine> lines = shownLines(db(), sheet, 1);
        for (int item = first; item <= last; ++item) {
            const int position = positionOf(lines, item);
            QVERIFY2(position >= 0, qPrintable(QString::number(item)));
            QVERIFY(lines[position].kind >= 1 && lines[position].kind <= 4);
        }
    }

    // The grid is as tall as the lines the screen and the printout load, the columns are the
    // twelve months or the one annual value, and the cursor starts on a typed line.
    void gridSheetsMatchTheirLines_data() { addSheets(GridSheets); }
    void gridSheetsMatchTheirLines() {
        QFETCH(QString, sheet);
        const SheetRow row = sheetRow(db(), sheet);
        const QList<ShownLine> screen = shownLines(db(), sheet, 1);
        QCOMPARE(row.maxLines, screen.size());
        QCOMPARE(shownLines(db(), sheet, 2).size(), screen.size());
        QCOMPARE(row.maxColumns, row.period == "M" ? 13 : 2);
        QCOMPARE(row.lastInputColumn, row.maxColumns);
        QVERIFY(row.focusLine >= 0 && row.focusLine < screen.size());
        QCOMPARE(screen[row.focusLine].kind, 1);
    }

    // The grid of sheet 07 shows the ten yearly values under the names the receipt prints.
    void generalInformationUsesTheReceiptNames() {
        const QStringList receipt{"01.Estoque Inicial",
                                  "02.Estoque Final",
                                  "03.Saldo em Caixa/Banco no Início do Ano-calendário",
                                  "04.Saldo em Caixa/Banco no Final do Ano-calendário",
                                  "05.Total de Rendimentos Atribuídos aos Sócios ou Titular",
                                  "06.Total de Compras no Ano-calendário",
                                  "07.Total de Despesas no Ano-calendário",
                                  "08.Total de Rend. e Ganhos de Aplic. Financ.: Renda Fixa/Renda Variável",
                                  "09.Variação Patrimonial Referente aos Ativos no Exterior",
                                  "10.Ganhos de Capital"};
        const QList<ShownLine> lines = shownLines(db(), "07", 1);
        for (int item = 1; item <= receipt.size(); ++item) {
            const int position = positionOf(lines, item);
            QVERIFY(position >= 0);
            QCOMPARE(lines[position].caption, receipt[item - 1]);
        }
    }

    void sheetsSitInTheirFolders() {
        const QMap<QString, QString> expected{
            {"01", "Cadastro"},    {"02", "Cadastro"},    {"03", "Cadastro"},    {"04A", "Simples"},
            {"04B", "Simples"},    {"05", "Informações"}, {"06", "Informações"}, {"07", "Informações"},
            {"08", "Informações"}, {"09", "Informações"}, {"10", "Informações"}};
        QMap<QString, QString> found;
        QSqlQuery query = db().query("SELECT a.Nu_Ficha, b.No_Pasta FROM DIC_FICHAS a, DIC_PASTAS b "
                                     "WHERE a.Nu_Pasta = b.Nu_Pasta");
        while (query.next()) {
            if (expected.contains(query.value(0).toString()))
                found.insert(query.value(0).toString(), query.value(1).toString());
        }
        QCOMPARE(found, expected);
    }
};

VORA_TEST_GUILESS_MAIN(TestDictionaryData)
#include "tst_DictionaryData.moc"
