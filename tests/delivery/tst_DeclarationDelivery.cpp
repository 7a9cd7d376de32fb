/*
 * Tests how a declaration's delivery file is named, placed and written through
 * DeclarationDelivery, using a DeliveryFixture that holds the session, the data folder and a
 * scripted prompter. Each test builds a fresh DeliveryFixture, sets the prompter's answers and an
 * optional echo that changes the disk while a question is asked, then calls target(), write() or
 * deliver() and checks the status, the path, the file's bytes and the prompt codes asked, in
 * order. Question codes are compared as opaque strings. The tests rely on the prompter keeping
 * every prompt until clear() is called.
 */
#include "DeliveryFixture.h"
#include "TestMain.h"
#include "delivery/DeclarationDelivery.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vora;
using vora::test::DeliveryFixture;

namespace {

// Name expected for the fixture's default columns, where situation, rectifying and event are all
// "0"; several tests build the expected path from it.
const QString kBaseName = QStringLiteral("12345678000195-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL");

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content instead of aborting.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so a file can be planted in a delivery folder that no write
// has made yet.
void putFile(const QString& path, const QByteArray& content) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestDeclarationDelivery : public QObject {
    Q_OBJECT

private slots:
    // Each row changes one of the three columns and gives the whole expected name: rectifying "1"
    // turns ORIGI into RETIF, situation "1" turns the second year 2004 into 2005, and the event
    // picks the last part, so event "9" leaves it empty after the final dash.
    void baseName_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("rectifying");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("name");
        QTest::newRow("original") << "0"
                                  << "0"
                                  << "0" << kBaseName;
        QTest::newRow("rectifying") << "0"
                                    << "1"
                                    << "0"
                                    << "12345678000195-KOVALTER-2005-2004-RETIF-SIMPLES-NORMAL";
        // The accented Ç and Ã are kept in the name as written, not replaced by plain letters.
        QTest::newRow("extinction, accents kept")
            << "1"
            << "0"
            << "1" << QStringLiteral("12345678000195-KOVALTER-2005-2005-ORIGI-SIMPLES-EXTINÇÃO");
        QTest::newRow("partial split")
            << "1"
            << "0"
            << "6" << QStringLiteral("12345678000195-KOVALTER-2005-2005-ORIGI-SIMPLES-CISÃO PARCIAL");
        QTest::newRow("unknown event") << "1"
                                       << "0"
                                       << "9"
                                       << "12345678000195-KOVALTER-2005-2005-ORIGI-SIMPLES-";
    }
    void baseName() {
        QFETCH(QString, situation);
        QFETCH(QString, rectifying);
        QFETCH(QString, event);
        QFETCH(QString, name);
        DeliveryFixture declaration(
            {{"In_SituacaoDeclaracao", situation}, {"In_Retificadora", rectifying}, {"In_Evento", event}});
        QCOMPARE(DeclarationDelivery(declaration.session).target().baseName, name);
    }

    void targetPlaces() {
        DeliveryFixture declaration;
        const DeclarationDelivery delivery(declaration.session);
        const DeliveryTarget inDataFolder = delivery.target();
        QCOMPARE(inDataFolder.filePath,
                 declaration.data.folder().deliveryFolder() + "/" + kBaseName + "/" + kBaseName + ".DEC");
        QVERIFY(!inDataFolder.onRemovableUnit);
        // The unit root is given with a trailing slash and the expected path has only one, so the
        // target joins the root and the file name without doubling the separator.
        const DeliveryTarget onUnit = delivery.target("/media/pen/");
        QCOMPARE(onUnit.filePath, "/media/pen/" + kBaseName + ".DEC");
        QVERIFY(onUnit.onRemovableUnit);
    }

