#include "DeliveryFixture.h"

#include <QFile>
#include <QtTest>
#include <functional>

using namespace vora;
using vora::test::DeliveryFixture;

namespace {

// A declaration kept as a golden file: its DECLARACAO columns and how its sheets are filled.
struct GoldenCase {
    const char* file;
    QVariantMap columns;
    std::function<void(DeliveryFixture&)> fill;
};

void fillEverySheet(DeliveryFixture& d) {
    d.addRepresentative();
    for (int month = 1; month <= 12; ++month) {
        d.setMonthLine("APURACAO_SIMPLES_04A", month, 1, 10000.0 + month);
        d.setMonthLine("APURACAO_SIMPLES_04A", month, 3, 10000.0 + month);
        d.setMonthLine("APURACAO_SIMPLES_04A", month, 19, 300.15 + month);
        d.setMonthLine("APURACAO_SIMPLES_04A", month, 22, 300.15 + month);
        d.setMonthLine("PJ_INFORMACOES_REFIS", month, 1, 500.5);
    }
    d.database().execute("UPDATE APURACAO_SIMPLES_04A SET Lin08PercCalc = 0.0525, Lin14PercCalc = 0.054 "
                         "WHERE In_Declaracao = ?",
                         {d.key});
    for (int line = 1; line <= 10; ++line)
        d.setYearlyLine(line, 1000.25 * line);
    d.setYearlyLine(11, "5");
    d.setYearlyLine(12, "7");
    d.insertRow("PJ_BENS_EXTERIOR", {{"Nu_Ordem", 1},
                                     {"Co_Tipo_Bem", "0101"},
                                     {"No_Tipo_Bem", "IMOVEL"},
                                     {"Co_Pais", "249"},
                                     {"No_PAIS", "ESTADOS UNIDOS"},
                                     {"No_Descricao", "APARTAMENTO EM MIAMI"},
                                     {"Va_AnoAnterior", 150000.0},
                                     {"Va_AnoCalendario", 155000.5}});
    d.insertRow("DIRIGENTES_SOCIOS_TITULAR", {{"N", 2},
                                              {"Nu_CPF", "11144477735"},
                                              {"No_PF", "BRUNO SOUZA"},
                                              {"Va_Percentual_Total", 40.0},
                                              {"Va_Lucro", 8000.0},
                                              {"Va_Rendimentos", 1200.0},
                                              {"Va_IR_Retido_Fonte", 0.0}});
    d.insertRow("DIRIGENTES_SOCIOS_TITULAR", {{"N", 1},
                                              {"Nu_CPF", "98765432100"},
                                              {"No_PF", "ANA LIMA"},
                                              {"Va_Percentual_Total", 60.0},
                                              {"Va_Lucro", 12000.0}});
    d.insertRow("COMPENSACOES", {{"N", 1},
                                 {"In_Mes", "03"},
                                 {"Va_Compensado_Debito", 150.0},
                                 {"In_Tipo_Processo", "1"},
                                 {"Nu_Processo", "10880123456200417"},
                                 {"In_Medida_Judicial", "0"}});
    d.insertRow("EXIGIBILIDADE_SUSPENSA", {{"N", 1},
                                           {"In_Mes", "05"},
                                           {"Va_Suspenso_Debito", 75.5},
                                           {"In_Motivo_Suspensao", "1"},
                                           {"In_Tipo_Suspensao", true},
                                           {"Nu_Processo", "200461000012345"},
                                           {"Nu_Vara", "3"},
                                           {"No_Municipio", "SAO PAULO"},
                                           {"Co_UF", "SP"}});
}

void fillRectifying(DeliveryFixture& d) {
    d.addRepresentative();
    d.setMonthLine("APURACAO_SIMPLES_04B", 2, 1, 20000.0);
    d.setMonthLine("APURACAO_SIMPLES_04B", 2, 3, 20000.0);
    d.setMonthLine("APURACAO_SIMPLES_04B", 2, 37, 1080.0);
    d.setMonthLine("APURACAO_SIMPLES_04B", 2, 40, 1080.0);
    d.database().execute("UPDATE APURACAO_SIMPLES_04B SET Lin07PercCalc = 0.054 WHERE In_Declaracao = ?",
                         {d.key});
}

void fillEvent(DeliveryFixture& d) {
    d.addRepresentative();
    d.setMonthLine("APURACAO_SIMPLES_04A", 6, 3, 4321.09);
}

void fillAccents(DeliveryFixture& d) {
    d.addRepresentative(QStringLiteral("José Conceição Müller"));
    d.insertRow("DIRIGENTES_SOCIOS_TITULAR", {{"N", 1},
                                              {"Nu_CPF", "98765432100"},
                                              {"No_PF", QStringLiteral("Inês Ávila Gonçalves")},
                                              {"Va_Percentual_Total", 100.0}});
}

void fillNegatives(DeliveryFixture& d) {
    d.addRepresentative();
    d.setMonthLine("APURACAO_SIMPLES_04A", 1, 3, -1234.56);
    d.setMonthLine("APURACAO_SIMPLES_04A", 1, 20, -0.01);
    d.setMonthLine("APURACAO_SIMPLES_04A", 1, 22, 99999999999.99);
    d.setYearlyLine(4, -250.0);
    d.insertRow("DIRIGENTES_SOCIOS_TITULAR", {{"N", 1},
                                              {"Nu_CPF", "98765432100"},
                                              {"No_PF", "ANA LIMA"},
                                              {"Va_Percentual_Total", 100.0},
                                              {"Va_Lucro", -5000.75}});
}

const QList<GoldenCase>& goldenCases() {
    static const QList<GoldenCase> cases{
        {"minimal.DEC", {}, [](DeliveryFixture& d) { d.keepOnlyTheFirstSheet(); }},
        {"every-sheet.DEC",
         {{"In_AtivosExterior", "1"}, {"In_Refis", "1"}, {"In_IPI", "1"}, {"In_ICMS", "1"}},
         fillEverySheet},
        {"rectifying.DEC",
         {{"In_Retificadora", "1"},
          {"Nu_ReciboRetificadora", "123456789012"},
          {"In_PercentuaisMajorados", "1"}},
         fillRectifying},
        {"special-situation.DEC",
         {{"In_SituacaoDeclaracao", "1"},
          {"In_Evento", "1"},
          {"Da_Evento", "30062005"},
          {"Da_PeriodoFinal", "3006"},
          {"In_MesesPeriodo", "111111000000"},
          {"Nu_MesesPeriodo", 6},
          {"Nu_UltMesPeriodo", 6}},
         fillEvent},
        {"accented-names.DEC",
         {{"No_Nome_Empresarial", QStringLiteral("Razão São João Ltda")},
          {"No_Logradouro", QStringLiteral("Praça da Conceição")},
          {"No_Bairro", QStringLiteral("Jardim Éden")}},
         fillAccents},
        {"negative-amounts.DEC", {}, fillNegatives},
    };
    return cases;
}

QString goldenPath(const QString& file) {
    return QStringLiteral(VORA_SOURCE_DIR "/tests/delivery/golden/") + file;
}

// The first line where the two files part, shown as a unified diff shows it.
QString firstDifference(const QByteArray& expected, const QByteArray& actual) {
    const QList<QByteArray> want = expected.split('\n');
    const QList<QByteArray> got = actual.split('\n');
    for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i) {
        if (want.value(i) != got.value(i)) {
            return QStringLiteral("first difference at line %1\n-%2\n+%3")
                .arg(i + 1)
                .arg(QString::fromLatin1(want.value(i).trimmed()),
                     QString::fromLatin1(got.value(i).trimmed()));
        }
    }
    return QStringLiteral("the files differ only in their line ends");
}

