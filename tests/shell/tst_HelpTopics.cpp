/*
 * Checks HelpTopics, which finds the help folder for a given folder of executables and the page
 * for a topic number, and checks the help pages shipped in the source tree. The folder tests lay
 * out placeholder index pages in a temporary root that holds a bin subfolder. The content tests
 * read the real pages and parse the links of index.html.
 */
#include "TestMain.h"
#include "shell/HelpTopics.h"

#include <QTest>

using namespace vora;

namespace {

// Where an installation keeps the help, seen from its folder of executables.
const QString kInstalledHelp = QStringLiteral("share/vora2005/ajuda");
// kBesideHelp lies inside the program folder, while kInstalledHelp is resolved from the root that
// holds bin, one level above the program.
const QString kBesideHelp = QStringLiteral("bin/ajuda");

// The help pages as the program is shipped with them.
QString shippedPage(const QString& name) {
    // VORA_SOURCE_DIR is placed next to the literal, so it must expand to a string literal for the
    // two to join.
    return QStringLiteral(VORA_SOURCE_DIR "/help/") + name;
}

QString shippedText(const QString& name) {
    QFile page(shippedPage(name));
    // A page that can't be opened gives an empty string, so the checks on it fail and name the
    // topic.
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

// The pages the contents page links to, in its order, without their anchors.
QStringList contentsLinks() {
    // The capture stops at '.html', so a link such as 5100.html#x yields 5100, and links to pages
    // without a numeric name aren't collected.
    static const QRegularExpression link(QStringLiteral("href=\"([0-9]+)\\.html"));
    QStringList pages;
    for (const QRegularExpressionMatch& match : link.globalMatch(shippedText(QStringLiteral("index.html"))))
        pages.append(match.captured(1));
    return pages;
}

QString programFolder(const QTemporaryDir& root) {
    return root.filePath(QStringLiteral("bin"));
}

void writeFile(const QString& path) {
    // Parent folders are made first because no help folder exists yet in a fresh temporary root.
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
    void everyTopicHasAPageInTheContents_data();
    void everyTopicHasAPageInTheContents();
    void contentsListTheSheetsInTheirOrder();
};

void tst_HelpTopics::helpFolderLookedForBesideThenInstalled_data() {
    // Each row writes index.html into the listed folders and expects the folder found; with both
    // present, the one beside the program wins.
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

    // indexPath is checked on the same layout and must be the found folder plus index.html.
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

    // No page was written for 6007, so the fallback is the contents page of the folder where 5100
    // was found.
    QCOMPARE(HelpTopics::pagePath(programFolder(root), 5100), root.filePath(kInstalledHelp + "/5100.html"));
    // A topic without a page of its own opens the contents of the same folder.
    QCOMPARE(HelpTopics::pagePath(programFolder(root), 6007), root.filePath(kInstalledHelp + "/index.html"));
}

// A topic the windows open has its own page, listed in the contents; the windows' pages tell
// what the window does step by step.
void tst_HelpTopics::everyTopicHasAPageInTheContents_data() {
    // window marks the topics whose page must also hold an ordered list of steps.
    QTest::addColumn<int>("topic");
    QTest::addColumn<bool>("window");
    QTest::newRow("Instruções de Preenchimento") << HelpTopics::kFillingInstructions << false;
    QTest::newRow("Instruções de Navegação") << HelpTopics::kNavigationInstructions << false;
    QTest::newRow("Importar") << HelpTopics::kImportInstructions << true;
    QTest::newRow("Verificar Pendências") << HelpTopics::kVerification << true;
    QTest::newRow("Gravar Declaração para Entrega") << HelpTopics::kDelivery << true;
    QTest::newRow("Transmitir via Internet") << HelpTopics::kTransmission << true;
    QTest::newRow("Recibo") << HelpTopics::kReceipt << true;
    QTest::newRow("Gravar Cópia de Segurança") << HelpTopics::kBackup << true;
    QTest::newRow("Recuperar Cópia de Segurança") << HelpTopics::kRestore << true;
    QTest::newRow("Imprimir Declaração") << HelpTopics::kPrintDeclarations << false;
    QTest::newRow("Configurar Impressora") << HelpTopics::kPrinterSetup << false;
}

void tst_HelpTopics::everyTopicHasAPageInTheContents() {
    QFETCH(int, topic);
    QFETCH(bool, window);
    const QString name = QString::number(topic);
    const QString text = shippedText(name + QStringLiteral(".html"));
    QVERIFY2(text.contains(QStringLiteral("<h1>")), qPrintable(name));
    QVERIFY2(contentsLinks().contains(name), qPrintable(name));
    if (window)
        QVERIFY2(text.contains(QStringLiteral("<ol>")), qPrintable(name + " has no steps"));
}

void tst_HelpTopics::contentsListTheSheetsInTheirOrder() {
    // Only their order in the contents matters: other links are dropped before the comparison, so
    // 5180 must come between 5142 and 5155, and each sheet must be linked exactly once.
    const QStringList sheets{"5110", "5120", "5130", "5140", "5142", "5180",
                             "5155", "5160", "5170", "5172", "5174"};
    QStringList listed;
    for (const QString& page : contentsLinks()) {
        if (sheets.contains(page))
            listed.append(page);
    }
    QCOMPARE(listed, sheets);
}

VORA_TEST_GUILESS_MAIN(tst_HelpTopics)
#include "tst_HelpTopics.moc"
