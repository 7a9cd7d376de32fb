/*
 * Tests the new-declaration flow. NewDeclaration::confirm takes the dialog's fields and a
 * comparison chooser, looks for stored declarations of the same company, and asks the user through
 * the session's prompter or the chooser. It then creates, opens or replaces a declaration and
 * makes it the session's context. Each test checks the outcome's kind, search result, created flag
 * and recalculation, the prompt codes asked, and the stored rows. A ScriptedPrompter answers by
 * code and a local Chooser answers comparisons, so branches run without a window. Store failures
 * are forced through a replacement hook and a StoreInterruption.
 */
#include "NewDeclarationFixture.h"
#include "PreviousYearFixture.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "shell/StartupRecovery.h"
#include "store/CodeDescriptions.h"
#include "store/DeclarationRegistry.h"
#include "store/NewDeclaration.h"
#include "store/NewDeclarationFields.h"
#include "store/NewDeclarationRules.h"
#include "store/NewDeclarationStore.h"

#include <QTest>

using namespace vora;
using Kind = NewDeclarationOutcome::Kind;

namespace {

// Company root shared by every test; test::cnpjEntry and test::headOffice build full numbers from
// it.
const QString Root = "11222333";

// Fields of a plain declaration: company root, period start 01/01 and size classification "1",
// with every other field left at its default.
NewDeclarationFields wholeYear2004() {
    NewDeclarationFields fields;
    fields.cnpjEntry = test::cnpjEntry(Root);
    fields.periodStart = "0101";
    fields.sizeClassification = "1";
    return fields;
}

// Adds a special situation with event "1" dated 30/06. The stored Da_Evento becomes 30062005, so
// the year is supplied by the profile, not by these fields.
NewDeclarationFields extinctionIn2005() {
    NewDeclarationFields fields = wholeYear2004();
    fields.specialSituation = true;
    fields.event = "1";
    fields.eventDate = "3006";
    return fields;
}

// A comparison chooser that remembers what it was shown and presses one button.
struct Chooser {
    // Cancel by default, so a test that sets no answer backs out of any comparison.
    ComparisonAnswer answer = ComparisonAnswer::Cancel;
    QList<NewDeclarationComparison> shown;

    // The returned function captures this, so the Chooser must outlive every confirm that uses it.
    // Each call records the comparison before answering.
    ComparisonChooser function() {
        return [this](const NewDeclarationComparison& comparison) {
            shown.append(comparison);
            return answer;
        };
    }
};

} // namespace

class TestNewDeclaration : public QObject {
    Q_OBJECT

private:
    // A stored declaration made through the store from the fields, with a company name, a
    // representative and a partner.
    static int stored(test::SessionFixture& f, const NewDeclarationFields& fields) {
        // Creates and completes the declaration straight through the store, skipping the dialog's
        // search and prompts. It then adds the name, representative and partner row that the copy
        // tests look for.
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const NewDeclarationStore store(f.db(), f.session.dictionary());
        const int key = store.create(profile).context.key;
        store.complete(key);
        f.db().execute(
            "UPDATE DECLARACAO SET No_Nome_Empresarial = 'Padaria Central' WHERE In_Declaracao = ?", {key});
        f.db().execute(
            "UPDATE REPRESENTANTE_RESPONSAVEL SET No_Representante = 'Ana' WHERE In_Declaracao = ?", {key});
        f.db().execute("INSERT INTO DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, N, No_PF) VALUES (?, 1, 'Ana')",
                       {key});
        return key;
    }

    static NewDeclaration dialogOf(test::SessionFixture& f) {
        NewDeclaration dialog(f.session);
        // Points the previous-year search at a path under the data folder, so no previous-year
        // offer is made unless a test sets its own folder.
        dialog.setPreviousYearFolder(f.data.folder().path() + "/no-previous-year");
        return dialog;
    }

private slots:
    // With no stored declaration of the company, the search result is 0. The declaration is
    // created and opened without any prompt, with eight sheets and twelve 04A rows.
    void newCnpjIsCreatedAndBecomesTheContext() {
        test::SessionFixture f;
        const NewDeclarationOutcome outcome = dialogOf(f).confirm(wholeYear2004(), {});
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(outcome.searchResult, 0);
        QVERIFY(outcome.created);
        QCOMPARE(outcome.recalculation, Recalculation::None);
        QCOMPARE(f.session.declaration().current().key, outcome.key);
        QCOMPARE(f.session.sheetList().size(), 8);
        QCOMPARE(f.count("APURACAO_SIMPLES_04A", outcome.key), 12);
        QCOMPARE(f.prompter.askedCodes(), QStringList());
        QCOMPARE(f.session.messages().operationTitle(), QString("Nova Declaração"));
    }

