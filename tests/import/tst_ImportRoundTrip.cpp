/*
 * Round-trip tests for delivery and import. A declaration is built through the command-line
 * fixture, shown as JSON, delivered to a file, deleted and imported again. The JSON shown
 * afterwards must match the JSON shown before, once comparable() drops the keys and import marks
 * and folds texts as the file carries them. The second test imports each golden delivery file into
 * a fresh folder and compares the result with the declaration that file was written from.
 * firstDifference names the first differing JSON path, so a failure points at one field.
 */
#include "../delivery/GoldenDeclarations.h"
#include "ImportFixture.h"
#include "TestMain.h"
#include "delivery/DeliveryText.h"

#include <QJsonArray>

using namespace vora;
using namespace vora::test;

namespace {

// A Tarvo request number of the CNPJ for May 2004.
QString tarvoNumber(const QString& cnpj) {
    // The first eight CNPJ characters after a fixed head get two check digits, each computed over
    // the text built so far; those two digits end the number after the head and two fixed parts,
    // and two more check digits close it.
    const QString head = QStringLiteral("1234567890");
    QString composite = cnpj.left(8) + head;
    composite += Calcula_DV11(composite, 19, 9);
    composite += Calcula_DV11(composite, 20, 9);
    QString number = head + QStringLiteral("000504") + QStringLiteral("1300") + composite.right(2);
    number += Calcula_DV11(number, 23, 9);
    number += Calcula_DV11(number, 24, 9);
    return number;
}

// The body is padded with two zeros whose positions, 10 and 11, are then overwritten with check
// digits; the second is computed after the first is in place. For the ten-character body used
// below, these are the last two characters.
QString receipt(const QString& body) {
    QString number = body + "00";
    number[10] = Calcula_DV11(number, 11, 9).at(0);
    number[11] = Calcula_DV11(number, 12, 9).at(0);
    return number;
}

// A text as the delivery file carries it: accents folded, upper case.
QJsonValue asCarried(const QJsonValue& value) {
    // Strings are folded by TestaCaracterValido under the write rule, which works on the local
    // copy that is returned; arrays and objects are rebuilt item by item, and numbers, booleans
    // and null pass unchanged.
    if (value.isString()) {
        QString text = value.toString();
        TestaCaracterValido(text, CharacterRule::Write);
        return text;
    }
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(asCarried(item));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object;
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            object.insert(it.key(), asCarried(it.value()));
        return object;
    }
    return value;
}

// What stays the same through delivery and import: everything but the keys and the mark of an
// imported declaration, with the texts as the file carries them.
QJsonObject comparable(QJsonObject shown) {
    // Only "profile" and "sheets" are folded; any other top-level member is compared exactly as
    // shown.
    shown.remove("id");
    QJsonObject profile = asCarried(shown.value("profile")).toObject();
    profile.remove("In_Declaracao");
    profile.remove("In_Importacao");
    shown.insert("profile", profile);
    shown.insert("sheets", asCarried(shown.value("sheets")));
    return shown;
}

// The first place where two JSON values part, as a path.
QString firstDifference(const QJsonValue& a, const QJsonValue& b, const QString& path = {}) {
    // Objects are walked over the union of both key sets, so a key on one side only differs from
    // an undefined value. Equal-size arrays recurse by index, building paths such as
    // "/sheets/1/..."; arrays of other sizes and all other pairs are compared whole. Each side is
    // wrapped in a one-element array before printing, because QJsonDocument holds only arrays or
    // objects.
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        QStringList keys = x.keys() + y.keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            if (const QString difference = firstDifference(x.value(key), y.value(key), path + "/" + key);
                !difference.isEmpty())
                return difference;
        return {};
    }
    if (a.isArray() && b.isArray() && a.toArray().size() == b.toArray().size()) {
        for (qsizetype i = 0; i < a.toArray().size(); ++i)
            if (const QString difference =
                    firstDifference(a.toArray().at(i), b.toArray().at(i), path + "/" + QString::number(i));
                !difference.isEmpty())
                return difference;
        return {};
    }
    return a == b ? QString()
                  : QStringLiteral("%1: %2 / %3")
                        .arg(path,
                             QString::fromUtf8(QJsonDocument(QJsonArray{a}).toJson(QJsonDocument::Compact)),
                             QString::fromUtf8(QJsonDocument(QJsonArray{b}).toJson(QJsonDocument::Compact)));
}

using Filling = std::function<QString(CliFolder&)>;

QString plain(CliFolder& folder) {
    return fillPlainDeclaration(folder);
}

QString everyListSheet(CliFolder& folder) {
    // Turns on the options that open the list sheets, then adds one row to each of sheets 05, 06,
    // 08 and 09 and sets cells on 04A, 07 and 10; amounts are typed with a dot for thousands and a
    // comma for decimals.
    const QString key = fillPlainDeclaration(folder, {"--ativos-exterior", "--refis", "--ipi", "--icms",
                                                      "--convenio-estado", "03", "--limite-estado"});
    folder.must({"rows", key, "05", "add", "Co_Tipo_Bem=0102", "Co_Pais=607", "No_Descricao=Casa no Porto",
                 "Va_AnoAnterior=70.000,00", "Va_AnoCalendario=80.000,00"});
    folder.must(
        {"rows", key, "06", "add", "Nu_CPF=11144477735", "No_PF=Bruno Souza", "Va_Rendimentos=50,00"});
    folder.must({"rows", key, "08", "add", "In_Mes=01", "Va_Compensado_Debito=10,00",
                 "Nu_Processo=" + tarvoNumber("11222333000181")});
    folder.must({"rows", key, "09", "add", "In_Mes=01", "Va_Suspenso_Debito=75,50", "In_Motivo_Suspensao=1",
                 "Nu_Processo=A1", "Nu_Vara=1", "No_Municipio=Natal", "Co_UF=RN"});
    folder.must({"set", key, "04A", "20", "1", "10,00"});
    folder.must({"set", key, "04A", "21", "1", "75,50"});
    folder.must({"set", key, "04A", "3", "4", "25.000,00"});
    folder.must({"set", key, "07", "1", "0", "5.000,00"});
    folder.must({"set", key, "07", "11", "0", "3"});
    folder.must({"set", key, "10", "1", "2", "500,00"});
    return key;
}

