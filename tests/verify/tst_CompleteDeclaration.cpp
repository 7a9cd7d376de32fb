/*
 * Checks that a declaration filled through the sheets' own editors leaves the pending-issue
 * verifier nothing to report, and that verifying it changes no stored value. FilledDeclaration
 * opens the declaration with the complete profile, adds its representative row and runs the
 * filler, keeping what was refused. Each test first requires that nothing was refused. storedRows
 * takes a text snapshot of every row of the declaration, and the second test compares snapshots
 * taken before and after two verification runs.
 */
#include "CompleteDeclaration.h"
#include "TestMain.h"
#include "verify/PendingIssueVerifier.h"

#include <QTest>

using namespace vora;

namespace {

// storedRows filters every one of these tables on In_Declaracao, so each of them needs that
// column.
const QStringList DeclarationTables{"DECLARACAO",
                                    "REPRESENTANTE_RESPONSAVEL",
                                    "APURACAO_SIMPLES_04A",
                                    "APURACAO_SIMPLES_04B",
                                    "PJ_BENS_EXTERIOR",
                                    "DIRIGENTES_SOCIOS_TITULAR",
                                    "DADOS_SIMPLES",
                                    "COMPENSACOES",
                                    "EXIGIBILIDADE_SUSPENSA",
                                    "PJ_INFORMACOES_REFIS",
                                    "TRANSPORTE"};

// Every stored value of a declaration's rows with its storage type, as the store holds it.
QStringList storedRows(const Database& database, int key) {
    QStringList rows;
    for (const QString& table : DeclarationTables) {
        QStringList values;
        // Each column becomes typeof(col) || ':' || quote(col), so a value that keeps its text but
        // changes storage type still alters the snapshot: the integer 5 reads integer:5, while the
        // text '5' reads text:'5'.
        for (const QString& column : database.columns(table))
            values.append(QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(column));
        // The column expressions are joined with '|' into one string per row, and ORDER BY rowid
        // keeps rows in insertion order so two snapshots line up row by row.
        QSqlQuery query =
            database.query(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ? ORDER BY rowid")
                               .arg(values.join(QStringLiteral(" || '|' || ")), table),
                           {key});
        while (nextRow(query))
            rows.append(table + ' ' + query.value(0).toString());
    }
    return rows;
}

// A declaration filled in whole by the sheets' own editors.
struct FilledDeclaration : test::OpenedDeclaration {
    FilledDeclaration()
        : OpenedDeclaration(test::completeProfile()) {
        // The representative row exists before filling, and the filler's RepresentativeSheet then
        // loads and saves it by the declaration key.
        session.database().execute("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)", {key});
        // The refusal is kept rather than checked here, so each test compares it to an empty
        // string and a failure shows which value was refused.
        refused = test::CompleteDeclaration(session).fill();
    }
    QString refused;
};

} // namespace

class TestCompleteDeclaration : public QObject {
    Q_OBJECT

private slots:
    void aCompleteDeclarationHasNothingPending() {
        FilledDeclaration declaration;
        QCOMPARE(declaration.refused, QString());
        const VerificationOutcome outcome = PendingIssueVerifier(declaration.session).Verifica_Pendencias();
        QStringList found;
        // readPendingIssues gives what the verification run just stored, and joining sheet, label,
        // code and text makes any unexpected issue readable in the failure message.
        for (const PendingIssue& issue : readPendingIssues(declaration.session.database()))
            found.append(issue.sheet + ' ' + issue.label + ' ' + issue.code + ' ' + issue.text);
        QCOMPARE(found, QStringList());
        QVERIFY(outcome.declarationFound);
        QCOMPARE(outcome.totals.errors, 0);
        QCOMPARE(outcome.totals.warnings, 0);
        QCOMPARE(outcome.listed, 0);
        // Neither the fill nor the verification may have asked the prompter anything.
        QCOMPARE(declaration.prompter.askedCodes(), QStringList());
    }

    void verificationChangesNoStoredValue() {
        FilledDeclaration declaration;
        QCOMPARE(declaration.refused, QString());
        Database& db = declaration.session.database();
        const QStringList before = storedRows(db, declaration.key);
        // More than 40 rows keeps the comparison from passing on two empty snapshots.
        QVERIFY(before.size() > 40);
        PendingIssueVerifier verifier(declaration.session);
        verifier.Verifica_Pendencias();
        // A second run also catches changes that verification would make to the state left by the
        // first run.
        verifier.Verifica_Pendencias();
        QCOMPARE(storedRows(db, declaration.key), before);
    }
};

VORA_TEST_GUILESS_MAIN(TestCompleteDeclaration)
#include "tst_CompleteDeclaration.moc"
