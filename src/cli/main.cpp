#include "Cli.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VORA2005"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return vora::cli::run(app.arguments().mid(1), out, err);
}
