#pragma once

#include "Cli.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vora::test {

// One run of the command line in the test's own process: its exit status and what it wrote.
struct CliRun {
    int status = -1;
    QString out;
    QString err;

    QJsonDocument json() const { return QJsonDocument::fromJson(out.toUtf8()); }
};

inline CliRun runCli(const QStringList& arguments) {
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = cli::run(arguments, out, err);
    out.flush();
    err.flush();
    return run;
}

// A run on the data folder given.
inline CliRun runCli(const QString& dataFolder, const QStringList& arguments) {
    return runCli(QStringList{QStringLiteral("--data-dir"), dataFolder} + arguments);
}

} // namespace vora::test
