/*
 * Builds the Debian package of this build once, in initTestCase, and checks the result.
 * initTestCase finds the needed tools, asks dpkg for the architecture, runs cpack into a temporary
 * folder and extracts the .deb with dpkg-deb -x into root_. Every later test reads that extracted
 * tree through installed(), so all of them depend on initTestCase having passed. The checks cover
 * control fields, installed files, the programs' version output and database creation. They also
 * cover the manual page against the help text, the help location, and the desktop and metainfo
 * validators.
 */
#include "TestMain.h"
#include "shell/HelpTopics.h"
#include "shell/ProgramInfo.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace vora;

namespace {

// Application id shared by the file names of the desktop entry, the metainfo file and the icons.
const QString kAppId = QStringLiteral("br.gov.zelvanora.vora2005");
// Making the package strips and compresses the programs: the longest run by far.
constexpr int kLongestRunMs = 4 * 60 * 1000;

struct Run {
    // Stays -1 unless the process exits normally, so it can be told from any real exit code.
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end; a program that cannot start or crashes has status -1.
Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    // A process that does not start or does not finish within the limit is killed and waited for,
    // and its reason goes into err; a crash is not a normal exit, so in both cases status stays
    // -1.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(kLongestRunMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("%1 did not run to its end: %2").arg(program, process.errorString());
        return result;
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    return result;
}

QByteArray failure(const QString& what, const Run& result) {
    // The two-argument arg() fills %3 and %4 at once with the standard output and error; the bytes
    // suit QVERIFY2's message.
    return QStringLiteral("%1 (status %2)\n%3\n%4")
        .arg(what)
        .arg(result.status)
        .arg(result.out, result.err)
        .toUtf8();
}

// Text with every run of blanks and line breaks made one space, in lower case: how the manual
// page and the help text are compared, whatever the lines' widths and the headings' case.
QString words(const QString& text) {
    // For example "  Opções:\n\tAJUDA " becomes "opções: ajuda".
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed().toLower();
}

} // namespace

// The Debian package of this build, made once and unpacked without installing it.
class tst_Package : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fileNameAndControlFields();
    void installedFiles_data();
    void installedFiles();
    void bothProgramsTellTheProjectVersion();
    void cliCreatesADatabaseFromTheDataItCarries();
    void manualPageSaysWhatHelpSays();
    void installedProgramFindsItsHelp();
    void desktopEntryIsValid();
    void metainfoIsValid();

private:
    // Maps a path to the extracted tree under usr/, e.g. "bin" becomes root_ + "/usr/bin".
    QString installed(const QString& path) const { return root_ + QStringLiteral("/usr/") + path; }
    Run runCli(const QStringList& arguments) const { return run(installed("bin/vora2005-cli"), arguments); }

    // Holds the cpack output, the extracted root and the data folder made by the tests; all of it
    // is removed with the test object.
    QTemporaryDir work_;
    QString architecture_;
    QString package_;
    QString root_;
    // Absolute paths of the tools found in initTestCase, looked up by tool name in the tests.
    QMap<QString, QString> tools_;
};

void tst_Package::initTestCase() {
    // Each tool with the Debian package that brings it; scripts/setup-debian.sh installs them all.
    const QList<std::pair<QString, QString>> tools{{"dpkg-deb", "dpkg"},
                                                   {"dpkg-shlibdeps", "dpkg-dev"},
                                                   {"desktop-file-validate", "desktop-file-utils"},
                                                   {"appstreamcli", "appstream"},
                                                   {"man", "man-db"}};
    // A missing tool fails initTestCase with the package to install, and Qt Test then runs none of
    // the other slots.
    for (const auto& [tool, package] : tools) {
        tools_[tool] = QStandardPaths::findExecutable(tool);
        QVERIFY2(
            !tools_[tool].isEmpty(),
            qPrintable(
                QStringLiteral("%1 is missing: install %2 (scripts/setup-debian.sh)").arg(tool, package)));
    }
    QVERIFY(work_.isValid());

    // The architecture is part of the package's file name and of its Architecture control field.
    const Run dpkg = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QVERIFY2(dpkg.status == 0, failure("dpkg --print-architecture", dpkg));
    architecture_ = dpkg.out.trimmed();

    const QString output = work_.filePath(QStringLiteral("cpack"));
    // VORA_CPACK and VORA_BINARY_DIR come from the build; -B sends the package into the temporary
    // folder, where its name is built from the project version and the architecture.
    const Run cpack = run(QStringLiteral(VORA_CPACK),
                          {QStringLiteral("--config"), QStringLiteral(VORA_BINARY_DIR "/CPackConfig.cmake"),
                           QStringLiteral("-B"), output});
    QVERIFY2(cpack.status == 0, failure("cpack", cpack));
    package_ = QStringLiteral("%1/vora2005_%2_%3.deb").arg(output, program::versionNumber(), architecture_);
    QVERIFY2(QFileInfo::exists(package_), failure("no " + package_, cpack));

    root_ = work_.filePath(QStringLiteral("root"));
    // dpkg-deb -x only extracts the data files: no maintainer script runs and nothing is
    // registered as installed.
    const Run unpack = run(tools_["dpkg-deb"], {QStringLiteral("-x"), package_, root_});
    QVERIFY2(unpack.status == 0, failure("dpkg-deb -x", unpack));
}

