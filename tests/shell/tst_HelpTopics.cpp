#include "TestMain.h"
#include "shell/HelpTopics.h"

#include <QtTest>

using namespace vora;

namespace {

// Where an installation keeps the help, seen from its folder of executables.
const QString kInstalledHelp = QStringLiteral("share/vora2005/ajuda");
const QString kBesideHelp = QStringLiteral("bin/ajuda");

QString programFolder(const QTemporaryDir& root) {
    return root.filePath(QStringLiteral("bin"));
}

void writeFile(const QString& path) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("<html></html>") > 0);
}

} // namespace

class tst_HelpTopics : public QObject {
    Q_OBJECT

private slots:
    void helpFolderLookedForBesideThenInstalled_data();
    void helpFolderLookedForBesideThenInstalled();
    void topicPageComesFromTheFolderFound();
};

void tst_HelpTopics::helpFolderLookedForBesideThenInstalled_data() {
    QTest::addColumn<QStringList>("foldersWithIndex");
    QTest::addColumn<QString>("expected");

    QTest::newRow("build folder") << QStringList{kBesideHelp} << kBesideHelp;
    QTest::newRow("installed") << QStringList{kInstalledHelp} << kInstalledHelp;
    QTest::newRow("both: the one beside the program")
        << QStringList{kBesideHelp, kInstalledHelp} << kBesideHelp;
    // The start-up names the missing contents page by the folder beside the program.
    QTest::newRow("neither") << QStringList{} << kBesideHelp;
}

void tst_HelpTopics::helpFolderLookedForBesideThenInstalled() {
    QFETCH(QStringList, foldersWithIndex);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(programFolder(root)));
    for (const QString& folder : foldersWithIndex)
        writeFile(root.filePath(folder + QStringLiteral("/index.html")));

    QCOMPARE(HelpTopics::folder(programFolder(root)), root.filePath(expected));
    QCOMPARE(HelpTopics::indexPath(programFolder(root)),
             root.filePath(expected + QStringLiteral("/index.html")));
}

void tst_HelpTopics::topicPageComesFromTheFolderFound() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(programFolder(root)));
    writeFile(root.filePath(kInstalledHelp + QStringLiteral("/index.html")));
    writeFile(root.filePath(kInstalledHelp + QStringLiteral("/5100.html")));

    QCOMPARE(HelpTopics::pagePath(programFolder(root), 5100), root.filePath(kInstalledHelp + "/5100.html"));
    // A topic without a page of its own opens the contents of the same folder.
    QCOMPARE(HelpTopics::pagePath(programFolder(root), 6007), root.filePath(kInstalledHelp + "/index.html"));
}

VORA_TEST_GUILESS_MAIN(tst_HelpTopics)
#include "tst_HelpTopics.moc"
