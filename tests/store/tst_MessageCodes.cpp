/*
 * Checks that every message code the program uses has a text in the store's CB_MENSAGENS table.
 * Six-digit literal codes are gathered by scanning the source tree. The codes the error handler
 * builds at run time are gathered by driving it through every failure kind with a scripted
 * prompter and reading back the prompts it raised.
 */
#include "TestMain.h"
#include "TempDataFolder.h"

#include "shell/ErrorHandler.h"
#include "shell/MessageService.h"
#include "shell/ScriptedPrompter.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

using namespace vora;

namespace {

// Every six-digit code written as a literal in the program's sources.
QSet<QString> codesInSources() {
    // Matches exactly six digits between double quotes, so only string literals of that shape are
    // collected, not numbers in code or longer quoted digit runs.
    static const QRegularExpression quotedCode(QStringLiteral("\"(\\d{6})\""));
    QSet<QString> codes;
    // VORA_SOURCE_DIR is set at build time. Files that cannot be opened are skipped without
    // failing.
    QDirIterator files(QStringLiteral(VORA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : quotedCode.globalMatch(text))
            codes.insert(match.captured(1));
    }
    return codes;
}

bool hasMessage(Database& database, const QString& code) {
    // scalar gives an invalid QVariant when no row matches, so a valid result means the code has a
    // stored text.
    return database.scalar("SELECT 1 FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?", {code}).isValid();
}

} // namespace

class TestMessageCodes : public QObject {
    Q_OBJECT

private slots:
    void everyCodeInTheSourcesHasItsText() {
        test::TempDataFolder data;
        const QSet<QString> codes = codesInSources();
        // Found where the sources are, or the check below would pass over nothing.
        QVERIFY2(codes.contains("101110") && codes.contains("101330"), "the sources' codes were not found");
        QStringList missing;
        for (const QString& code : codes) {
            if (!hasMessage(data.database(), code))
                missing.append(code);
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
    }

    // The error handler computes its codes from the failure, so they never appear as literals.
    void everyFailureKindShowsAStoredText() {
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        ErrorHandler errors(messages);
        // Runs every FailureKind from BadFileName to Application, both with and without the
        // removable flag, so any code that depends on either is raised.
        for (int kind = int(FailureKind::BadFileName); kind <= int(FailureKind::Application); ++kind) {
            for (bool removable : {false, true})
                errors.Trata_Erro(FailureKind(kind), QStringLiteral("falha"), removable);
        }
        QVERIFY(!prompter.asked().isEmpty());
        for (const Prompt& prompt : prompter.asked()) {
            QVERIFY2(hasMessage(data.database(), prompt.code), qPrintable(prompt.code));
            QVERIFY(!prompt.text.contains("Mensagem não disponível"));
        }
    }
};

VORA_TEST_GUILESS_MAIN(TestMessageCodes)
#include "tst_MessageCodes.moc"