void tst_Package::fileNameAndControlFields() {
    // --field prints each named control field as "Name: value" lines, which the checks below match
    // up to the line end.
    const Run fields = run(tools_["dpkg-deb"], {QStringLiteral("--field"), package_,
                                                QStringLiteral("Package"), QStringLiteral("Version"),
                                                QStringLiteral("Architecture"), QStringLiteral("Depends")});
    QVERIFY2(fields.status == 0, failure("dpkg-deb --field", fields));
    QVERIFY2(fields.out.contains(QStringLiteral("Package: vora2005\n")), qPrintable(fields.out));
    QVERIFY2(fields.out.contains(QStringLiteral("Version: %1\n").arg(program::versionNumber())),
             qPrintable(fields.out));
    QVERIFY2(fields.out.contains(QStringLiteral("Architecture: %1\n").arg(architecture_)),
             qPrintable(fields.out));
    // Found in the programs by dpkg-shlibdeps, and named by hand for what is loaded at run time.
    for (const char* dependency :
         {"libc6", "libqt6core6", "libqt6widgets6", "libsqlite3-0", "libqt6sql6-sqlite"})
        QVERIFY2(
            fields.out.contains(QRegularExpression(QStringLiteral("Depends:.*\\b%1\\b").arg(dependency))),
            qPrintable(fields.out));
}

void tst_Package::installedFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("program");

    QTest::newRow("program") << "bin/vora2005" << true;
    QTest::newRow("command line") << "bin/vora2005-cli" << true;
    QTest::newRow("help contents") << "share/vora2005/ajuda/index.html" << false;
    QTest::newRow("help topic") << "share/vora2005/ajuda/5100.html" << false;
    QTest::newRow("transmission component") << "lib/vora2005/libkordex21.so" << false;
    QTest::newRow("menu entry") << "share/applications/" + kAppId + ".desktop" << false;
    QTest::newRow("metainfo") << "share/metainfo/" + kAppId + ".metainfo.xml" << false;
    QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/" + kAppId + ".svg" << false;
    QTest::newRow("small icon") << "share/icons/hicolor/16x16/apps/" + kAppId + ".png" << false;
    QTest::newRow("large icon") << "share/icons/hicolor/256x256/apps/" + kAppId + ".png" << false;
    QTest::newRow("manual page") << "share/man/man1/vora2005-cli.1.gz" << false;
}

// Every listed file must exist and be non-empty; rows marked as programs must also be executable.
void tst_Package::installedFiles() {
    QFETCH(QString, path);
    QFETCH(bool, program);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
    if (program)
        QVERIFY(file.isExecutable());
}

void tst_Package::bothProgramsTellTheProjectVersion() {
    // The output is compared whole, trailing newline included.
    const Run cli = runCli({QStringLiteral("--version")});
    QVERIFY2(cli.status == 0, failure("vora2005-cli --version", cli));
    QCOMPARE(cli.out, QStringLiteral("vora2005-cli %1\n").arg(program::versionNumber()));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windowed program start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Run windows = run(installed("bin/vora2005"), {QStringLiteral("--version")}, environment);
    QVERIFY2(windows.status == 0, failure("vora2005 --version", windows));
    QCOMPARE(windows.out, QStringLiteral("VORA2005 %1\n").arg(program::versionNumber()));
}

