/*
 * Checks that every file in the hostile input folder is either refused or imported whole, without
 * crashing, and that the stored rows agree with what the import reports. A data function makes one
 * row per file, and the test compares database counts with the outcome for each file. Only files
 * listed in the expectations table are also checked for their import result, error rows and shown
 * messages.
 */
#include "ImportFixture.h"
#include "TestMain.h"

#include <QDirIterator>

using namespace vora;
using namespace vora::test;

namespace {

// What the named files give: imported or not, their error rows, the messages shown. A file
// without a row here (an input the fuzzer once crashed on) must only be refused or imported whole.
struct Expected {
    bool imported;
    QStringList issues;
    QStringList messages;
};

// The table is built once on first call and shared by every test row. A lookup is by file name
// only, without the folder.
const QHash<QString, Expected>& expectations() {
    static const QHash<QString, Expected> expected{
        {"empty.DEC", {false, {}, {"900190"}}},
        {"binary-garbage.DEC", {false, {}, {"900370"}}},
        {"truncated-line.DEC", {true, {"3:0:900350"}, {"900005"}}},
        {"utf8-name.DEC", {true, {"3:1:900375"}, {"900005"}}},
        {"nul-bytes-after-header.DEC", {true, {"3:1:900410"}, {"900005"}}},
        {"cr-line-ends.DEC", {false, {}, {"900355"}}},
        {"header-only.DEC", {false, {}, {"900390", "900006"}}},
        {"no-line-end-at-all.DEC", {false, {}, {"900355"}}},
    };
    return expected;
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    void refusedOrImportedWhole_data() {
        QTest::addColumn<QString>("path");
        // Both patterns are matched, so each .DEC sample and each "crash-*" input gets one test
        // row, named by its file name.
        QDirIterator files(QStringLiteral(VORA_SOURCE_DIR "/tests/import/hostile"), {"*.DEC", "crash-*"},
                           QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
    }
    void refusedOrImportedWhole() {
        QFETCH(QString, path);
        ImportTarget target;
        const ImportOutcome outcome = target.importBytes(contentOf(path));
        // Whatever the file, a refused import must leave no declaration and an imported one
        // exactly one, both stored and listable; this holds even for files not in the table.
        QCOMPARE(target.declarations(), outcome.imported() ? 1 : 0);
        QCOMPARE(target.listable(), outcome.imported() ? 1 : 0);
        // Each issue in the outcome must have exactly one stored row, so no row is lost or doubled
        // for any file.
        QCOMPARE(target.count("SELECT COUNT(*) FROM ERRO_PENDENCIA"), int(outcome.issues.size()));
        const auto expected = expectations().constFind(QFileInfo(path).fileName());
        // Files without an expectation stop here, after only the whole-or-nothing checks.
        if (expected == expectations().constEnd())
            return;
        QCOMPARE(outcome.imported(), expected->imported);
        // Codes are joined with spaces before comparing, so both their order and their number must
        // match.
        QCOMPARE(codesOf(outcome.issues).join(' '), expected->issues.join(' '));
        QCOMPARE(target.prompter.askedCodes(), expected->messages);
    }
};

VORA_TEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_HostileFiles.moc"