    // Prompt 000130 comes first for a new company in a special situation. Cancel returns to the
    // dialog with nothing stored, and Ok creates the declaration. The code is therefore asked once
    // per confirm.
    void specialSituationForANewCnpjAsksFirst() {
        test::SessionFixture f;
        f.prompter.setAnswer("000130", Answer::Cancel);
        QCOMPARE(dialogOf(f).confirm(extinctionIn2005(), {}).kind, Kind::BackToDialog);
        QCOMPARE(f.declarationRows(), QString());
        f.prompter.setAnswer("000130", Answer::Ok);
        const NewDeclarationOutcome outcome = dialogOf(f).confirm(extinctionIn2005(), {});
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(f.value("DECLARACAO", "Da_Evento", outcome.key).toString(), QString("30062005"));
        QCOMPARE(f.prompter.askedCodes(), (QStringList{"000130", "000130"}));
    }

    // Both previous-year prompts get the same answer, but 020174 is asked only when foreignAssets
    // is ticked. Yes copies the name, and the two assets as well when 020174 was asked.
    void previousYearDataAreOfferedForANewCnpj_data() {
        QTest::addColumn<bool>("assetsTicked");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("assets");

        QTest::newRow("both taken") << true << Answer::Yes << QStringList{"000140", "020174"} << "Padaria"
                                    << 2;
        QTest::newRow("both refused") << true << Answer::No << QStringList{"000140", "020174"} << "" << 0;
        QTest::newRow("assets not ticked") << false << Answer::Yes << QStringList{"000140"} << "Padaria" << 0;
    }
    void previousYearDataAreOfferedForANewCnpj() {
        QFETCH(bool, assetsTicked);
        QFETCH(Answer, answer);
        QFETCH(QStringList, asked);
        QFETCH(QString, name);
        QFETCH(int, assets);

        // The previous-year file holds one declaration named Padaria with two foreign assets.
        test::PreviousYearFile file;
        const int previousKey = file.add("0:0:Padaria");
        file.addAsset(previousKey, 1, "Casa", 10);
        file.addAsset(previousKey, 2, "Barco", 20);
        test::SessionFixture f;
        f.prompter.setAnswer("000140", answer);
        f.prompter.setAnswer("020174", answer);
        NewDeclaration dialog(f.session);
        dialog.setPreviousYearFolder(file.folder());
        NewDeclarationFields fields = wholeYear2004();
        fields.foreignAssets = assetsTicked;

        const NewDeclarationOutcome outcome = dialog.confirm(fields, {});
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(f.prompter.askedCodes(), asked);
        // The first prompt names the previous-year folder with native separators.
        const QString folderArgument = "na pasta " + QDir::toNativeSeparators(file.folder());
        QVERIFY(f.prompter.asked().first().text.contains(folderArgument));
        QCOMPARE(f.value("DECLARACAO", "No_Nome_Empresarial", outcome.key).toString(), name);
        QCOMPARE(f.session.declaration().current().companyName.trimmed(), name);
        QCOMPARE(f.count("PJ_BENS_EXTERIOR", outcome.key), assets);
    }

    void otherYearOffersTheRegistrationData_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");