void tst_Package::cliCreatesADatabaseFromTheDataItCarries() {
    // The folder does not exist yet; init must create it and the database file inside it.
    const QString dataFolder = work_.filePath(QStringLiteral("dados"));
    const Run init = runCli({QStringLiteral("--data-dir"), dataFolder, QStringLiteral("init")});
    QVERIFY2(init.status == 0, failure("vora2005-cli init", init));
    QVERIFY(QFileInfo::exists(dataFolder + QStringLiteral("/VORA2005.db")));

    // The reference tables are filled from the data built into the program.
    const Run tables = runCli({QStringLiteral("--data-dir"), dataFolder, QStringLiteral("tables")});
    QVERIFY2(tables.status == 0, failure("vora2005-cli tables", tables));
    // With MultilineOption, ^ and $ match at each line, so one output line must be exactly the
    // table name and a count starting with 1 to 9; a zero count fails.
    const QRegularExpression filledTable(QStringLiteral("^CB_MUNICIPIO [1-9]\\d*$"),
                                         QRegularExpression::MultilineOption);
    QVERIFY2(tables.out.contains(filledTable), qPrintable(tables.out));
}

void tst_Package::manualPageSaysWhatHelpSays() {
    const Run help = runCli({QStringLiteral("--help")});
    QVERIFY2(help.status == 0, failure("vora2005-cli --help", help));
    QVERIFY(help.out.startsWith(QStringLiteral("Uso: vora2005-cli ")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed locale and a 200-column width keep the rendering independent of the user's settings
    // and terminal.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
    const Run man = run(tools_["man"], {QStringLiteral("-l"), installed("share/man/man1/vora2005-cli.1.gz")},
                        environment);
    QVERIFY2(man.status == 0, failure("man -l", man));
    QVERIFY2(man.err.isEmpty(), qPrintable(man.err)); // no roff warning either
    const QString page = words(man.out);

    // Every line of the help, its headings without their colon, is on the page.
    static const QRegularExpression usage(QStringLiteral("^Uso: "));
    static const QRegularExpression heading(QStringLiteral("^(\\S.*):$"));
    // Each non-empty help line loses its leading "Uso: ", and a heading line such as "Opções:"
    // loses its colon; it is then normalized with words() and searched for in the normalized page.
    for (QString line : help.out.split(u'\n', Qt::SkipEmptyParts)) {
        line.remove(usage);
        line.replace(heading, QStringLiteral("\\1"));
        QVERIFY2(page.contains(words(line)), qPrintable(QStringLiteral("not on the page: %1").arg(line)));
    }
}

// The engine the programs are built from looks for the help where the package puts it.
void tst_Package::installedProgramFindsItsHelp() {
    // Given the extracted bin folder, the help index must resolve into the share folder of the
    // same tree.
    QCOMPARE(HelpTopics::indexPath(installed("bin")), installed("share/vora2005/ajuda/index.html"));
}

void tst_Package::desktopEntryIsValid() {
    const QString entry = installed("share/applications/" + kAppId + ".desktop");
    const Run validation = run(tools_["desktop-file-validate"], {entry});
    // Passing needs both status 0 and nothing written to standard output by the validator.
    QVERIFY2(validation.status == 0 && validation.out.isEmpty(),
             failure("desktop-file-validate", validation));

    // The desktop file is read as INI, its keys under the group "Desktop Entry".
    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    // What the entry starts and shows is in the package.
    QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("vora2005"));
    const QString icon = desktop.value(QStringLiteral("Icon")).toString();
    // The icon name must exist both as a scalable SVG and as a 48x48 PNG, a size the
    // installedFiles rows do not list.
    QVERIFY2(QFileInfo::exists(installed("share/icons/hicolor/scalable/apps/") + icon + ".svg"),
             qPrintable(icon));
    QVERIFY2(QFileInfo::exists(installed("share/icons/hicolor/48x48/apps/") + icon + ".png"),
             qPrintable(icon));
}

void tst_Package::metainfoIsValid() {
    const QString metainfo = installed("share/metainfo/" + kAppId + ".metainfo.xml");
    // --no-net keeps appstreamcli from making any network checks.
    const Run validation =
        run(tools_["appstreamcli"], {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    QVERIFY2(validation.status == 0, failure("appstreamcli validate", validation));

    QFile file(metainfo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The metainfo must carry a release entry for the project's current version.
    QVERIFY(QString::fromUtf8(file.readAll())
                .contains(QStringLiteral("<release version=\"%1\"").arg(program::versionNumber())));
}

VORA_TEST_GUILESS_MAIN(tst_Package)
#include "tst_Package.moc"
