/*
 * Tests readDeliveredDeclarations, which scans a delivery folder for the declaration folders of
 * one exercise year and turns each sound delivery file into a DeliveredDeclaration row.
 * DeliveredFolder extends DeliveryFixture so a test can write the open declaration's file, add and
 * deliver other companies' declarations, and read the folder back. Tests then damage or rename
 * files, plant folders and receipt complements, and check which rows come back, their fields,
 * their order and which folders the read leaves or removes. isDeclarationFolderName is also
 * checked alone against accepted and rejected folder names.
 */
#include "DeliveryFixture.h"
#include "TestMain.h"
#include "delivery/DeclarationDelivery.h"
#include "delivery/DeliveredDeclarations.h"
#include "store/DeclarationRegistry.h"
#include "store/SheetRows.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vora;
using vora::test::DeliveryFixture;

namespace {

// The exercise year passed to every read; folders of another edition are expected to be left out.
const QString kExerciseYear = QStringLiteral("2005");

// A data folder with the fixture's declaration, to which further declarations are added and
// written for delivery as the confirmation dialog writes them.
struct DeliveredFolder : DeliveryFixture {
    explicit DeliveredFolder(const QVariantMap& columns = {})
        : DeliveryFixture(columns) {
        // The fixture's declaration gets a representative before any write, as the other delivery
        // tests do before writing a full file.
        addRepresentative();
    }

    // Writes the file of the open declaration to the program's folder; its path.
    QString deliverOpen() {
        // qFatal stops the whole run here because QVERIFY returns void and cannot be used in a
        // function that returns the path.
        const DeliveryOutcome outcome = DeclarationDelivery(session).write();
        if (outcome.status != DeliveryStatus::Written)
            qFatal("the delivery file was not written");
        return outcome.path;
    }

    // Adds a declaration of another company, opens it and writes its file; its path.
    QString deliverAnother(const QString& cnpj, const QString& name) {
        // Registers a second company's declaration in the same data folder, with its own CNPJ and
        // name over the default registration columns.
        const int other =
            data.insertDeclaration(registration({{"Nu_CNPJ", cnpj}, {"No_Nome_Empresarial", name}}));
        // Opening it makes it the session's current declaration, so the sheet rows, the
        // representative and the written file that follow all belong to it; a caller must reopen
        // the first declaration to write that one again.
        DeclarationRegistry(session).open(other);
        SheetRows(database()).createForNewDeclaration(session.declaration().current(), session.sheetList());
        // Gives the new declaration its own representative row, bound to its key, as the
        // constructor does for the fixture's declaration.
        database().execute("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                           "Nu_CPF_Representante) VALUES (?, 'ANA LIMA', '98765432100')",
                           {other});
        return deliverOpen();
    }

    QList<DeliveredDeclaration> read() const {
        return readDeliveredDeclarations(data.folder().deliveryFolder(), kExerciseYear);
    }
};

// Names are trimmed because each row holds the name padded to 60 characters.
QStringList namesOf(const QList<DeliveredDeclaration>& rows) {
    QStringList names;
    for (const DeliveredDeclaration& row : rows)
        names.append(row.name.trimmed());
    return names;
}

// Reads the whole file, lets the caller change the bytes, truncates with resize(0) and writes the
// result back, so a change that shortens the bytes leaves no old tail behind.
void rewrite(const QString& path, const std::function<void(QByteArray&)>& change) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    QVERIFY(file.resize(0));
    QVERIFY(file.write(bytes) == bytes.size());
}

// Opening for writing creates an empty file, enough for a file whose presence alone matters.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestDeliveredDeclarations : public QObject {
    Q_OBJECT

