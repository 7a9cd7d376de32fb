#include "shell/MDIVORA.h"
#include "shell/MessageBoxPrompter.h"
#include "shell/PortugueseLanguage.h"
#include "shell/ProgramInfo.h"
#include "shell/Session.h"
#include "shell/frmAbertura.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <memory>

namespace {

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
    // No display name: the platform would add it to every window's title, which already says
    // what it is ("VORA 2005", "VORA 2005 - Ajuda", the dialogs' own captions).
    QApplication::setApplicationVersion(vora::program::versionNumber());
    // Desktops match the windows with the menu entry, and its icon, by this name.
    QApplication::setDesktopFileName(QStringLiteral("br.gov.zelvanora.vora2005"));
    vora::usePortuguese(app);

    vora::MessageBoxPrompter prompter;
    vora::Session session(vora::DataFolder::resolve(requestedDataFolder(app)), prompter);
    const vora::StartupEnvironment environment{
        .programFolder = QApplication::applicationDirPath(),
        .windowed = true,
        .screenWidth = QGuiApplication::primaryScreen()->geometry().width(),
        .dailyCopy = true,
    };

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
