/*
 * Exercises ErrorHandler, which turns an error number or a FailureKind into a prompt through
 * MessageService and returns a numeric answer, along with the free helpers that map errno values
 * and QFile errors to FailureKind and FailureKind to numbers. Each handler test builds a temporary
 * data folder, a ScriptedPrompter that records every prompt and answers by message code, a
 * MessageService over both, and the handler on top. Assertions then read back the codes asked, the
 * style and text of the prompt, and what Trata_Erro returned.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "shell/ErrorHandler.h"
#include "shell/MessageService.h"
#include "shell/ScriptedPrompter.h"

#include <QTest>
#include <cerrno>

using namespace vora;


class TestErrorHandler : public QObject {
    Q_OBJECT

private slots:
    // Each row scripts the button pressed for one code and expects the handler's return and the
    // prompt style; number 52 returns 4 on Retry and 2 on Cancel, and the 'gives up' rows return 7
    // on Ok.
    void mapsKnownErrors_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<Answer>("pressed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("answer");
        QTest::newRow("52 retried") << 52 << false << Answer::Retry << "990052" << 37 << 4;
        QTest::newRow("52 cancelled") << 52 << false << Answer::Cancel << "990052" << 37 << 2;
        QTest::newRow("68") << 68 << false << Answer::Retry << "990068" << 37 << 4;
        QTest::newRow("71") << 71 << false << Answer::Retry << "990071" << 37 << 4;
        QTest::newRow("75") << 75 << false << Answer::Retry << "990075" << 37 << 4;
        QTest::newRow("57") << 57 << false << Answer::Retry << "990057" << 21 << 4;
        QTest::newRow("61") << 61 << false << Answer::Cancel << "990061" << 21 << 2;
        QTest::newRow("64") << 64 << false << Answer::Retry << "990064" << 21 << 4;
        QTest::newRow("1000") << 1000 << false << Answer::Retry << "991000" << 21 << 4;
        // Number 70 reports under a different code depending on the removable flag: 991070 when
        // false, 990070 when true.
        QTest::newRow("70 folder") << 70 << false << Answer::Retry << "991070" << 21 << 4;
        QTest::newRow("70 removable unit") << 70 << true << Answer::Retry << "990070" << 21 << 4;
        QTest::newRow("55 gives up") << 55 << false << Answer::Ok << "990055" << 16 << 7;
        QTest::newRow("482 gives up") << 482 << false << Answer::Ok << "990482" << 16 << 7;
        QTest::newRow("3163 gives up") << 3163 << false << Answer::Ok << "993163" << 16 << 7;
        // Rows 62, 76 and 419 don't follow the 990000-plus-number codes of the rows above: 76 and
        // 419 share 991070 with the '70 folder' row, 62 has its own code, and all three return 1.
        QTest::newRow("62 end of file") << 62 << false << Answer::Ok << "999993" << 16 << 1;
        QTest::newRow("76 path not found") << 76 << false << Answer::Ok << "991070" << 16 << 1;
        QTest::newRow("419 object permission") << 419 << false << Answer::Ok << "991070" << 16 << 1;
    }
    void mapsKnownErrors() {
        QFETCH(int, number);
        QFETCH(bool, removable);
        QFETCH(Answer, pressed);
        QFETCH(QString, code);
        QFETCH(int, style);
        QFETCH(int, answer);
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        // Only the expected code gets a scripted answer, and askedCodes must hold just that code,
        // so a prompt for any other code fails the row.
        prompter.setAnswer(code, pressed);
        MessageService messages(data.database(), prompter);
        ErrorHandler handler(messages);

        QCOMPARE(handler.Trata_Erro(number, "descrição", removable), answer);

        QCOMPARE(prompter.askedCodes(), QStringList{code});
        QCOMPARE(prompter.asked().constFirst().style.code(), style);
        QVERIFY(!prompter.asked().constFirst().text.contains("não disponível"));
    }

    // Unknown numbers: codes in the component range give 2010 without a message; the others
    // give 2003 after the generic box.
    void handlesUnknownErrors_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("answer");
        // Row names give the number plus 990000: -987581 is code 2419 and returns 2003, -987580 is
        // code 2420 and returns 2010, so 2420 is the lowest component code these rows show.
        QTest::newRow("large negative") << -2147217900 << 2003;
        QTest::newRow("code 1000, four characters") << -989000 << 2003;
        QTest::newRow("code 2419") << -987581 << 2003;
        QTest::newRow("code 2420") << -987580 << 2010;
        QTest::newRow("code 3000") << -987000 << 2010;
        QTest::newRow("code 90000") << -900000 << 2010;
        QTest::newRow("unknown positive") << 5 << 2010;
    }
    void handlesUnknownErrors() {
        QFETCH(int, number);
        QFETCH(int, answer);
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        // Title and context are set so the generic box can be checked to join them as 'title -
        // context'.
        messages.setOperationTitle("Importação");
        messages.setErrorContext("(Grava_R01)");
        ErrorHandler handler(messages);

        QCOMPARE(handler.Trata_Erro(number, "Falha do componente"), answer);

        // kComponentError is the 2010 answer, and those rows must leave the prompter untouched.
        if (answer == ErrorHandler::kComponentError) {
            QVERIFY(prompter.asked().isEmpty());
            return;
        }
        QCOMPARE(prompter.asked().size(), 1);
        const Prompt& box = prompter.asked().constFirst();
        QCOMPARE(box.title, QString("Importação - (Grava_R01)"));
        QCOMPARE(box.text, "Falha do componente - " + QString::number(number));
        QCOMPARE(box.style.icon, Icon::Critical);
    }

    // The expected codes match 990000 plus the number, cut to its first six characters: 52 gives
    // 990052, 10001 gives 1000001 and so 100000, and -2147217900 gives -2146227900 and so -21462.
    void messageCodeTakesSixCharacters_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("code");
        QTest::newRow("two digits") << 52 << "990052";
        QTest::newRow("four digits") << 3163 << "993163";
        QTest::newRow("five digits") << 10001 << "100000";
        QTest::newRow("large negative") << -2147217900 << "-21462";
    }
    void messageCodeTakesSixCharacters() {
        QFETCH(int, number);
        QFETCH(QString, code);
        QCOMPARE(ErrorHandler::messageCode(number), code);
    }

    void retryAnswers() {
        // Only answers 1, 4 and 6 count as retry; the handler's own returns 2003 and 2010 are
        // checked as not retry too.
        const QList<int> retry{1, 4, 6};
        for (int answer : {0, 1, 2, 3, 4, 5, 6, 7, 2003, 2010})
            QCOMPARE(ErrorHandler::isRetryAnswer(answer), retry.contains(answer));
    }

    // A failure of this platform reaches the message of its reference error number.
    void mapsSystemErrors_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("code");
        // ENOSPC reaches 990061, the code of the number 61 rows, and the permission and missing
        // path errors all land on 991070.
        QTest::newRow("ENOSPC disk full") << ENOSPC << "990061";
        QTest::newRow("EACCES permission") << EACCES << "991070";
        QTest::newRow("EPERM permission") << EPERM << "991070";
        QTest::newRow("EROFS permission") << EROFS << "991070";
        QTest::newRow("ENOENT path not found") << ENOENT << "991070";
        QTest::newRow("ENOTDIR path not found") << ENOTDIR << "991070";
        QTest::newRow("EIO input/output") << EIO << "990057";
        QTest::newRow("ENAMETOOLONG bad name") << ENAMETOOLONG << "990052";
        QTest::newRow("EINVAL bad name") << EINVAL << "990052";
        QTest::newRow("ENXIO device unavailable") << ENXIO << "990068";
    }
    void mapsSystemErrors() {
        QFETCH(int, error);
        QFETCH(QString, code);
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        ErrorHandler handler(messages);

        // The FailureKind overload is called without a removable flag, and its EACCES code matches
        // the '70 folder' row of mapsKnownErrors.
        handler.Trata_Erro(failureKindFromErrno(error), "falha");

        QCOMPARE(prompter.askedCodes(), QStringList{code});
    }

    void mapsFailureKindsToNumbers() {
        // These numbers explain mapsSystemErrors: ENOSPC becomes 61 and so 990061, while EACCES
        // becomes 70 and ENOENT 76, both reported as 991070.
        QCOMPARE(errorNumber(failureKindFromErrno(ENOSPC)), 61);
        QCOMPARE(errorNumber(failureKindFromErrno(EACCES)), 70);
        QCOMPARE(errorNumber(failureKindFromErrno(ENOENT)), 76);
        QCOMPARE(errorNumber(FailureKind::FieldTooSmall), 3163);
        QCOMPARE(errorNumber(FailureKind::EndOfFile), 62);
        QCOMPARE(errorNumber(FailureKind::ObjectPermission), 419);
    }

    void classifiesFileErrors() {
        QTemporaryDir dir;
        QFile file(dir.filePath("sem-pasta/arquivo.dec"));
        // Writing into a subfolder that doesn't exist makes open fail; errno is read straight
        // away, before later calls can overwrite it.
        QVERIFY(!file.open(QIODevice::WriteOnly));
        const int systemError = errno;
        QCOMPARE(failureKindFromFileError(file.error(), systemError), FailureKind::PathNotFound);
        // With no system error passed, ResourceError and PermissionsError are still classified
        // from the QFile error alone.
        QCOMPARE(failureKindFromFileError(QFileDevice::ResourceError), FailureKind::DiskFull);
        QCOMPARE(failureKindFromFileError(QFileDevice::PermissionsError), FailureKind::Permission);
    }

    void interceptsOnce() {
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        ErrorHandler handler(messages);
        // One flag is shared by both calls: the first report sets it, and the prompter then shows
        // a single prompt for the two calls.
        bool reported = false;

        handler.Intercepta_Erro(reported, 61, "Disco cheio");
        handler.Intercepta_Erro(reported, 61, "Disco cheio");

        QVERIFY(reported);
        QCOMPARE(prompter.askedCodes(), QStringList{"990061"});
    }
};

VORA_TEST_GUILESS_MAIN(TestErrorHandler)
#include "tst_ErrorHandler.moc"
