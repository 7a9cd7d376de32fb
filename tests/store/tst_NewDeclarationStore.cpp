/*
 * Tests NewDeclarationStore: creating the rows a profile needs, taking the registration of a
 * stored declaration, copying the sheet data that stays valid, and replacing a stored declaration
 * by a new one. Replacement reports each of its steps to a ReplacementHook. Tests throw at a
 * chosen step to act out a crash or a store failure, run recoverInterruptedOperations, and then
 * check through declarationRows and dataOf whether the old or the new declaration is left. A
 * declaration made by create or replace is listed only after complete, and abandon gives up an
 * uncompleted replacement.
 */
#include "NewDeclarationFixture.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "shell/StartupRecovery.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationRules.h"
#include "store/NewDeclarationStore.h"

#include <QTest>

using namespace vora;

namespace {

// What a crash at a step is simulated with: not a store failure, so nothing handles it.
struct Crash {};

NewDeclarationFields wholeYearWithAssetsAbroad() {
    NewDeclarationFields fields;
    fields.cnpjEntry = test::cnpjEntry("11222333");
    fields.periodStart = "0101";
    fields.sizeClassification = "1";
    fields.foreignAssets = true;
    return fields;
}

QStringList codesOf(const SheetList& sheets) {
    QStringList codes;
    for (const SheetListEntry& entry : sheets)
        codes.append(entry.code);
    return codes;
}

} // namespace

// Registers ReplacementStep as a metatype so it can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(ReplacementStep)

class TestNewDeclarationStore : public QObject {
    Q_OBJECT

private:
    // A stored declaration of the whole year 2004 with data in every sheet kind.
    static int storedDeclarationWithData(test::SessionFixture& f) {
        // The declaration is completed first, so it is listable, and only then are rows filled.
        // The UPDATE of APURACAO_SIMPLES_04A has no month condition and sets every row the whole
        // year created. With 12 rows that gives a Linha_01 sum of 12000, the "12000|12" seen in
        // the expected data.
        const DeclarationContext profile =
            NewDeclarationRules::buildProfile(wholeYearWithAssetsAbroad(), f.session.years());
        const NewDeclarationStore store(f.db(), f.session.dictionary());
        const int key = store.create(profile).context.key;
        store.complete(key);
        f.db().execute("UPDATE DECLARACAO SET No_Nome_Empresarial = 'Padaria Central', No_Email = 'a@b.c'"
                       " WHERE In_Declaracao = ?",
                       {key});
        f.db().execute(
            "UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = 'Ana' WHERE In_Declaracao = ?", {key});
        f.db().execute("UPDATE APURACAO_SIMPLES_04A SET Linha_01 = 1000 WHERE In_Declaracao = ?", {key});
        f.db().execute("UPDATE DADOS_SIMPLES SET Linha_01 = 7 WHERE In_Declaracao = ?", {key});
        // Two partner rows, both numbered N = 1, so the partner count in dataOf is 2.
        for (const char* name : {"Ana", "Rui"})
            f.db().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, No_PF) VALUES (?, 1, ?)",
                           {key, name});
        f.db().execute("INSERT INTO COMPENSACOES (In_Declaracao, N, In_Mes) VALUES (?, 1, '03')", {key});
        f.db().execute("INSERT INTO EXIGIBILIDADE_SUSPENSA (In_Declaracao, N, In_Mes) VALUES (?, 1, '04')",
                       {key});
        f.db().execute(
            "INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, No_Descricao) VALUES (?, 1, 'Casa')",
            {key});
        return key;
    }

    // The declaration of a key as stored data: "identification | sheet rows" for comparison.
    static QString dataOf(test::SessionFixture& f, int key) {
        // Fields in order: company name, representative, 04A Linha_01 sum, 04A row count,
        // DADOS_SIMPLES Linha_01, then the row counts of partners, compensations, suspended items
        // and assets abroad. SUM over rows whose Linha_01 is all null gives NULL, which turns into
        // an empty string, so dropped 04A data shows as "||" even when the rows remain.
        QStringList parts;
        parts << f.value("DECLARACAO", "No_Nome_Empresarial", key).toString()
              << f.value("REPRESENTANTE_RESPONSAVEL", "No_Representante", key).toString()
              << f.db()
                     .scalar("SELECT SUM(Linha_01) FROM APURACAO_SIMPLES_04A WHERE In_Declaracao = ?", {key})
                     .toString()
              << QString::number(f.count("APURACAO_SIMPLES_04A", key))
              << f.value("DADOS_SIMPLES", "Linha_01", key).toString()
              << QString::number(f.count("DIRIGENTES_SOCIOS_TITULAR", key))
              << QString::number(f.count("COMPENSACOES", key))
              << QString::number(f.count("EXIGIBILIDADE_SUSPENSA", key))
              << QString::number(f.count("PJ_BENS_EXTERIOR", key));
        return parts.join('|');
    }

    // Which declaration the store holds after a replacement of oldKey: "old" when only the
    // stored declaration is there with its data, "new" when only a listable replacing
    // declaration with the carried data is there; anything else describes the rows.
    static QString replacementState(test::SessionFixture& f, int oldKey, const QString& oldData,
                                    const QString& newData) {
        // declarationRows lists each declaration as "key:x:y" separated by commas. A listable,
        // settled declaration reads "key:0:0", so "old" needs exactly that one row for oldKey,
        // with its data unchanged.
        const QString rows = f.declarationRows();
        if (rows == QString("%1:0:0").arg(oldKey) && dataOf(f, oldKey) == oldData)
            return "old";
        const QStringList keys = rows.split(',');
        // "new" needs a single settled row under a different key, holding newData and with In_Paes
        // "1". Any other row layout falls through to the "inconsistent" text, which shows up in
        // the failed comparison.
        if (keys.size() == 1 && keys[0].endsWith(":0:0")) {
            const int newKey = keys[0].section(':', 0, 0).toInt();
            if (newKey != oldKey && dataOf(f, newKey) == newData &&
                f.value("DECLARACAO", "In_Paes", newKey).toString() == "1")
                return "new";
        }
        return "inconsistent: " + rows;
    }

