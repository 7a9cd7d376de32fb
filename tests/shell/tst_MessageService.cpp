/*
 * Tests for MessageService, which looks up a message text by code in the CB_MENSAGENS table of a
 * temporary data folder, fills its placeholders and hands the text to a prompter, then returns the
 * answer together with the final text. ScriptedPrompter records each Prompt and answers from
 * replies scripted by message code, or by text for Mensagem_Edicao. It can also run an echo
 * callback while a prompt is up, which lets a test look at state during the display. RecordingHost
 * logs the navigation and focus calls the service makes while a sheet is edited. Each slot builds
 * its own folder, prompter and service, so no state carries over between slots.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "shell/EditingHost.h"
#include "shell/MessageService.h"
#include "shell/ScriptedPrompter.h"

#include <QTest>

using namespace vora;

namespace {

// The message code under which the tests insert their own text. Each slot starts from a fresh
// folder, so the insert never meets an earlier row with this code.
const QString kCode = QStringLiteral("900001");

// Records what the message service asked of the main window.
class RecordingHost : public EditingHost {
public:
    // Logs "off" and "on" in the order they are called, so a test can compare the whole sequence,
    // focus included, with one QStringList.
    void setNavigationEnabled(bool enabled) override { calls.append(enabled ? "on" : "off"); }
    void focusOpenFolder() override { calls.append("focus"); }
    QStringList calls;
};

} // namespace

class TestMessageService : public QObject {
    Q_OBJECT

private:
    // Inserts one message row with bound parameters, so texts holding # or quotes need no
    // escaping.
    void addMessage(test::TempDataFolder& data, const QString& code, const QString& text) {
        data.database().execute("INSERT INTO CB_MENSAGENS (CO_MENSAGEM, No_Mensagem) VALUES (?, ?)",
                                {code, text});
    }

private slots:
    // The rows pin these rules down: ## becomes CR LF, #n is replaced at every occurrence by
    // argument n, a #n with no argument stays, and an empty argument still replaces. Replacement
    // runs in increasing order over text that has already changed: with arguments "#2" and "y",
    // "#1-#2" first becomes "#2-#2" and then "y-y". Only #1 to #4 are filled, so a fifth argument
    // is ignored.
    void fillsPlaceholders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line break, argument at the end")
            << "Primeira frase.##Segunda frase #1" << QStringList{"12"}
            << "Primeira frase.\r\nSegunda frase 12";
        QTest::newRow("every occurrence") << "#1 e #1" << QStringList{"a"} << "a e a";
        QTest::newRow("placeholder without argument stays") << "#1, #2" << QStringList{"x"} << "x, #2";
        QTest::newRow("no arguments") << "#1##fim" << QStringList{} << "#1\r\nfim";
        QTest::newRow("empty argument replaces") << "[#1]" << QStringList{""} << "[]";
        QTest::newRow("increasing order") << "#1-#2" << QStringList{"#2", "y"} << "y-y";
        QTest::newRow("fifth argument ignored") << "#4 #5" << QStringList{"1", "2", "3", "4", "5"} << "4 #5";
    }
    void fillsPlaceholders() {
        QFETCH(QString, text);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        test::TempDataFolder data;
        addMessage(data, kCode, text);
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);

        // The style built from Ok and Information has code 64. The result carries the same text
        // that was shown.
        const MessageResult result = messages.Mensagem(kCode, {Buttons::Ok, Icon::Information}, arguments);

        // Each call to Mensagem raises exactly one prompt, titled VORA 2005, under the code that
        // was asked for.
        QCOMPARE(prompter.asked().size(), 1);
        const Prompt& shown = prompter.asked().constFirst();
        QCOMPARE(shown.text, expected);
        QCOMPARE(shown.code, kCode);
        QCOMPARE(shown.title, QString("VORA 2005"));
        QCOMPARE(shown.style.code(), 64);
        QCOMPARE(result.answer, Answer::Ok);
        QCOMPARE(result.text, expected);
    }

    // The argument fills both lines here, so the check is that the line break survives the
    // substitution and that the second line ends with the argument.
    void lineBreakSplitsMessageInTwoLines() {
        test::TempDataFolder data;
        addMessage(data, kCode, "Há #1 pendências.##Confira a ficha #1");
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);

        messages.Mensagem(kCode, {}, {"12"});

        const QStringList lines = prompter.asked().constFirst().text.split("\r\n");
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(1).endsWith("12"));
    }

    // The mode "VP" asks only for the text. No prompt is raised, the answer is None, and the
    // on-screen flag is not left up.
    void textOnlyModeShowsNothing() {
        test::TempDataFolder data;
        addMessage(data, kCode, "Valor #1##inválido");
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);

        const MessageResult result = messages.Mensagem(kCode, {Buttons::YesNo}, {"7"}, "VP");

        QVERIFY(prompter.asked().isEmpty());
        QCOMPARE(result.answer, Answer::None);
        QCOMPARE(result.text, QString("Valor 7\r\ninválido"));
        QVERIFY(!messages.isMessageOnScreen());
    }

    // A code found neither in the table nor in the program's own texts gives a fallback that names
    // the code. Texto_Mensagem returns it, and Mensagem shows the same text.
    void missingCodeNamesTheCode() {
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);

        const QString expected = "**** Mensagem não disponível **** \r\n Código: 123456";
        QCOMPARE(messages.Texto_Mensagem("123456"), expected);
        messages.Mensagem("123456", {});
        QCOMPARE(prompter.asked().constFirst().text, expected);
    }

    // No row is inserted here, so 990052 must come with the data folder or with the program.
    void readsShippedTexts() {
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        QCOMPARE(messages.Texto_Mensagem("990052"),
                 QString("Nome de arquivo inválido ou unidade indisponível."));
    }

    // Before the database is open (a full disk under the lock file, a database held by another
    // program) the texts come from the copy the program carries.
    void unreadableTableStillGivesText() {
        // A default-constructed Database is never opened, so every lookup has to fall back to the
        // program's own texts.
        Database closed;
        ScriptedPrompter prompter;
        MessageService messages(closed, prompter);
        QCOMPARE(messages.Texto_Mensagem("990061"),
                 QString("Disco cheio. Libere espaço ou utilize outra unidade."));
        QCOMPARE(messages.Texto_Mensagem("123456"), MessageService::missingText("123456"));
    }

    // A database built before a message was added still shows its text.
    void messageMissingFromAnOlderDatabaseComesFromTheProgram() {
        test::TempDataFolder data;
        data.database().execute("DELETE FROM CB_MENSAGENS WHERE CO_MENSAGEM = '990061'");
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        QCOMPARE(messages.Texto_Mensagem("990061"),
                 QString("Disco cheio. Libere espaço ou utilize outra unidade."));
    }

    void returnsButtonPressed() {
        test::TempDataFolder data;
        addMessage(data, kCode, "Confirma?");
        ScriptedPrompter prompter;
        // The scripted reply wins over the style's default, which for YesNo would be Yes.
        prompter.setAnswer(kCode, Answer::No);
        MessageService messages(data.database(), prompter);
        QCOMPARE(messages.Mensagem(kCode, {Buttons::YesNo, Icon::Question}).answer, Answer::No);
    }

    // With no scripted reply, the prompter takes the style's default button. 36 gives Yes, and
    // with SecondButtonDefault added it gives No. 37 gives Cancel. 64 has only one button, so
    // adding SecondButtonDefault still gives Ok.
    void unansweredQuestionTakesTheStylesDefault_data() {
        QTest::addColumn<int>("styleCode");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes/no") << 36 << Answer::Yes;
        QTest::newRow("yes/no, second default") << 36 + MessageStyle::SecondButtonDefault << Answer::No;
        QTest::newRow("retry/cancel") << 37 << Answer::Cancel;
        QTest::newRow("ok alone, second default") << 64 + MessageStyle::SecondButtonDefault << Answer::Ok;
    }

    void unansweredQuestionTakesTheStylesDefault() {
        QFETCH(int, styleCode);
        test::TempDataFolder data;
        addMessage(data, kCode, "Confirma?");
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        const MessageStyle style = MessageStyle::fromCode(styleCode);
        // fromCode and code must round-trip, so the flag added to the number survives into the
        // style that is passed to Mensagem.
        QCOMPARE(style.code(), styleCode);
        QTEST(messages.Mensagem(kCode, style).answer, "answer");
    }

    void flagIsUpOnlyWhileMessageIsShown() {
        test::TempDataFolder data;
        addMessage(data, kCode, "Texto");
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        bool upWhileShown = false;
        // The echo runs while the prompt is up, so it samples the flag at the one moment it must
        // be set.
        prompter.setEcho([&](const Prompt&) { upWhileShown = messages.isMessageOnScreen(); });

        messages.Mensagem(kCode, {});

        QVERIFY(upWhileShown);
        QVERIFY(!messages.isMessageOnScreen());
    }

    // While a sheet is edited the navigation goes off around the message and comes back
    // (with the focus on the open folder) unless a list sheet is adding or changing a row.
    void editingPath_data() {
        // With validation off nothing is shown and the answer is None, yet navigation still goes
        // off and back. With INCLUIR or ALTERAR only "off" is logged, whether the message is shown
        // or not. An empty mode or GRID restores navigation and focus.
        QTest::addColumn<bool>("validation");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("hostCalls");
        const QStringList offAndBack{"off", "on", "focus"};
        QTest::newRow("validation off") << false << "" << false << offAndBack;
        QTest::newRow("validation on") << true << "" << true << offAndBack;
        QTest::newRow("grid mode") << true << "GRID" << true << offAndBack;
        QTest::newRow("row being added") << true << "INCLUIR" << true << QStringList{"off"};
        QTest::newRow("row being added, validation off") << false << "ALTERAR" << false << QStringList{"off"};
    }
    void editingPath() {
        QFETCH(bool, validation);
        QFETCH(QString, mode);
        QFETCH(bool, shown);
        QFETCH(QStringList, hostCalls);
        test::TempDataFolder data;
        addMessage(data, kCode, "Campo obrigatório.");
        ScriptedPrompter prompter;
        RecordingHost host;
        MessageService messages(data.database(), prompter);
        messages.setEditingHost(&host);
        messages.setActionOrigin(ActionOrigin::Edicao);
        messages.setValidationEnabled(validation);
        bool navigationOffWhileShown = false;
        // True only if navigation went off before the prompt and had not yet come back while the
        // prompt was up.
        prompter.setEcho([&](const Prompt&) { navigationOffWhileShown = host.calls == QStringList{"off"}; });

        const MessageResult result = messages.Mensagem(kCode, {Buttons::Ok, Icon::Critical}, {}, mode);

        QCOMPARE(prompter.asked().size(), shown ? 1 : 0);
        QCOMPARE(result.answer, shown ? Answer::Ok : Answer::None);
        QCOMPARE(host.calls, hostCalls);
        QCOMPARE(navigationOffWhileShown, shown);
        QVERIFY(!messages.isMessageOnScreen());
    }

    // With no editing host set, the editing path still shows the message, and the empty style
    // answers Ok by default.
    void editingWithoutHostStillShows() {
        test::TempDataFolder data;
        addMessage(data, kCode, "Texto");
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        messages.setActionOrigin(ActionOrigin::Edicao);
        messages.setValidationEnabled(true);
        QCOMPARE(messages.Mensagem(kCode, {}).answer, Answer::Ok);
    }

    // Mensagem_Edicao shows its text only when the origin is Edicao and validation is on. The
    // title is the suffix, a space and VORA 2005, or VORA 2005 alone when the suffix is empty. An
    // empty expected title marks the rows where nothing is shown.
    void editingMessage_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("validation");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("title");
        QTest::newRow("editing, with suffix") << true << true << "Ficha 05 -"
                                              << "Ficha 05 - VORA 2005";
        QTest::newRow("editing, no suffix") << true << true << ""
                                            << "VORA 2005";
        QTest::newRow("validation off") << true << false << ""
                                        << "";
        QTest::newRow("menu command") << false << true << ""
                                      << "";
    }
    void editingMessage() {
        QFETCH(bool, editing);
        QFETCH(bool, validation);
        QFETCH(QString, suffix);
        QFETCH(QString, title);
        // The text is passed in rather than looked up, so a Database that is never opened is
        // enough here.
        Database unused;
        ScriptedPrompter prompter;
        // Mensagem_Edicao takes no code, so the reply is scripted by the text itself.
        prompter.setAnswer("Excluir a linha?", Answer::Yes);
        RecordingHost host;
        MessageService messages(unused, prompter);
        messages.setEditingHost(&host);
        messages.setActionOrigin(editing ? ActionOrigin::Edicao : ActionOrigin::Menu);
        messages.setValidationEnabled(validation);

        const Answer answer =
            messages.Mensagem_Edicao("Excluir a linha?", {Buttons::YesNo, Icon::Question}, suffix);

        const bool shown = !title.isEmpty();
        QCOMPARE(answer, shown ? Answer::Yes : Answer::None);
        QCOMPARE(prompter.asked().size(), shown ? 1 : 0);
        if (shown)
            QCOMPARE(prompter.asked().constFirst().title, title);
        // Navigation goes off, comes back and the focus moves in every row, even from the menu and
        // when nothing is shown.
        QCOMPARE(host.calls, (QStringList{"off", "on", "focus"}));
    }
};

VORA_TEST_GUILESS_MAIN(TestMessageService)
#include "tst_MessageService.moc"
