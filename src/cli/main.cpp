#include "Cli.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstring>
#include <memory>

namespace {

// Only the commands that print (to the PDF file named after --pdf) need fonts.
bool printsToPdf(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pdf") == 0 || std::strncmp(argv[i], "--pdf=", 6) == 0)
            return true;
    }
    return false;
}

// Fonts need a platform: one that shows nothing unless told. The other commands run on the
// bare core, which needs no platform at all.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[]) {
    if (!printsToPdf(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VORA2005"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return vora::cli::run(QCoreApplication::arguments().mid(1), out, err);
}