private slots:
    void rowHoldsTheHeaderColumns_data() {
        QTest::addColumn<QVariantMap>("columns");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("eventDate");
        QTest::newRow("calendar year") << QVariantMap{} << "0"
                                       << "0"
                                       << "00000000";
        QTest::newRow("extinction in 2005")
            << QVariantMap{{"In_SituacaoDeclaracao", "1"}, {"In_Evento", "1"}, {"Da_Evento", "15032005"}}
            << "1"
            << "1"
            << "15032005";
    }
    // Writes one file and reads it back, checking each column taken from its header: the name is
    // padded to 60, the event date is "00000000" for a calendar-year declaration, and the database
    // version is any three digits.
    void rowHoldsTheHeaderColumns() {
        QFETCH(QVariantMap, columns);
        QFETCH(QString, situation);
        QFETCH(QString, event);
        QFETCH(QString, eventDate);
        DeliveredFolder folder(columns);
        const QString path = folder.deliverOpen();

        const QList<DeliveredDeclaration> rows = folder.read();
        QCOMPARE(rows.size(), 1);
        const DeliveredDeclaration& row = rows.constFirst();
        QCOMPARE(row.cnpj, QString("12345678000195"));
        QCOMPARE(row.name, QString("ALFA COMERCIO LTDA").leftJustified(60));
        QCOMPARE(row.type, QString("0"));
        QCOMPARE(row.rectifying, QString("0"));
        QCOMPARE(row.situation, situation);
        QCOMPARE(row.event, event);
        QCOMPARE(row.eventDate, eventDate);
        QCOMPARE(row.filePath, path);
        QCOMPARE(row.folder(), QFileInfo(path).absolutePath());
        QVERIFY2(QRegularExpression("^[0-9]{3}$").match(row.databaseVersion).hasMatch(),
                 qPrintable(row.databaseVersion));
        QCOMPARE(row.transmittedText(), QString("Não"));
        // The masked CNPJ groups the 14 digits as 12.345.678/0001-95.
        QCOMPARE(row.listed().maskedCnpj(), QString("12.345.678/0001-95"));
    }

    // Only a folder named as a declaration's is cleared away, and only when it holds no file.
    void emptyDeclarationFolderIsRemoved() {
        // Reading has a side effect: the empty folder with a declaration's name is deleted, while
        // the foreign folder and the folder of the one delivered file stay.
        DeliveredFolder folder;
        folder.deliverOpen();
        const QDir base(folder.data.folder().deliveryFolder());
        const QString empty = "22333444000100-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL";
        const QString foreign = "copias antigas";
        QVERIFY(base.mkdir(empty));
        QVERIFY(base.mkdir(foreign));

        QCOMPARE(folder.read().size(), 1);
        QVERIFY(!base.exists(empty));
        QVERIFY(base.exists(foreign));
    }

    void fileThatIsNotASoundDeliveryFileIsLeftOut_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a record changed") << "record";
        QTest::newRow("the header changed") << "header";
        QTest::newRow("the last record cut short") << "cut";
        QTest::newRow("named as no delivery file") << "name";
    }
    void fileThatIsNotASoundDeliveryFileIsLeftOut() {
        QFETCH(QString, damage);
        DeliveredFolder folder;
        const QString path = folder.deliverOpen();
        // Each damage flips one byte between 'A' and 'B' so it always changes: offset 260 lies in
        // a record after the header, offset 45 in the header.
        if (damage == "record")
            rewrite(path, [](QByteArray& bytes) { bytes[260] = bytes.at(260) == 'A' ? 'B' : 'A'; });
        else if (damage == "header")
            rewrite(path, [](QByteArray& bytes) { bytes[45] = bytes.at(45) == 'A' ? 'B' : 'A'; });
        else if (damage == "cut")
            rewrite(path, [](QByteArray& bytes) { bytes.chop(7); });
        else
            QVERIFY(QFile::rename(path, QFileInfo(path).absolutePath() + "/DECLARACAO.DEC"));

        QCOMPARE(folder.read().size(), 0);
        QVERIFY(QFileInfo(path).absoluteDir().exists()); // a folder with a file stays
    }

    // A receipt complement under either of its names makes the declaration transmitted, and
    // the transmitted ones come after the others whatever their names.
    void transmittedDeclarationsComeLast_data() {
        QTest::addColumn<QString>("complement");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("transmitted");
        QTest::newRow("none") << "" << QStringList{"ALFA COMERCIO LTDA", "BETA SERVICOS LTDA"}
                              << QStringList{"Não", "Não"};
        QTest::newRow("named as the file")
            << "full" << QStringList{"BETA SERVICOS LTDA", "ALFA COMERCIO LTDA"} << QStringList{"Não", "Sim"};
        QTest::newRow("short name") << "short" << QStringList{"BETA SERVICOS LTDA", "ALFA COMERCIO LTDA"}
                                    << QStringList{"Não", "Sim"};
    }
    // BETA is delivered first, then the first declaration is reopened by its key and written, so
    // both files exist before any complement is added.
    void transmittedDeclarationsComeLast() {
        QFETCH(QString, complement);
        QFETCH(QStringList, names);
        QFETCH(QStringList, transmitted);
        DeliveredFolder folder;
        folder.deliverAnother("11222333000181", "BETA SERVICOS LTDA");
        DeclarationRegistry(folder.session).open(folder.key);
        const QFileInfo alfa(folder.deliverOpen());
        if (complement == "full")
            touch(alfa.absolutePath() + "/" + alfa.completeBaseName() + ".REC");
        else if (complement == "short")
            touch(alfa.absolutePath() + "/" + alfa.fileName().left(8) + ".REC");

        // Without a complement ALFA comes before BETA; a complement in either form moves ALFA last
        // and shows "Sim" for it.
        const QList<DeliveredDeclaration> rows = folder.read();
        QCOMPARE(namesOf(rows), names);
        QStringList shown;
        for (const DeliveredDeclaration& row : rows)
            shown.append(row.transmittedText());
        QCOMPARE(shown, transmitted);
    }

    void folderNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("as written") << "12345678000195-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL" << true;
        QTest::newRow("lower case") << "12345678000195-kovalter-2005-2005-retif-simples-extinção" << true;
        QTest::newRow("13 digits") << "1234567800019-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL" << false;
        QTest::newRow("another edition") << "12345678000195-KOVALTER-2004-2004-ORIGI-SIMPLES-NORMAL" << false;
        QTest::newRow("taxation too short") << "12345678000195-KOVALTER-2005-2004-ORIGI-SIMPLE" << false;
    }
    // Names match regardless of letter case, but need 14 CNPJ digits, the 2005 edition and the
    // complete taxation part.
    void folderNames() {
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(isDeclarationFolderName(name), matches);
    }
};

VORA_TEST_GUILESS_MAIN(TestDeliveredDeclarations)
#include "tst_DeliveredDeclarations.moc"