private slots:
    // March to August spans months 03 to 08, hence 6 rows of 04A. The every-optional-sheet row
    // adds 12 rows each of 04B and Refis and the sheets 05 and 10.
    void creationMakesTheRowsOfTheProfile_data() {
        QTest::addColumn<NewDeclarationFields>("fields");
        QTest::addColumn<QString>("sheets");
        QTest::addColumn<int>("rows04A");
        QTest::addColumn<int>("rows04B");
        QTest::addColumn<int>("rowsRefis");
        QTest::addColumn<double>("eppLimit");

        NewDeclarationFields marchToAugust = wholeYearWithAssetsAbroad();
        marchToAugust.foreignAssets = false;
        marchToAugust.periodStart = "0103";
        marchToAugust.exclusion = true;
        marchToAugust.exclusionDate = "3108";
        QTest::newRow("March to August")
            << marchToAugust << "01 02 03 04A 06 07 08 09" << 6 << 0 << 0 << 1000000.0;

        NewDeclarationFields everything = wholeYearWithAssetsAbroad();
        everything.majoratedPercentages = everything.refis = true;
        QTest::newRow("every optional sheet")
            << everything << "01 02 03 04B 05 06 07 08 09 10" << 0 << 12 << 12 << 1200000.0;
    }
    // Two separate NewDeclarationStore objects are used, so create and complete rely only on what
    // is stored, not on state kept in the store object.
    void creationMakesTheRowsOfTheProfile() {
        QFETCH(NewDeclarationFields, fields);
        QFETCH(QString, sheets);
        QFETCH(int, rows04A);
        QFETCH(int, rows04B);
        QFETCH(int, rowsRefis);
        QFETCH(double, eppLimit);

        test::SessionFixture f;
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const CreatedDeclaration created =
            NewDeclarationStore(f.db(), f.session.dictionary()).create(profile);
        const int key = created.context.key;

        QVERIFY(key > 0);
        QCOMPARE(codesOf(created.sheets).join(' '), sheets);
        QCOMPARE(created.context.cnpj, profile.cnpj);
        QCOMPARE(created.context.monthFlags, profile.monthFlags);
        // Stored, but listed only once complete.
        QCOMPARE(f.declarationRows(), QString("%1:1:0").arg(key));
        NewDeclarationStore(f.db(), f.session.dictionary()).complete(key);
        QCOMPARE(f.declarationRows(), QString("%1:0:0").arg(key));
        QCOMPARE(f.value("DECLARACAO", "Da_AnoCalendario", key).toString(), QString("0"));
        QCOMPARE(f.value("DECLARACAO", "Va_LimiteEPP", key).toDouble(), eppLimit);
        QCOMPARE(f.count("REPRESENTANTE_RESPONSAVEL", key), 1);
        QCOMPARE(f.count("APURACAO_SIMPLES_04A", key), rows04A);
        QCOMPARE(f.count("APURACAO_SIMPLES_04B", key), rows04B);
        QCOMPARE(f.count("PJ_INFORMACOES_REFIS", key), rowsRefis);
        QCOMPARE(f.count("DADOS_SIMPLES", key), 1);
        // No asset-abroad rows are created even though the fields ask for assets abroad; the
        // expected data shows that rows for that sheet come only from copied data.
        QCOMPARE(f.count("PJ_BENS_EXTERIOR", key), 0);
    }

    // Passing a stored key to create takes over the registration (name, e-mail, representative)
    // but no sheet data. The special situation with event date "3006" is expected to show as
    // situation "1" with six months of 04A.
    void creationCanTakeTheRegistrationOfAStoredDeclaration() {
        test::SessionFixture f;
        const int stored = storedDeclarationWithData(f);
        NewDeclarationFields fields = wholeYearWithAssetsAbroad();
        fields.specialSituation = true;
        fields.event = "1";
        fields.eventDate = "3006";
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const CreatedDeclaration created =
            NewDeclarationStore(f.db(), f.session.dictionary()).create(profile, stored);
        const int key = created.context.key;

        QCOMPARE(created.context.companyName.trimmed(), QString("Padaria Central"));
        QCOMPARE(f.value("DECLARACAO", "No_Email", key).toString(), QString("a@b.c"));
        QCOMPARE(f.value("DECLARACAO", "In_SituacaoDeclaracao", key).toString(), QString("1"));
        QCOMPARE(f.value("REPRESENTANTE_RESPONSAVEL", "No_Representante", key).toString(), QString("Ana"));
        QCOMPARE(dataOf(f, key), QString("Padaria Central|Ana||6||0|0|0|0")); // January to June, empty
    }

    // Rows of a rectifying copy of the stored declaration. The expected strings follow dataOf's
    // field order: the second and third rows lose the 04A sums, and the compensation and
    // suspended-item rows, while the row counts shrink or stay according to the new period.
    void copyFromAStoredDeclarationKeepsWhatStaysValid_data() {
        QTest::addColumn<NewDeclarationFields>("fields");
        QTest::addColumn<QString>("data");

        NewDeclarationFields rectifying = wholeYearWithAssetsAbroad();
        rectifying.rectifying = true;
        rectifying.receipt = test::receipt("1234567890");
        QTest::newRow("other type, same characteristics")
            << rectifying << "Padaria Central|Ana|12000|12|7|2|1|1|1";

        NewDeclarationFields small = rectifying;
        small.sizeClassification = "2";
        QTest::newRow("size changed drops 04A, 08, 09") << small << "Padaria Central|Ana||12|7|2|0|0|1";

        NewDeclarationFields fromApril = rectifying;
        fromApril.periodStart = "0104";
        QTest::newRow("months before the new start are not carried")
            << fromApril << "Padaria Central|Ana||9|7|2|0|0|1";
    }
    // carryOverBetween compares the stored context with the new profile to decide what is copied.
    // The stored declaration must keep its data and stay listed, while the copy waits unlisted
    // ("%2:1:0").
    void copyFromAStoredDeclarationKeepsWhatStaysValid() {
        QFETCH(NewDeclarationFields, fields);
        QFETCH(QString, data);

        test::SessionFixture f;
        const int stored = storedDeclarationWithData(f);
        const QString storedData = dataOf(f, stored);
        DeclarationContext storedContext;
        storedContext.loadByKey(f.db(), stored);
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const CreatedDeclaration created =
            NewDeclarationStore(f.db(), f.session.dictionary())
                .createFromStored(profile, stored,
                                  NewDeclarationStore::carryOverBetween(storedContext, profile));
        QCOMPARE(dataOf(f, created.context.key), data);
        QCOMPARE(dataOf(f, stored), storedData);
        QCOMPARE(f.declarationRows(), QString("%1:0:0,%2:1:0").arg(stored).arg(created.context.key));
    }

    // Only PAES differs, so the replacement must carry every piece of data; that is why the same
    // storedData is passed as both old and new data.
    void replacementKeepsAllDataWhenOnlyPaesChanges() {
        test::SessionFixture f;
        const int stored = storedDeclarationWithData(f);
        const QString storedData = dataOf(f, stored);
        NewDeclarationFields fields = wholeYearWithAssetsAbroad();
        fields.paes = true;
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());

        const NewDeclarationStore store(f.db(), f.session.dictionary());
        const CreatedDeclaration created =
            store.replace(profile, stored, OperationState::CreatedByChangeCase9);
        QVERIFY(created.context.key != stored);
        QCOMPARE(created.context.paes.text(), QString("1"));
        // Until it is complete, neither is listed.
        QCOMPARE(f.declarationRows(), QString("%1:999:%2,%2:9:%1").arg(stored).arg(created.context.key));
        store.complete(created.context.key);
        QCOMPARE(replacementState(f, stored, storedData, storedData), QString("new"));
    }

    // Under CreatedByChangeCase7 with a changed size, the 04A sums and the compensation and
    // suspended-item rows are dropped while names and other counts stay. After completion the old
    // key is gone and only the new one is listed.
    void replacementDropsTheSimplesSheetsWhenTheSizeChanges() {
        test::SessionFixture f;
        const int stored = storedDeclarationWithData(f);
        NewDeclarationFields fields = wholeYearWithAssetsAbroad();
        fields.sizeClassification = "2";
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const NewDeclarationStore store(f.db(), f.session.dictionary());
        const int key = store.replace(profile, stored, OperationState::CreatedByChangeCase7).context.key;
        store.complete(key);
        QCOMPARE(f.declarationRows(), QString("%1:0:0").arg(key));
        QCOMPARE(dataOf(f, key), QString("Padaria Central|Ana||12|7|2|0|0|1"));
    }

    // A crash after each step, then the start-up recovery: the stored declaration intact, or
    // the replacing one complete, never both or neither. The state each step leaves is also
    // settled by the recovery as it stands inside the transaction, so that the operation
    // states alone lead the recovery to the same end.
    void crashDuringReplacementIsSettledByTheRecovery_data() {
        QTest::addColumn<ReplacementStep>("step");
        QTest::addColumn<QString>("settledInside");
        QTest::addColumn<QString>("afterCrash");

        QTest::newRow("new row created") << ReplacementStep::NewRowCreated << "old"
                                         << "old";
        QTest::newRow("old marked") << ReplacementStep::OldMarked << "old"
                                    << "old";
        QTest::newRow("sheet data copied") << ReplacementStep::SheetDataCopied << "old"
                                           << "old";
        QTest::newRow("replacement done") << ReplacementStep::ReplacementDone << "new"
                                          << "old";
        QTest::newRow("old deleted") << ReplacementStep::OldDeleted << "new"
                                     << "old";
        QTest::newRow("new row settled") << ReplacementStep::NewRowSettled << "new"
                                         << "old";
        QTest::newRow("committed") << ReplacementStep::Committed << "new"
                                   << "new";
    }
    void crashDuringReplacementIsSettledByTheRecovery() {
        QFETCH(ReplacementStep, step);
        QFETCH(QString, settledInside);
        QFETCH(QString, afterCrash);

        test::SessionFixture f;
        const int stored = storedDeclarationWithData(f);
        const QString storedData = dataOf(f, stored);
        NewDeclarationFields fields = wholeYearWithAssetsAbroad();
        fields.paes = true;
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());

        QString settled;
        // At the chosen step the hook runs the recovery on the current state, records what it
        // settles to, then throws Crash. Crash is no DatabaseError, so the store does not handle
        // it.
        const ReplacementHook crashAt = [&](ReplacementStep reached) {
            if (reached != step)
                return;
            recoverInterruptedOperations(f.db());
            settled = replacementState(f, stored, storedData, storedData);
            throw Crash();
        };
        const NewDeclarationStore store(f.db(), f.session.dictionary());
        // The same hook goes to both replace and complete, so a step reached in either call
        // throws.
        QVERIFY_THROWS_EXCEPTION(Crash, {
            const int key =
                store.replace(profile, stored, OperationState::CreatedByChangeCase7, crashAt).context.key;
            store.complete(key, crashAt);
        });
        QCOMPARE(settled, settledInside);

        recoverInterruptedOperations(f.db());
        QCOMPARE(replacementState(f, stored, storedData, storedData), afterCrash);
    }

    void storeFailureDuringReplacementLeavesTheStoredDeclaration() {
        test::SessionFixture f;
        const int stored = storedDeclarationWithData(f);
        const QString storedData = dataOf(f, stored);
        NewDeclarationFields fields = wholeYearWithAssetsAbroad();
        fields.paes = true;
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        // A DatabaseError at the copy step must leave replace through the
        // QVERIFY_THROWS_EXCEPTION, and the stored declaration must be left listable with its
        // data.
        const ReplacementHook failAtCopy = [&](ReplacementStep reached) {
            if (reached == ReplacementStep::SheetDataCopied)
                throw DatabaseError("INSERT", QSqlError("disk", "full", QSqlError::StatementError));
        };
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, NewDeclarationStore(f.db(), f.session.dictionary())
                               .replace(profile, stored, OperationState::CreatedByChangeCase9, failAtCopy));
        QCOMPARE(replacementState(f, stored, storedData, storedData), QString("old"));
    }

    // Between the copy and its completion the stored declaration is only marked: giving the
    // replacement up, or a crash the next start settles, leaves it as it was.
    void replacementNotCompletedLeavesTheStoredDeclaration_data() {
        QTest::addColumn<bool>("crash");
        QTest::newRow("abandoned") << false;
        QTest::newRow("crashed, then recovered") << true;
    }
    // After a replace that is not completed, abandon and the start-up recovery must each bring
    // back the stored declaration alone with its data.
    void replacementNotCompletedLeavesTheStoredDeclaration() {
        QFETCH(bool, crash);
        test::SessionFixture f;
        const int stored = storedDeclarationWithData(f);
        const QString storedData = dataOf(f, stored);
        NewDeclarationFields fields = wholeYearWithAssetsAbroad();
        fields.paes = true;
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const NewDeclarationStore store(f.db(), f.session.dictionary());
        const int key = store.replace(profile, stored, OperationState::CreatedByChangeCase9).context.key;
        if (crash)
            recoverInterruptedOperations(f.db());
        else
            store.abandon(key);
        QCOMPARE(replacementState(f, stored, storedData, storedData), QString("old"));
    }

    // A read or write the store cuts short anywhere in the copy leaves the stored declaration
    // listable with its data and no part of a copy; once the copy gets through, the replacement
    // completes. The interruption strikes later at each try, until none strikes.
    void interruptedReplacementIsWholeOrUndone() {
        test::SessionFixture f;
        const int stored = storedDeclarationWithData(f);
        const QString storedData = dataOf(f, stored);
        const int rowsBefore = f.db().scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR").toInt();
        NewDeclarationFields fields = wholeYearWithAssetsAbroad();
        fields.paes = true;
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const NewDeclarationStore store(f.db(), f.session.dictionary());

        int struck = 0;
        std::optional<int> key;
        // steps grows by 1 + steps / 20, so it counts 0, 1, … 20 one at a time and then thins out:
        // 20 becomes 22, and 40 becomes 43. The cut moves later on each try until a replace gets
        // through or the bound is reached.
        for (int steps = 0; !key && steps < 1000000; steps += 1 + steps / 20) {
            try {
                // The interruption lives only inside the try block, so the checks after it read
                // the database without being cut short.
                test::StoreInterruption interruption(f.db(), steps);
                key = store.replace(profile, stored, OperationState::CreatedByChangeCase9).context.key;
            } catch (const DatabaseError& error) {
                // Every interruption must surface as a DatabaseError of kind InputOutput; any
                // other exception ends the test.
                QCOMPARE(error.failureKind(), FailureKind::InputOutput);
                ++struck;
            }
            if (!key) {
                QCOMPARE(replacementState(f, stored, storedData, storedData), QString("old"));
                // The partner row count is taken over all declarations, so partner rows
                // half-copied under a new key would show up here.
                QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM DIRIGENTES_SOCIOS_TITULAR").toInt(), rowsBefore);
            }
        }
        QVERIFY(key);
        // More than 20 failed tries shows the cuts struck at many points of the copy, not just at
        // its start.
        QVERIFY(struck > 20);
        store.complete(*key);
        QCOMPARE(replacementState(f, stored, storedData, storedData), QString("new"));
    }
};

VORA_TEST_GUILESS_MAIN(TestNewDeclarationStore)
#include "tst_NewDeclarationStore.moc"