QString rectifying(CliFolder& folder) {
    // A rectifying declaration is given a receipt number built by receipt(), so its check digits
    // are consistent.
    return fillPlainDeclaration(folder, {"--retificadora", "--recibo", receipt("1234567890")});
}

QString specialSituation(CliFolder& folder) {
    return fillPlainDeclaration(folder, {"--year", "2005", "--event", "1", "--event-date", "3006"});
}

QString majoratedPercentages(CliFolder& folder) {
    const QString key = fillPlainDeclaration(folder, {"--majorados", "--iss", "--convenio-municipio", "02"});
    folder.must({"set", key, "04B", "1", "1", "10.000,00"});
    folder.must({"set", key, "04B", "6", "1", "10.000,00"});
    return key;
}

QString accentedNames(CliFolder& folder) {
    const QString key = fillPlainDeclaration(folder);
    folder.must({"edit", key, "No_Nome_Empresarial=Razão São João Ltda", "No_Logradouro=Praça da Conceição",
                 "No_Representante=José Conceição Müller"});
    return key;
}

// Runs "show --json" against any data folder, for the golden fixture's folder, which is not a
// CliFolder.
QJsonObject shownJson(const QString& dataFolder, int key) {
    return runCli(dataFolder, {"show", QString::number(key), "--json"}).json().object();
}

// Imports a file into the folder through the command line: the imported declaration as shown,
// or an empty object (and a failed check) when the import refused it or listed errors.
QJsonObject imported(CliFolder& folder, const QString& file) {
    // A non-zero status or a non-empty error list returns an empty object, which the callers turn
    // into a failed check; only the first outcome of the JSON array is read, and its id is the key
    // of the new declaration.
    const CliFolder::Run run = folder.cli({"import", file, "--json"});
    if (run.status != 0) {
        qWarning("import failed (status %d): %s", run.status, qPrintable(run.err + run.out));
        return {};
    }
    const QJsonObject outcome = run.json().array().at(0).toObject();
    const QJsonArray errors = outcome.value("errors").toArray();
    if (!errors.isEmpty()) {
        qWarning("import errors: %s", QJsonDocument(errors).toJson(QJsonDocument::Compact).constData());
        return {};
    }
    return folder.show(QString::number(outcome.value("id").toInt()));
}

} // namespace

class TestImportRoundTrip : public QObject {
    Q_OBJECT

private slots:
    // A declaration delivered, deleted and imported again is the declaration it was, as far as
    // the file carries it: upper case without accents.
    void aDeliveredDeclarationComesBack_data() {
        QTest::addColumn<Filling>("fill");
        QTest::newRow("plain") << Filling(plain);
        QTest::newRow("every list sheet, Refis, convênio") << Filling(everyListSheet);
        QTest::newRow("rectifying") << Filling(rectifying);
        QTest::newRow("special situation") << Filling(specialSituation);
        QTest::newRow("majorated percentages") << Filling(majoratedPercentages);
        QTest::newRow("accented names") << Filling(accentedNames);
    }
    void aDeliveredDeclarationComesBack() {
        QFETCH(Filling, fill);
        CliFolder folder;
        // The fill function returns the key of the declaration it built, which every later step
        // uses.
        const QString key = fill(folder);
        const QJsonObject before = folder.show(key);
        const QString file = folder.deliver(key);
        QVERIFY2(QFile::exists(file), qPrintable(file));
        // The original is deleted before the import, so the declaration shown afterwards can only
        // come from the file.
        folder.must({"delete", key});

        const QJsonObject after = imported(folder, file);
        QVERIFY(!after.isEmpty());
        // The import mark is checked here because comparable() removes it before the two sides are
        // compared.
        QCOMPARE(after.value("profile").toObject().value("In_Importacao").toString(), QString("1"));
        const QString difference = firstDifference(comparable(before), comparable(after));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Each golden delivery file imports without an error row into a data folder of its own and
    // gives back the declaration it was written from.
    void aGoldenFileComesBack_data() {
        QTest::addColumn<int>("index");
        for (qsizetype i = 0; i < goldenDeclarations().size(); ++i)
            QTest::newRow(goldenDeclarations().at(i).file) << int(i);
    }
    void aGoldenFileComesBack() {
        QFETCH(int, index);
        const GoldenDeclaration& golden = goldenDeclarations().at(index);
        // The fixture rebuilds, in a data folder of its own, the declaration the golden file was
        // written from; the import then goes into a separate, fresh CliFolder.
        DeliveryFixture written(golden.columns);
        golden.fill(written);
        const QJsonObject before = shownJson(written.data.folder().path(), written.key);
        QVERIFY(!before.isEmpty());

        CliFolder folder;
        const QJsonObject after = imported(folder, goldenPath(golden.file));
        QVERIFY(!after.isEmpty());
        const QString difference = firstDifference(comparable(before), comparable(after));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

VORA_TEST_GUILESS_MAIN(TestImportRoundTrip)
#include "tst_ImportRoundTrip.moc"
