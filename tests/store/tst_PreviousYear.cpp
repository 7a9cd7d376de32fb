#include "NewDeclarationFixture.h"
#include "PreviousYearFixture.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationRules.h"
#include "store/NewDeclarationStore.h"
#include "store/PreviousYear.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vora;

namespace {

const QString Cnpj = "11222333000181";
using test::PreviousYearFile;

QByteArray hashOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// A new 2004 declaration of the CNPJ, as the dialog creates it before the take-over.
CreatedDeclaration newDeclaration(test::SessionFixture& f) {
    NewDeclarationFields fields;
    fields.cnpjEntry = test::cnpjEntry("11222333");
    fields.periodStart = "0101";
    fields.sizeClassification = "1";
    fields.foreignAssets = true;
    return NewDeclarationStore(f.db(), f.session.dictionary())
        .create(NewDeclarationRules::buildProfile(fields, f.session.years()));
}

} // namespace

class TestPreviousYear : public QObject {
    Q_OBJECT

private slots:
    void defaultFolderIsBesideTheDataFolder() {
        QCOMPARE(PreviousYear::defaultFolder(DataFolder("/dados/VORA2005")), QString("/dados/VORA2004"));
    }

    void registrationSearchPrefersSpecialThenRectifying_data() {
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<QString>("taken");

        QTest::newRow("only one") << "0:0:A"
                                  << "A";
        QTest::newRow("rectifying before original") << "0:0:A,0:1:B,0:0:C"
                                                    << "B";
        QTest::newRow("special before normal") << "0:1:A,1:0:B,0:0:C"
                                               << "B";
        QTest::newRow("special rectifying first") << "1:0:A,1:1:B,0:1:C"
                                                  << "B";
        QTest::newRow("chosen one without sheet 03 is not found") << "0:0:A,1:0:B:norep"
                                                                  << "";
        QTest::newRow("other CNPJ only") << ""
                                         << "";
    }
    void registrationSearchPrefersSpecialThenRectifying() {
        QFETCH(QString, declarations);
        QFETCH(QString, taken);

        PreviousYearFile file;
        file.add(declarations);
        file.add("1:1:Other", "99888777000166");
        PreviousYear previous(file.folder());
        const QString folder = previous.searchRegistrationData(Cnpj);
        QCOMPARE(folder, taken.isEmpty() ? QString() : QDir::toNativeSeparators(file.folder()));
        if (taken.isEmpty())
            return;

        test::SessionFixture f;
        CreatedDeclaration created = newDeclaration(f);
        previous.takeOverRegistrationData(f.db(), created.context.key, created.context);
        QCOMPARE(f.value("DECLARACAO", "No_Nome_Empresarial", created.context.key).toString(), taken);
        QCOMPARE(f.value("REPRESENTANTE_RESPONSAVEL", "No_Representante", created.context.key).toString(),
                 "Rep " + taken);
    }

    void takeOverWritesTextsAndUpdatesTheContext() {
        PreviousYearFile file;
        file.add("0:0:Padaria Central");
        test::SessionFixture f;
        CreatedDeclaration created = newDeclaration(f);
        const int key = created.context.key;
        PreviousYear previous(file.folder());
        QVERIFY(!previous.searchRegistrationData(Cnpj).isEmpty());

        previous.takeOverRegistrationData(f.db(), key, created.context);
        QCOMPARE(created.context.companyName.trimmed(), QString("Padaria Central"));
        QCOMPARE(created.context.legalNatureCode.text(), QString("2062"));
        QCOMPARE(created.context.activityCode.text(), QString("5211701"));
        QCOMPARE(created.context.addressUf.text(), QString("SP"));
        // A value missing in the previous year becomes an empty text, not a null.
        const QVariant email = f.value("DECLARACAO", "No_Email", key);
        QVERIFY(!email.isNull());
        QCOMPARE(email.toString(), QString());
        QVERIFY(!f.value("REPRESENTANTE_RESPONSAVEL", "No_Email_Responsavel", key).isNull());
        QCOMPARE(f.value("REPRESENTANTE_RESPONSAVEL", "No_Responsavel", key).toString(), QString("Contador"));
        // The identification of the new declaration stays its own.
        QCOMPARE(f.value("DECLARACAO", "In_Retificadora", key).toString(), QString("0"));
        QCOMPARE(f.value("DECLARACAO", "In_AtivosExterior", key).toString(), QString("1"));
        QVERIFY(!previous.holdsRegistrationData());
    }