    // On a first write the delivery folder does not exist yet; the test checks that write() makes
    // it, that the bytes match what the fixture's own writer produces, and that exactly one
    // prompt, code 101190, is asked.
    void firstWriteMakesTheFolderAndTellsSuccess() {
        DeliveryFixture declaration;
        declaration.addRepresentative();
        const QByteArray expected = declaration.write();
        const DeliveryOutcome outcome = DeclarationDelivery(declaration.session).write();
        QCOMPARE(outcome.status, DeliveryStatus::Written);
        QCOMPARE(outcome.path, DeclarationDelivery(declaration.session).target().filePath);
        QCOMPARE(contentOf(outcome.path), expected);
        // The receipt base is the 10 bytes at offset 101 of the written file, so it must match
        // those bytes of the expected content.
        QCOMPARE(outcome.receiptBase, QString::fromLatin1(expected.mid(101, 10)));
        QCOMPARE(declaration.prompter.askedCodes(), QStringList{"101190"});
        // Listing hidden files too shows that no temporary or extra file is left beside the .DEC.
        QCOMPARE(QDir(QFileInfo(outcome.path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{kBaseName + ".DEC"});
    }

    void fileOfTheSameDeclarationIsReplacedOnlyAfterYes_data() {
        QTest::addColumn<bool>("withComplement");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::newRow("alone, yes") << false << "Sim"
                                    << "101130";
        QTest::newRow("alone, no") << false << "Nao"
                                   << "101130";
        QTest::newRow("with its complement, yes") << true << "Sim"
                                                  << "101160";
        QTest::newRow("with its complement, no") << true << "Nao"
                                                 << "101160";
    }
    // A file already at the target path gets the question in the row, 101130 when alone and 101160
    // when its complement sits beside it; "Sim" replaces the file, "Nao" keeps the older bytes and
    // ends after that single question, and the complement is never touched.
    void fileOfTheSameDeclarationIsReplacedOnlyAfterYes() {
        QFETCH(bool, withComplement);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        DeliveryFixture declaration;
        const DeliveryTarget target = DeclarationDelivery(declaration.session).target();
        putFile(target.filePath, "older file");
        const QString complement = target.folder + "/" + target.complementName();
        if (withComplement)
            putFile(complement, "complement");
        declaration.prompter.setAnswer(question, answerFromName(answer));

        const DeliveryOutcome outcome = DeclarationDelivery(declaration.session).write();
        QCOMPARE(declaration.prompter.askedCodes().constFirst(), question);
        if (answer == "Sim") {
            QCOMPARE(outcome.status, DeliveryStatus::Written);
            QVERIFY(contentOf(target.filePath).startsWith("KOVALTER"));
        } else {
            QCOMPARE(outcome.status, DeliveryStatus::Declined);
            QCOMPARE(contentOf(target.filePath), QByteArray("older file"));
            QCOMPARE(declaration.prompter.askedCodes().size(), 1);
        }
        if (withComplement)
            QCOMPARE(contentOf(complement), QByteArray("complement"));
    }

    void placeHoldingOtherEntries_data() {
        QTest::addColumn<bool>("onUnit");
        QTest::addColumn<QString>("question");
        QTest::newRow("declaration folder") << false << "101170";
        QTest::newRow("removable unit") << true << "101120";
    }
    // Asked with Cancel as the default, so nothing is written unasked; Ok looks again, and once
    // the stranger is gone the file is written.
    void placeHoldingOtherEntries() {
        QFETCH(bool, onUnit);
        QFETCH(QString, question);
        DeliveryFixture declaration;
        QTemporaryDir unit;
        // An empty root makes target() and write() use the data folder, so the same temporary unit
        // is created but only used in the removable-unit row.
        const QString unitRoot = onUnit ? unit.path() : QString();
        const DeliveryTarget target = DeclarationDelivery(declaration.session).target(unitRoot);
        const QString stranger = target.folder + "/outro.txt";
        putFile(stranger, "x");

        QCOMPARE(DeclarationDelivery(declaration.session).write(unitRoot).status, DeliveryStatus::Declined);
        QCOMPARE(declaration.prompter.askedCodes(), QStringList{question});
        QVERIFY(declaration.prompter.asked().constFirst().text.contains(
            onUnit ? QString("O disquete contém outros arquivos") : target.folder + "."));
        QVERIFY(!QFile::exists(target.filePath));

        declaration.prompter.clear();
        declaration.prompter.setAnswer(question, Answer::Ok);
        // The echo runs when the question is asked, so the stranger is deleted before the Ok
        // answer makes the delivery look again, which lets the second write succeed with the
        // question and then 101190.
        declaration.prompter.setEcho([&](const Prompt& prompt) {
            if (prompt.code == question)
                QFile::remove(stranger);
        });
        QCOMPARE(DeclarationDelivery(declaration.session).write(unitRoot).status, DeliveryStatus::Written);
        QCOMPARE(declaration.prompter.askedCodes(), QStringList({question, "101190"}));
    }

    // The unit root is a path that does not exist; with no scripted answer the write ends
    // Cancelled after question 101110, and a Retry whose echo creates the folder lets the next
    // attempt write there.
    void unitThatCannotBeRead() {
        DeliveryFixture declaration;
        QTemporaryDir parent;
        const QString unitRoot = parent.path() + "/sem-disco";
        QCOMPARE(DeclarationDelivery(declaration.session).write(unitRoot).status, DeliveryStatus::Cancelled);
        QCOMPARE(declaration.prompter.askedCodes(), QStringList{"101110"});

        declaration.prompter.clear();
        declaration.prompter.setAnswer("101110", Answer::Retry);
        declaration.prompter.setEcho([&](const Prompt& prompt) {
            if (prompt.code == "101110")
                QDir().mkpath(unitRoot);
        });
        const DeliveryOutcome outcome = DeclarationDelivery(declaration.session).write(unitRoot);
        QCOMPARE(outcome.status, DeliveryStatus::Written);
        QCOMPARE(outcome.path, unitRoot + "/" + kBaseName + ".DEC");
    }

    // An empty company name must make deliver() stop with HasErrors before writing, so neither the
    // file nor prompt 101190 appears.
    void declarationWithErrorsIsNotWritten() {
        DeliveryFixture declaration({{"No_Nome_Empresarial", ""}});
        const DeliveryOutcome outcome = DeclarationDelivery(declaration.session).deliver();
        QCOMPARE(outcome.status, DeliveryStatus::HasErrors);
        QVERIFY(!QFile::exists(DeclarationDelivery(declaration.session).target().filePath));
        QVERIFY(!declaration.prompter.askedCodes().contains("101190"));
    }
};

VORA_TEST_GUILESS_MAIN(TestDeclarationDelivery)
#include "tst_DeclarationDelivery.moc"
