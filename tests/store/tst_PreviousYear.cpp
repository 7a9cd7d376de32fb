/*
 * Tests PreviousYear, which searches the prior year's folder for a declaration of the same CNPJ
 * and then takes over its registration data or copies its foreign assets into a newly created
 * declaration. Each test builds the prior file with PreviousYearFile and, where a target is
 * needed, a fresh session database holding a declaration from newDeclaration. The search comes
 * first: it picks one declaration and holds it. takeOverRegistrationData, copyForeignAssets,
 * heldAssetCount and close then work on what it holds. The tests also cover refused values being
 * left empty, the asset copy being all or nothing, failed reads raising errors, unusable files
 * meaning nothing found, and the prior file never being written.
 */
#include "NewDeclarationFixture.h"
#include "PreviousYearFixture.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationRules.h"
#include "store/NewDeclarationStore.h"
#include "store/PreviousYear.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vora;

namespace {

// The CNPJ every search here asks for; it begins with the eight digits passed to cnpjEntry in
// newDeclaration.
const QString kCnpj = "11222333000181";
using test::PreviousYearFile;

// SHA-1 of the whole file, used only to compare the file's bytes before and after the searches.
QByteArray hashOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// A new 2004 declaration of the CNPJ, as the dialog creates it before the take-over.
CreatedDeclaration newDeclaration(test::SessionFixture& f) {
    // foreignAssets is set so the created declaration carries In_AtivosExterior = 1, which the
    // take-over test then expects to stay 1.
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
    // For /dados/VORA2005 the default is /dados/VORA2004: the same parent, and the folder name
    // with the year before.
    void defaultFolderIsBesideTheDataFolder() {
        QCOMPARE(PreviousYear::defaultFolder(DataFolder("/dados/VORA2005")), QString("/dados/VORA2004"));
    }

    // In the rows below, each comma-separated entry pairs with the row names as
    // special:rectifying:name. The name is what the take-over must bring over as company name,
    // with "Rep " plus it as representative. In "special rectifying first", B wins because it is
    // both special and rectifying.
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
        // B is special and so chosen over A; with ':norep' the search returns nothing rather than
        // falling back to A.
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
        // A declaration of another CNPJ with both flags set would outrank every row above if the
        // search did not filter by CNPJ; the "other CNPJ only" row expects nothing found.
        file.add("1:1:Other", "99888777000166");
        PreviousYear previous(file.folder());
        const QString folder = previous.searchRegistrationData(kCnpj);
        // A found search returns the folder with native separators; nothing found is a null
        // QString.
        QCOMPARE(folder, taken.isEmpty() ? QString() : QDir::toNativeSeparators(file.folder()));
        if (taken.isEmpty())
            return;

        test::SessionFixture f;
        CreatedDeclaration created = newDeclaration(f);
        // The take-over works on the declaration this PreviousYear object's search just chose and
        // held, so it must follow that search.
        previous.takeOverRegistrationData(f.db(), created.context);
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
        QVERIFY(!previous.searchRegistrationData(kCnpj).isEmpty());

        // Besides writing the tables, the take-over fills the in-memory context. The values 2062,
        // 5211600 and SP come from the fixture's declaration rows, not from this test.
        previous.takeOverRegistrationData(f.db(), created.context);
        QCOMPARE(created.context.companyName.trimmed(), QString("Padaria Central"));
        QCOMPARE(created.context.legalNatureCode.text(), QString("2062"));
        QCOMPARE(created.context.activityCode.text(), QString("5211600"));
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
        // A successful take-over releases what the search held.
        QVERIFY(!previous.holdsRegistrationData());
    }