        QTest::newRow("Sim copies") << Answer::Yes << "created"
                                    << "Padaria Central";
        QTest::newRow("Não creates without copying") << Answer::No << "created"
                                                     << "";
        QTest::newRow("Cancelar returns") << Answer::Cancel << "back"
                                          << "";
    }
    // A stored declaration of the same company from the extinction fields gives search result 1
    // and prompt 020175. Yes creates and copies the name and representative, No creates without
    // copying, and Cancel returns with only the old row stored.
    void otherYearOffersTheRegistrationData() {
        QFETCH(Answer, answer);
        QFETCH(QString, kind);
        QFETCH(QString, name);

        test::SessionFixture f;
        const int special = stored(f, extinctionIn2005());
        f.prompter.setAnswer("020175", answer);
        const NewDeclarationOutcome outcome = dialogOf(f).confirm(wholeYear2004(), {});
        QCOMPARE(outcome.searchResult, 1);
        QCOMPARE(f.prompter.askedCodes(), QStringList{"020175"});
        if (kind == "back") {
            QCOMPARE(outcome.kind, Kind::BackToDialog);
            QCOMPARE(f.declarationRows(), QString("%1:0:0").arg(special));
            return;
        }
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(f.value("DECLARACAO", "No_Nome_Empresarial", outcome.key).toString(), name);
        QCOMPARE(f.value("REPRESENTANTE_RESPONSAVEL", "No_Representante", outcome.key).toString(),
                 name.isEmpty() ? QString() : QString("Ana"));
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR", outcome.key), 0); // sheet data are never copied here
        // The new declaration has its own twelve 04A rows whether or not anything was copied.
        QCOMPARE(f.count("APURACAO_SIMPLES_04A", outcome.key), 12);
    }

    // A rectifying declaration matching a stored original that is not open gives result 4 and a
    // comparison of the two.
    void otherTypeWithTheSameCharacteristics() {
        test::SessionFixture f;
        const int original = stored(f, wholeYear2004());
        NewDeclarationFields rectifying = wholeYear2004();
        rectifying.rectifying = true;
        rectifying.receipt = test::receipt("1234567890");
        Chooser chooser;

        chooser.answer = ComparisonAnswer::Cancel;
        QCOMPARE(dialogOf(f).confirm(rectifying, chooser.function()).kind, Kind::BackToDialog);
        const NewDeclarationComparison& shown = chooser.shown.first();
        QCOMPARE(shown.result, 4);
        // The receipt line shows the number with a hyphen inserted at index 10 of the receipt
        // text.
        QCOMPARE(shown.topCode + shown.bottomCode + shown.middleButton, QString("020180020185&Incluir"));
        QCOMPARE(shown.newHeading + "/" + shown.existingHeading, QString("Retificadora/Original"));
        QVERIFY(
            shown.newLines.contains("Nº Recibo Retificada: " + test::receipt("1234567890").insert(10, '-')));
        QVERIFY(shown.topText.startsWith("Já existe declaração"));

        // Open opens the stored original and creates nothing.
        chooser.answer = ComparisonAnswer::Open;
        NewDeclarationOutcome outcome = dialogOf(f).confirm(rectifying, chooser.function());
        QCOMPARE(outcome.kind, Kind::Completed);
        QVERIFY(!outcome.created);
        QCOMPARE(f.session.declaration().current().key, original);

        DeclarationRegistry(f.session).close(); // otherwise the found one is the open one: result 2
        // The middle button creates the rectifying declaration beside the original, copying its
        // name and partner row, and asks for recalculation without saving. Both declarations stay
        // listed.
        chooser.answer = ComparisonAnswer::Middle;
        outcome = dialogOf(f).confirm(rectifying, chooser.function());
        QCOMPARE(outcome.searchResult, 4);
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(outcome.recalculation, Recalculation::WithoutSaving);
        QCOMPARE(f.value("DECLARACAO", "In_Retificadora", outcome.key).toString(), QString("1"));
        QCOMPARE(f.value("DECLARACAO", "No_Nome_Empresarial", outcome.key).toString(),
                 QString("Padaria Central"));
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR", outcome.key), 1);
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR", original), 1);
        QCOMPARE(f.declarationRows(), QString("%1:0:0,%2:0:0").arg(original).arg(outcome.key));
    }

    // A rectifying declaration that also sets paes, against the open original, gives result 3 with
    // bottom code 020200. Open then closes the dialog without completing and leaves the original
    // current.
    void otherTypeOfTheOpenDeclarationOpensNothingNew() {
        test::SessionFixture f;
        const int original = stored(f, wholeYear2004());
        DeclarationRegistry(f.session).open(original);
        NewDeclarationFields rectifying = wholeYear2004();
        rectifying.rectifying = true;
        rectifying.receipt = test::receipt("1234567890");
        rectifying.paes = true;
        Chooser chooser;
        chooser.answer = ComparisonAnswer::Open;
        const NewDeclarationOutcome outcome = dialogOf(f).confirm(rectifying, chooser.function());
        QCOMPARE(outcome.searchResult, 3);
        QCOMPARE(chooser.shown.first().bottomCode, QString("020200"));
        QCOMPARE(outcome.kind, Kind::ClosedWithoutCompletion);
        QCOMPARE(f.session.declaration().current().key, original);
    }

    void identicalDeclaration_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<Kind>("kind");

        QTest::newRow("8 Ok opens it") << false << Answer::Ok << 8 << Kind::Completed;
        QTest::newRow("8 Cancel returns") << false << Answer::Cancel << 8 << Kind::BackToDialog;
        QTest::newRow("6 Ok keeps the open one") << true << Answer::Ok << 6 << Kind::ClosedWithoutCompletion;
    }
    // Repeating the fields of a stored declaration gives result 8 when it is not open and 6 when
    // it is. Ok opens it or keeps it, Cancel returns, and a second row is never stored.
    void identicalDeclaration() {
        QFETCH(bool, open);
        QFETCH(Answer, answer);
        QFETCH(int, result);
        QFETCH(Kind, kind);

        test::SessionFixture f;
        const int key = stored(f, extinctionIn2005());
        if (open)
            DeclarationRegistry(f.session).open(key);
        f.prompter.setAnswer("020160", answer);
        const NewDeclarationOutcome outcome = dialogOf(f).confirm(extinctionIn2005(), {});
        QCOMPARE(outcome.searchResult, result);
        QCOMPARE(outcome.kind, kind);
        // The prompt text is 020160 filled with the head-office CNPJ, the situation and the type.
        // Inserting '.', '.', '/' and '-' at 2, 6, 10 and 15 turns the 14 digits into
        // dd.ddd.ddd/dddd-dd form.
        QCOMPARE(f.prompter.asked().first().text,
                 MessageService::fillPlaceholders(
                     f.session.messages().Texto_Mensagem("020160"),
                     {test::headOffice(Root).insert(2, '.').insert(6, '.').insert(10, '/').insert(15, '-'),
                      "Especial em 2005", "Original"}));
        if (kind == Kind::Completed)
            QCOMPARE(f.session.declaration().current().key, key);
        QCOMPARE(f.declarationRows(), QString("%1:0:0").arg(key));
    }

    // Changing Paes on the open declaration gives result 7 with codes 020190/020195 and the button
    // "A&lterar". The middle answer replaces the old declaration under a new key, keeps its
    // partner row, asks for recalculation with saving, and leaves only the new row listed.
    void changedProfileOfTheOpenDeclarationReplacesIt() {
        test::SessionFixture f;
        const int old = stored(f, wholeYear2004());
        DeclarationRegistry(f.session).open(old);
        NewDeclarationFields fields = wholeYear2004();
        fields.paes = true;
        Chooser chooser;
        chooser.answer = ComparisonAnswer::Middle;

        const NewDeclarationOutcome outcome = dialogOf(f).confirm(fields, chooser.function());
        QCOMPARE(outcome.searchResult, 7);
        QCOMPARE(chooser.shown.first().topCode + chooser.shown.first().bottomCode, QString("020190020195"));
        QCOMPARE(chooser.shown.first().middleButton, QString("A&lterar"));
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(outcome.recalculation, Recalculation::WithSaving);
        QVERIFY(outcome.key != old);
        QCOMPARE(f.session.declaration().current().key, outcome.key);
        QCOMPARE(f.session.declaration().current().paes.text(), QString("1"));
        QCOMPARE(f.declarationRows(), QString("%1:0:0").arg(outcome.key));
        QCOMPARE(f.count("DIRIGENTES_SOCIOS_TITULAR", outcome.key), 1);
    }

    // The same change against a declaration that is not open gives result 9. Open opens the old
    // one unchanged, with paes still "0".
    void openingInsteadOfReplacing() {
        test::SessionFixture f;
        const int old = stored(f, wholeYear2004());
        NewDeclarationFields fields = wholeYear2004();
        fields.paes = true;
        Chooser chooser;
        chooser.answer = ComparisonAnswer::Open;
        const NewDeclarationOutcome outcome = dialogOf(f).confirm(fields, chooser.function());
        QCOMPARE(outcome.searchResult, 9);
        QCOMPARE(outcome.kind, Kind::Completed);
        QCOMPARE(f.session.declaration().current().key, old);
        QCOMPARE(f.session.declaration().current().paes.text(), QString("0"));
    }

    void storeFailureIsReportedAndChangesNothing() {
        test::SessionFixture f;
        const int old = stored(f, wholeYear2004());
        DeclarationRegistry(f.session).open(old);
        NewDeclarationFields fields = wholeYear2004();
        fields.paes = true;
        Chooser chooser;
        chooser.answer = ComparisonAnswer::Middle;
        NewDeclaration dialog = dialogOf(f);
        // Throws a DatabaseError at the OldDeleted step of the replacement. The failure must be
        // reported once, with code 991000, while the stored rows and the context stay as before,
        // including Paes "0".
        dialog.setReplacementHook([](ReplacementStep step) {
            if (step == ReplacementStep::OldDeleted)
                throw DatabaseError("DELETE", QSqlError("disk", "I/O", QSqlError::StatementError));
        });

        const NewDeclarationOutcome outcome = dialog.confirm(fields, chooser.function());
        QCOMPARE(outcome.kind, Kind::Failed);
        QCOMPARE(f.prompter.askedCodes(), QStringList{"991000"}); // Repetir/Cancelar, Cancelar by default
        QCOMPARE(f.declarationRows(), QString("%1:0:0").arg(old));
        QCOMPARE(f.session.declaration().current().key, old);
        QCOMPARE(f.session.declaration().current().paes.text(), QString("0"));
    }

    // Wherever the store stops it, a new declaration that takes over the previous year's data
    // is either there whole (listable, with the data taken over) or not listed at all; what is
    // left then is only in a state the next start removes.
    void newDeclarationIsWholeOrAbsentWhereverTheStoreStops() {
        test::PreviousYearFile file;
        const int previousKey = file.add("0:0:Padaria");
        file.addAsset(previousKey, 1, "Casa", 10);
        file.addAsset(previousKey, 2, "Barco", 20);
        test::SessionFixture f;
        f.prompter.setAnswer("000140", Answer::Yes);
        f.prompter.setAnswer("020174", Answer::Yes);
        f.prompter.setAnswer("990057", Answer::Cancel); // an I/O failure is not tried again
        NewDeclarationFields fields = wholeYear2004();
        fields.foreignAssets = true;

        // steps grows by 1 + steps/20: one at a time up to 20, then about 5% apart. Late stopping
        // points of a long operation are reached in few runs, and the bound of a million keeps the
        // loop finite.
        int failures = 0;
        std::optional<NewDeclarationOutcome> completed;
        for (int steps = 0; !completed && steps < 1000000; steps += 1 + steps / 20) {
            NewDeclaration dialog(f.session);
            dialog.setPreviousYearFolder(file.folder());
            NewDeclarationOutcome outcome;
            {
                // The interruption lives only for the confirm call, so the checks and the recovery
                // below run on an unhindered store.
                test::StoreInterruption interruption(f.db(), steps);
                outcome = dialog.confirm(fields, {});
            }
            if (outcome.isCompleted()) {
                completed = outcome;
                break;
            }
            // Each stopped run must fail, list nothing and leave nothing open. Startup recovery
            // must then clear it completely, so the next run starts from an empty store.
            ++failures;
            QCOMPARE(outcome.kind, Kind::Failed);
            QCOMPARE(DeclarationRegistry(f.session).countListable(), 0);
            QVERIFY(!f.session.declaration().current().isOpen());
            recoverInterruptedOperations(f.db());
            QCOMPARE(f.declarationRows(), QString());
        }
        QVERIFY(completed);
        // More than 20 failed runs shows the interruption stopped the operation at many points
        // before one got through.
        QVERIFY(failures > 20);
        const int key = completed->key;
        QCOMPARE(f.declarationRows(), QString("%1:0:0").arg(key));
        QCOMPARE(f.value("DECLARACAO", "No_Nome_Empresarial", key).toString(), QString("Padaria"));
        QCOMPARE(f.count("PJ_BENS_EXTERIOR", key), 2);
    }

    // Event and exclusion dates appear as dd/mm/yyyy, with the year taken from the session's
    // years. The convention start month appears by name, "05" as Maio. The period ends at the
    // exclusion date 31/05, not the event date 30/06.
    void comparisonListsTheCharacteristics() {
        test::SessionFixture f;
        NewDeclarationFields fields = extinctionIn2005();
        fields.periodStart = "1503";
        fields.exclusion = true;
        fields.exclusionDate = "3105";
        fields.icms = fields.stateAgreement = fields.stateAgreementLimit = true;
        fields.stateAgreementStartMonth = "05";
        fields.iss = true;
        const DeclarationContext profile = NewDeclarationRules::buildProfile(fields, f.session.years());
        const QStringList lines =
            NewDeclarationComparison::characteristics(profile, f.session.years(), CodeDescriptions(f.db()));
        QCOMPARE(lines,
                 (QStringList{"Retificadora: NÃO", "Exclusão do Simples: SIM",
                              "       Data de Exclusao do Simples: 31/05/2005", "Evento: Extinção",
                              "       Data do Evento: 30/06/2005", "Período:  15/03/2005 a 31/05/2005",
                              "Simples", "Microempresa", "Ativos no Exterior: NÃO", "Optante pelo Refis: NÃO",
                              "Optante pelo Paes: NÃO", "Contribuinte do IPI: NÃO",
                              "Dedica-se exclusivamente às atividades de percentuais majorados: NÃO",
                              "Contribuinte do ICMS: SIM", "     Convênio com Unidade Federada: SIM",
                              "          Convênio Vigente desde: Maio",
                              "          Limite de Empresa de Pequeno Porte do Convênio diferente do "
                              "Limite da União",
                              "Contribuinte do ISS: SIM",
                              "     Convênio com Município ou Distrito Federal: NÃO"}));
    }
};

VORA_TEST_GUILESS_MAIN(TestNewDeclaration)
#include "tst_NewDeclaration.moc"