// The length of each line by its record type, with the checksum; sheet records by the
// dictionary (the Simples sheet and R80 by the declaration's letter, "A" or "B").
int expectedLength(Database& database, const QByteArray& line, const QString& simplesLetter) {
    static const QList<std::pair<QByteArray, int>> fixed{{"R88", 74},     {"T9", 102},     {"KOVALTER", 395},
                                                         {"REC000", 174}, {"RECREP", 156}, {"REC", 91},
                                                         {"R9", 142}};
    for (const auto& [start, length] : fixed) {
        if (line.startsWith(start))
            return length;
    }
    QString code = QString::fromLatin1(line.mid(1, 2));
    if (code == "04" || code == "80")
        code += simplesLetter;
    return database.scalar("SELECT Nu_Tamanho_Registro FROM DIC_FICHAS WHERE Nu_Ficha = ?", {code}).toInt() -
           2;
}

} // namespace

class TestDeliveryGolden : public QObject {
    Q_OBJECT

private slots:
    void matchesItsGoldenFile_data() {
        QTest::addColumn<int>("index");
        for (qsizetype i = 0; i < goldenCases().size(); ++i)
            QTest::newRow(goldenCases().at(i).file) << int(i);
    }
    void matchesItsGoldenFile() {
        QFETCH(int, index);
        const GoldenCase& golden = goldenCases().at(index);
        DeliveryFixture declaration(golden.columns);
        golden.fill(declaration);
        const QByteArray written = declaration.write();
        QCOMPARE(declaration.lastResult, DeliveryFileWriter::Result::Written);

        const QString path = goldenPath(golden.file);
        if (qEnvironmentVariableIntValue("VORA_UPDATE_GOLDEN") == 1) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(written), written.size());
            qInfo("golden file written: %s", qPrintable(path));
        }
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly),
                 qPrintable(path + " is missing (VORA_UPDATE_GOLDEN=1 writes it)"));
        const QByteArray expected = file.readAll();
        QVERIFY2(written == expected, qPrintable(firstDifference(expected, written)));
    }

    // Each golden file read against the layout: line lengths by record type and every checksum
    // recomputed with zlib directly.
    void goldenFilesHoldTheirLayout_data() { matchesItsGoldenFile_data(); }
    void goldenFilesHoldTheirLayout() {
        QFETCH(int, index);
        QFile file(goldenPath(goldenCases().at(index).file));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        vora::test::checkChecksums(content);
        vora::test::TempDataFolder dictionary;
        const QString letter =
            goldenCases().at(index).columns.value("In_PercentuaisMajorados").toString() == "1" ? "B" : "A";
        const QList<QByteArray> lines = vora::test::fileLines(content);
        for (qsizetype i = 1; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).size() == expectedLength(dictionary.database(), lines.at(i), letter),
                     lines.at(i).constData());
    }
};

QTEST_GUILESS_MAIN(TestDeliveryGolden)
#include "tst_DeliveryGolden.moc"