    void foreignAssetsOfTheChosenDeclarationAreCopiedInOrder() {
        PreviousYearFile file;
        const int normal = file.add("0:0:A");
        const int rectifying = file.add("0:1:B:norep");
        file.addAsset(normal, 1, "Casa velha", 10);
        file.addAsset(rectifying, 1, "Casa", 1500.5);
        file.addAsset(rectifying, 2, "Barco", 20);
        test::SessionFixture f;
        const CreatedDeclaration created = newDeclaration(f);
        f.db().execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, No_Descricao) VALUES (?, 'Já digitado')",
                       {created.context.key});

        PreviousYear previous(file.folder());
        QCOMPARE(previous.searchForeignAssets(Cnpj), QDir::toNativeSeparators(file.folder()));
        QCOMPARE(previous.copyForeignAssets(f.db(), created.context.key), 2);

        QSqlQuery rows = f.db().query("SELECT Nu_Ordem, Co_Tipo_Bem, No_PAIS, No_Descricao, Va_AnoCalendario"
                                      " FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ? ORDER BY In_Seq_REG",
                                      {created.context.key});
        QStringList copied;
        while (rows.next())
            copied.append(QStringList{rows.value(0).toString(), rows.value(1).toString(),
                                      rows.value(2).toString(), rows.value(3).toString(),
                                      rows.value(4).toString()}
                              .join('/'));
        QCOMPARE(copied, (QStringList{"///Já digitado/", "1/0011/ARGENTINA/Casa/1500.5",
                                      "2/0011/ARGENTINA/Barco/20"}));
    }

    void noAssetsMeansNothingFound() {
        PreviousYearFile file;
        const int normal = file.add("0:0:A");
        file.add("1:0:B");
        file.addAsset(normal, 1, "Casa", 10); // of a declaration that is not the chosen one
        PreviousYear previous(file.folder());
        QCOMPARE(previous.searchForeignAssets(Cnpj), QString());
        QCOMPARE(previous.heldAssetCount(), 0);
    }

    void unusableFilesMeanNothingFound_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no folder") << "no folder";
        QTest::newRow("no file") << "no file";
        QTest::newRow("a folder in place of the file") << "folder";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("a database without the tables") << "empty database";
    }
    void unusableFilesMeanNothingFound() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath("VORA2004");
        const QString path = QDir(folder).filePath(PreviousYear::kDatabaseFileName);
        if (kind != "no folder")
            QDir().mkpath(folder);
        if (kind == "folder")
            QDir().mkpath(path);
        if (kind == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        if (kind == "empty database") {
            Database empty;
            QVERIFY(empty.open(path));
            empty.execute("CREATE TABLE OUTRA (x INTEGER)");
        }
        PreviousYear previous(folder);
        QCOMPARE(previous.searchRegistrationData(Cnpj), QString());
        QCOMPARE(previous.searchForeignAssets(Cnpj), QString());
        if (kind == "no file" || kind == "no folder")
            QVERIFY(!QFileInfo::exists(path)); // a search never creates the file
    }

    void theFileIsOnlyRead() {
        PreviousYearFile file;
        const int key = file.add("0:0:A");
        file.addAsset(key, 1, "Casa", 10);
        file.db().close();
        const QByteArray before = hashOf(file.path());
        PreviousYear previous(file.folder());
        QVERIFY(!previous.searchRegistrationData(Cnpj).isEmpty());
        QVERIFY(!previous.searchForeignAssets(Cnpj).isEmpty());
        QCOMPARE(hashOf(file.path()), before);
        QCOMPARE(QDir(file.folder()).entryList(QDir::Files), QStringList{PreviousYear::kDatabaseFileName});
    }

    void closeReleasesOnlyForTheFoundFolder() {
        PreviousYearFile file;
        file.add("0:0:A");
        PreviousYear previous(file.folder());
        const QString folder = previous.searchRegistrationData(Cnpj);
        previous.close(QString());
        previous.close("/outra/pasta");
        QVERIFY(previous.holdsRegistrationData());
        previous.close(folder);
        QVERIFY(!previous.holdsRegistrationData());
    }
};

QTEST_GUILESS_MAIN(TestPreviousYear)
#include "tst_PreviousYear.moc"