    void foreignAssetsOfTheChosenDeclarationAreCopiedInOrder() {
        PreviousYearFile file;
        // A is normal and B rectifying, so B is chosen: only B's two assets are copied, never A's
        // "Casa velha". ':norep' on B does not stop the asset search, unlike the registration
        // search.
        const int normal = file.add("0:0:A");
        const int rectifying = file.add("0:1:B:norep");
        file.addAsset(normal, 1, "Casa velha", 10);
        file.addAsset(rectifying, 1, "Casa", 1500.5);
        file.addAsset(rectifying, 2, "Barco", 20);
        test::SessionFixture f;
        const CreatedDeclaration created = newDeclaration(f);
        // A row already typed into the new declaration stays. The copy adds after it and returns
        // 2, the number it copied, not the table's total.
        f.db().execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, No_Descricao) VALUES (?, 'Já digitado')",
                       {created.context.key});

        PreviousYear previous(file.folder());
        QCOMPARE(previous.searchForeignAssets(kCnpj), QDir::toNativeSeparators(file.folder()));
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
        // The typed row's nulls read as empty fields. The copied rows keep their order numbers and
        // values, with the type 0102 and ARGENTINA coming from the fixture's addAsset.
        QCOMPARE(copied, (QStringList{"///Já digitado/", "1/0102/ARGENTINA/Casa/1500.5",
                                      "2/0102/ARGENTINA/Barco/20"}));
    }

    // Values of the previous year that this year's fields refuse are left empty; the others are
    // taken over.
    void takeOverLeavesOutWhatTheSheetsRefuse() {
        PreviousYearFile file;
        const int key = file.add("0:0:A");
        // Each value set here breaks one rule of this year's fields: a 116-character name, an
        // unknown legal nature and UF, and a phone with letters. Of the two CPFs below, only the
        // second is accepted.
        file.db().execute("UPDATE DECLARACAO SET No_Nome_Empresarial = ?, Co_Natureza_Juridica = '9999',"
                          " Co_UF_Caixa_Postal = 'XX', Nu_Telefone = '12AB5678' WHERE In_Declaracao = ?",
                          {QString(116, 'N'), key});
        file.db().execute("UPDATE REPRESENTANTE_RESPONSAVEL SET Nu_CPF_Representante = '12345678900',"
                          " Nu_CPF_Responsavel = '12345678909' WHERE In_Declaracao = ?",
                          {key});
        test::SessionFixture f;
        CreatedDeclaration created = newDeclaration(f);
        PreviousYear previous(file.folder());
        QVERIFY(!previous.searchRegistrationData(kCnpj).isEmpty());

        previous.takeOverRegistrationData(f.db(), created.context);
        const int newKey = created.context.key;
        QCOMPARE(f.value("DECLARACAO", "No_Nome_Empresarial", newKey).toString(), QString());  // too long
        QCOMPARE(f.value("DECLARACAO", "Co_Natureza_Juridica", newKey).toString(), QString()); // unknown
        QCOMPARE(f.value("DECLARACAO", "Co_UF_Caixa_Postal", newKey).toString(), QString());   // unknown
        QCOMPARE(f.value("DECLARACAO", "Nu_Telefone", newKey).toString(), QString());          // not digits
        QCOMPARE(f.value("DECLARACAO", "Co_Atividade_Economica", newKey).toString(), QString("5211600"));
        QCOMPARE(f.value("DECLARACAO", "No_Logradouro", newKey).toString(), QString("Rua A"));
        QCOMPARE(f.value("REPRESENTANTE_RESPONSAVEL", "Nu_CPF_Representante", newKey).toString(), QString());
        QCOMPARE(f.value("REPRESENTANTE_RESPONSAVEL", "Nu_CPF_Responsavel", newKey).toString(),
                 QString("12345678909"));
        // Refused values also stay out of the context, so its name and legal nature are empty.
        QCOMPARE(created.context.companyName.trimmed(), QString());
        QCOMPARE(created.context.legalNatureCode.trimmed(), QString());
    }

    void assetCopyLeavesOutWhatTheTableWouldNotTake() {
        PreviousYearFile file;
        const int key = file.add("0:0:A");
        // An unknown type and country, a 251-character description, and a text where
        // Va_AnoAnterior expects a number. The row is still copied (count 1), with only the
        // refused columns left null.
        file.db().execute("INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, No_Tipo_Bem,"
                          " Co_Pais, No_PAIS, No_Descricao, Va_AnoAnterior, Va_AnoCalendario)"
                          " VALUES (?, 1, '9999', 'Desconhecido', '999', 'NENHUM', ?, 'muito', 10)",
                          {key, QString(251, 'D')});
        test::SessionFixture f;
        const CreatedDeclaration created = newDeclaration(f);
        PreviousYear previous(file.folder());
        QVERIFY(!previous.searchForeignAssets(kCnpj).isEmpty());
        QCOMPARE(previous.copyForeignAssets(f.db(), created.context.key), 1);

        QSqlQuery row =
            f.db().query("SELECT Nu_Ordem, Co_Tipo_Bem, No_Tipo_Bem, Co_Pais, No_PAIS, No_Descricao,"
                         " Va_AnoAnterior, Va_AnoCalendario FROM PJ_BENS_EXTERIOR"
                         " WHERE In_Declaracao = ?",
                         {created.context.key});
        QVERIFY(nextRow(row));
        QCOMPARE(row.value(0).toInt(), 1);
        // Columns 1 to 6 are type code and name, country code and name, description and
        // previous-year value, all refused here.
        for (int column = 1; column <= 6; ++column)
            QVERIFY2(row.value(column).isNull(), qPrintable(row.record().fieldName(column)));
        QCOMPARE(row.value(7).toDouble(), 10.0);
    }

    // The assets go in together or not at all, wherever the store stops the copy.
    void assetCopyIsOneTransaction() {
        PreviousYearFile file;
        const int key = file.add("0:0:A");
        for (int order = 1; order <= 5; ++order)
            file.addAsset(key, order, QString("Bem %1").arg(order), order);
        test::SessionFixture f;
        const CreatedDeclaration created = newDeclaration(f);
        PreviousYear previous(file.folder());
        QVERIFY(!previous.searchForeignAssets(kCnpj).isEmpty());
        bool copied = false;
        // The step count grows by 1 + steps/20: 0 to 20 in ones, then 22, 24, and at 40 it jumps
        // to 43. Each pass builds a new StoreInterruption with that count. The 20 000 cap ends the
        // loop even if no copy ever succeeds, and QVERIFY(copied) then fails.
        for (int steps = 0; !copied && steps < 20000; steps += 1 + steps / 20) {
            try {
                // The interruption lives inside the try block, so it is destroyed before the count
                // check below reads the table.
                test::StoreInterruption interruption(f.db(), steps);
                previous.copyForeignAssets(f.db(), created.context.key);
                copied = true;
            } catch (const DatabaseError& error) {
                // An interrupted copy surfaces as an input/output DatabaseError, and the table
                // must then hold none of the five assets.
                QCOMPARE(error.failureKind(), FailureKind::InputOutput);
            }
            QCOMPARE(f.count("PJ_BENS_EXTERIOR", created.context.key), copied ? 5 : 0);
        }
        QVERIFY(copied);
    }

    // A read the store cuts short is a failure of the search, never "nothing found".
    void aFailedReadIsNotNothingFound() {
        PreviousYearFile file;
        file.add("0:0:A");
        // The CNPJ index gives damageIndex a structure to spoil that the search reads through; the
        // connection is closed before the file is altered.
        file.db().execute("CREATE INDEX DECLARACAO_CNPJ ON DECLARACAO (Nu_CNPJ)");
        file.db().close();
        QVERIFY(test::damageIndex(file.path(), "DECLARACAO_CNPJ"));
        PreviousYear previous(file.folder());
        try {
            previous.searchRegistrationData(kCnpj);
            QFAIL("the damaged file was read as if it held nothing");
        } catch (const DatabaseError& error) {
            // The damaged index surfaces as an end-of-file failure, and nothing is left held after
            // it.
            QCOMPARE(error.failureKind(), FailureKind::EndOfFile);
        }
        QVERIFY(!previous.holdsRegistrationData());
    }

    void noAssetsMeansNothingFound() {
        PreviousYearFile file;
        const int normal = file.add("0:0:A");
        // B is special and so chosen. It has no assets, and A's asset does not count for it.
        file.add("1:0:B");
        file.addAsset(normal, 1, "Casa", 10); // of a declaration that is not the chosen one
        PreviousYear previous(file.folder());
        QCOMPARE(previous.searchForeignAssets(kCnpj), QString());
        // Nothing found also leaves the held asset count at 0.
        QCOMPARE(previous.heldAssetCount(), 0);
    }

    void unusableFilesMeanNothingFound_data() {
        QTest::addColumn<QString>("kind");
        // Each kind leaves the folder or file unusable in a different way. Both searches must
        // return an empty result for all of them, not throw.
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
            // A real database that lacks the declaration tables.
            Database empty;
            QVERIFY(empty.open(path));
            empty.execute("CREATE TABLE OUTRA (x INTEGER)");
        }
        PreviousYear previous(folder);
        QCOMPARE(previous.searchRegistrationData(kCnpj), QString());
        QCOMPARE(previous.searchForeignAssets(kCnpj), QString());
        if (kind == "no file" || kind == "no folder")
            QVERIFY(!QFileInfo::exists(path)); // a search never creates the file
    }

    void theFileIsOnlyRead() {
        PreviousYearFile file;
        const int key = file.add("0:0:A");
        file.addAsset(key, 1, "Casa", 10);
        file.db().close();
        // The hash is taken after the fixture's connection is closed, so only the searches could
        // change the bytes.
        const QByteArray before = hashOf(file.path());
        PreviousYear previous(file.folder());
        QVERIFY(!previous.searchRegistrationData(kCnpj).isEmpty());
        QVERIFY(!previous.searchForeignAssets(kCnpj).isEmpty());
        QCOMPARE(hashOf(file.path()), before);
        // No other file may appear beside the database file.
        QCOMPARE(QDir(file.folder()).entryList(QDir::Files), QStringList{PreviousYear::kDatabaseFileName});
    }

    void closeReleasesOnlyForTheFoundFolder() {
        PreviousYearFile file;
        file.add("0:0:A");
        PreviousYear previous(file.folder());
        const QString folder = previous.searchRegistrationData(kCnpj);
        // close releases only when given the folder the search returned; an empty or different
        // folder leaves the data held.
        previous.close(QString());
        previous.close("/outra/pasta");
        QVERIFY(previous.holdsRegistrationData());
        previous.close(folder);
        QVERIFY(!previous.holdsRegistrationData());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
VORA_TEST_GUILESS_MAIN(TestPreviousYear)
#include "tst_PreviousYear.moc"
