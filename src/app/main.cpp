#include "shell/MDIVORA.h"
#include "shell/MessageBoxPrompter.h"
#include "shell/ProgramInfo.h"
#include "shell/Session.h"
#include "shell/frmAbertura.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <memory>

namespace {

// Standard dialogs and buttons speak Portuguese whatever the user's language.
void installPortugueseTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

QString requestedDataFolder(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("VORA 2005 - Declaração Simplificada da Pessoa Jurídica - Simples"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Pasta de dados (banco de dados e \"Declaracoes Gravadas\")."),
        QStringLiteral("pasta"));
    parser.addOption(dataDir);
    parser.process(app);
    return parser.value(dataDir);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(vora::program::kProjectTitle);
    QApplication::setApplicationDisplayName(vora::program::kTitle);
    QApplication::setApplicationVersion(vora::program::versionNumber());
    // Desktops match the windows with the menu entry, and its icon, by this name.
    QApplication::setDesktopFileName(QStringLiteral("br.gov.zelvanora.vora2005"));
    installPortugueseTranslations(app);

    vora::MessageBoxPrompter prompter;
    vora::Session session(vora::DataFolder::resolve(requestedDataFolder(app)), prompter);
    const vora::StartupEnvironment environment{QApplication::applicationDirPath(), true,
                                               QGuiApplication::primaryScreen()->geometry().width()};

    // A notice shown during the start (a write-protected database, a narrow screen) must not end
    // the program when it closes: only the main window's closing does.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* splash = new vora::frmAbertura(session, environment);
    std::unique_ptr<vora::MDIVORA> mainWindow;
    QObject::connect(splash, &vora::frmAbertura::startupFinished, [&](bool succeeded) {
        if (succeeded) {
            mainWindow = std::make_unique<vora::MDIVORA>(session);
            // Without a window manager "maximised" means nothing: take the screen ourselves.
            mainWindow->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
            mainWindow->showMaximized();
            QApplication::setQuitOnLastWindowClosed(true);
            mainWindow->showStartupReport(splash->report());
        } else {
            QApplication::exit(1);
        }
        splash->close();
        splash->deleteLater();
    });
    splash->show();
    splash->start();
    const int status = QApplication::exec();
    mainWindow.reset();
    return status;
}
