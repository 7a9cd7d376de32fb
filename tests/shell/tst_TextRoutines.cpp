/*
 * Tests the shell's text routines: searching, translating and removing characters, aligning
 * numbers, breaking lines, checking commas, adding or removing a trailing slash on paths and
 * counting folder entries. It also tests how an invalid parameter is reported through
 * MessageService. Most tests are data-driven: each _data slot declares columns and rows, and its
 * paired slot fetches one row and compares the routine's result. Routines that can fail return
 * std::optional, and the tests map no result to -1 or "!" so it fits in the same column as a real
 * result.
 */
#include "TestMain.h"
#include "shell/MessageService.h"
#include "shell/ScriptedPrompter.h"
#include "shell/TextRoutines.h"
#include "store/Database.h"

#include <QTest>

using namespace vora;

class TestTextRoutines : public QObject {
    Q_OBJECT

private slots:
    // -1 stands for no result ("Parâmetro Inválido").
    void findsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("position");
        // Positions count from 1: "bc" in "abcabc" is found at 2 from the start and at 5 when
        // searched from the end (direction 2). A text that is merely absent gives 0; only invalid
        // input gives no result.
        QTest::newRow("from the start") << "abcabc"
                                        << "bc" << 1 << 2;
        QTest::newRow("from the end") << "abcabc"
                                      << "bc" << 2 << 5;
        QTest::newRow("absent") << "abcabc"
                                << "x" << 1 << 0;
        QTest::newRow("case matters") << "abc"
                                      << "B" << 1 << 0;
        QTest::newRow("whole text") << "abc"
                                    << "abc" << 2 << 1;
        QTest::newRow("searched longer") << "ab"
                                         << "abc" << 1 << -1;
        QTest::newRow("empty text") << ""
                                    << "a" << 1 << -1;
        QTest::newRow("empty searched") << "abc"
                                        << "" << 1 << -1;
        QTest::newRow("bad direction") << "abc"
                                       << "a" << 3 << -1;
    }
    void findsText() {
        QFETCH(QString, text);
        QFETCH(QString, searched);
        QFETCH(int, direction);
        QFETCH(int, position);
        // value_or(-1) turns no result into -1 so it can be compared with the position column.
        QCOMPARE(Procura_Texto(text, searched, direction).value_or(-1), position);
    }

    void translatesCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected"); // "!" for no result
        // Start and end of 0 translate the whole text. Positions count from 1, so the range 2..2
        // changes only the middle character of "ááá".
        QTest::newRow("whole text") << "ação é" << 0 << 0 << "acao e";
        QTest::newRow("a range") << "ááá" << 2 << 2 << "áaá";
        // An end past the third character, a start before the first, a start after the end and an
        // empty text each give no result.
        QTest::newRow("end outside the text") << "ááá" << 2 << 4 << "!";
        QTest::newRow("start before the text") << "ááá" << -1 << 2 << "!";
        QTest::newRow("start after end") << "ááá" << 3 << 2 << "!";
        QTest::newRow("empty text") << "" << 0 << 0 << "!";
    }
    void translatesCharacters() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        // Each character of "áãçé" is replaced by the character at the same position in "aace".
        QCOMPARE(Traduz_Caracteres(text, "áãçé", "aace", start, end).value_or("!"), expected);
    }

    void refusesTranslationSetsOfDifferentLengths() {
        // The two sets must have the same length and must not be empty; otherwise there is no
        // result.
        QVERIFY(!Traduz_Caracteres("abc", "ab", "x").has_value());
        QVERIFY(!Traduz_Caracteres("abc", "", "").has_value());
    }

    void removesCharacter() {
        QCOMPARE(Remove_Caractere("12.345.678", '.'), QString("12345678"));
        QCOMPARE(Remove_Caractere("abc", '.'), QString("abc"));
    }

    void alignsNumbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("aligned");
        // Mode 0 pads with zeros on the left and keeps a minus sign in front, so "-12" at width 5
        // becomes "-0012". Mode 1 pads with blanks on the right.
        QTest::newRow("zeros on the left") << "12" << 5 << 0 << "00012";
        QTest::newRow("minus kept in front") << "-12" << 5 << 0 << "-0012";
        QTest::newRow("already full") << "12345" << 5 << 0 << "12345";
        QTest::newRow("blanks on the right") << "12" << 5 << 1 << "12   ";
        // A number longer than the width, an empty number, width 0 and mode 2 all give an empty
        // string rather than no result.
        QTest::newRow("longer than width") << "123456" << 5 << 0 << "";
        QTest::newRow("empty") << "" << 5 << 0 << "";
        QTest::newRow("width 0") << "1" << 0 << 0 << "";
        QTest::newRow("mode 2") << "1" << 5 << 2 << "";
    }
    void alignsNumbers() {
        QFETCH(QString, number);
        QFETCH(int, width);
        QFETCH(int, mode);
        QFETCH(QString, aligned);
        QCOMPARE(Alinha_Numero(number, width, mode), aligned);
    }

    void breaksLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "abc def" << 10 << QStringList{"abc def"};
        // A line breaks at the last blank within the width. A blank just past the limit still
        // breaks cleanly ("abcd efgh" at 4), and text with no blank is cut every width characters.
        QTest::newRow("at the last blank") << "abc def ghi" << 8 << QStringList{"abc def", "ghi"};
        QTest::newRow("blank right after the limit") << "abcd efgh" << 4 << QStringList{"abcd", "efgh"};
        QTest::newRow("no blank") << "abcdefghij" << 4 << QStringList{"abcd", "efgh", "ij"};
        QTest::newRow("empty") << "" << 4 << QStringList{};
    }
    void breaksLines() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        const auto result = Quebra_Linhas(text, width);
        QVERIFY(result.has_value());
        QCOMPARE(*result, lines);
        // Whatever the text, no line may exceed the width.
        for (const QString& line : *result)
            QVERIFY(line.size() <= width);
    }

    // Width 0 cannot hold a character, so there is no result.
    void refusesLineWidthZero() { QVERIFY(!Quebra_Linhas("abc", 0).has_value()); }

    void countsCommas() {
        // True for no comma or exactly one comma; false for more than one.
        QVERIFY(Uma_Virgula("1234"));
        QVERIFY(Uma_Virgula("12,34"));
        QVERIFY(!Uma_Virgula("1,2,3"));
    }

    // Paths keep their case: folders differ by case on this system.
    void endsPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("withSlash");
        QTest::addColumn<QString>("withoutSlash");
        QTest::newRow("no slash") << "/opt/Vora"
                                  << "/opt/Vora/"
                                  << "/opt/Vora";
        QTest::newRow("one slash") << "/opt/Vora/"
                                   << "/opt/Vora/"
                                   << "/opt/Vora";
    }
    void endsPaths() {
        QFETCH(QString, path);
        QFETCH(QString, withSlash);
        QFETCH(QString, withoutSlash);
        QCOMPARE(Caminho_Com_Barra(path), withSlash);
        QCOMPARE(Caminho_Sem_Barra(path), withoutSlash);
    }

    void countsFolderEntries() {
        QTemporaryDir dir;
        QCOMPARE(Conta_Arquivos(dir.path()).count, 0);
        QVERIFY(!Conta_Arquivos(dir.path()).hasEntries());
        QVERIFY(!Conta_Arquivos(dir.path()).failure);

        // Hidden files count: one hidden file gives 1, and a subfolder raises the count to 2.
        QFile hidden(dir.filePath(".oculto"));
        QVERIFY(hidden.open(QIODevice::WriteOnly));
        hidden.close();
        const FolderEntries one = Conta_Arquivos(dir.path());
        QCOMPARE(one.count, 1);
        QVERIFY(one.hasEntries());

        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QCOMPARE(Conta_Arquivos(dir.path()).count, 2);
    }

    void reportsUnreadableFolder() {
        QTemporaryDir dir;
        // A folder that does not exist reports PathNotFound and no entries.
        const FolderEntries missing = Conta_Arquivos(dir.filePath("nao-existe"));
        QCOMPARE(missing.failure, std::optional<FailureKind>(FailureKind::PathNotFound));
        QVERIFY(!missing.hasEntries());
    }

    void reportsInvalidParameter() {
        // The Database is never opened; MessageService only needs it in order to be built.
        Database unused;
        ScriptedPrompter prompter;
        MessageService messages(unused, prompter);

        // A valid result passes through unchanged with no prompt, while direction 0 gives no
        // result. That shows one critical "Parâmetro Inválido" prompt and returns an empty
        // optional.
        QCOMPARE(reportIfInvalid(Procura_Texto("abc", "b", 1), messages), std::optional<int>(2));
        QVERIFY(prompter.asked().isEmpty());

        QVERIFY(!reportIfInvalid(Procura_Texto("abc", "b", 0), messages));
        QCOMPARE(prompter.asked().size(), 1);
        QCOMPARE(prompter.asked().constFirst().text, QString("Parâmetro Inválido"));
        QCOMPARE(prompter.asked().constFirst().style.icon, Icon::Critical);
    }
};

VORA_TEST_GUILESS_MAIN(TestTextRoutines)
#include "tst_TextRoutines.moc"
