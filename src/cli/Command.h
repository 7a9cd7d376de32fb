#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vora::cli {

class CliContext;

// Whether a command line changes the database, for commands that always or never do.
bool alwaysWrites(const QStringList& arguments);
bool neverWrites(const QStringList& arguments);

// One command of the tool: its name, the line that shows how to call it, what it does,
// the function that runs it with the arguments that follow its name, and whether those
// arguments make it change the database (a database opened read-only refuses it up front;
// a command that does not say is taken to write).
struct Command {
    QString name;
    QString usage;
    QString summary;
    int (*run)(CliContext& context, QStringList arguments);
    bool (*writes)(const QStringList& arguments) = alwaysWrites;
};

const QList<Command>& commands();

// Removes a flag from the arguments; true when it was there.
bool takeFlag(QStringList& arguments, const QString& flag);

int runInit(CliContext& context, QStringList arguments);
int runList(CliContext& context, QStringList arguments);
int runTables(CliContext& context, QStringList arguments);
int runEdit(CliContext& context, QStringList arguments);
int runSet(CliContext& context, QStringList arguments);
int runIndicator(CliContext& context, QStringList arguments);
int runRecompute(CliContext& context, QStringList arguments);
int runVerify(CliContext& context, QStringList arguments);
int runShow(CliContext& context, QStringList arguments);
int runRows(CliContext& context, QStringList arguments);
int runNew(CliContext& context, QStringList arguments);
int runDelete(CliContext& context, QStringList arguments);
int runReceipt(CliContext& context, QStringList arguments);
int runTransmit(CliContext& context, QStringList arguments);
int runDeliver(CliContext& context, QStringList arguments);
int runImport(CliContext& context, QStringList arguments);
int runBackup(CliContext& context, QStringList arguments);
int runRestore(CliContext& context, QStringList arguments);
bool restoreWrites(const QStringList& arguments);
int runSnapshots(CliContext& context, QStringList arguments);
bool snapshotsWrites(const QStringList& arguments);
int runPrint(CliContext& context, QStringList arguments);

} // namespace vora::cli
