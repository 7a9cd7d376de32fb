#include "CliContext.h"
#include "Command.h"
#include "ExitStatus.h"
#include "backup/AutomaticCopies.h"
#include "backup/AutomaticCopyRestore.h"
#include "backup/SafetyCopies.h"
#include "shell/ProgramInfo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vora::cli {

namespace {

const QString kSnapshotsUsage =
    QStringLiteral("uso: snapshots [--json] | snapshots take | snapshots restore NOME");

// The local time with its offset from UTC, as ISO 8601 writes it: 2026-12-14T03:15:00-03:00.
QString isoTime(const QDateTime& localTime) {
    return localTime.toOffsetFromUtc(localTime.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject toJson(const AutomaticCopy& copy) {
    return QJsonObject{{"name", copy.name.text()},
                       {"taken_at", isoTime(copy.name.takenAt())},
                       {"bytes", copy.bytes},
                       {"declarations", copy.declarations ? QJsonValue(*copy.declarations) : QJsonValue()}};
}

// "NAME  dd/mm/aaaa hh:mm:ss  BYTES  DECLARATIONS", tab-separated; "-" for a copy that cannot be read.
QString toLine(const AutomaticCopy& copy) {
    return QStringList{copy.name.text(), copy.name.takenAt().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                       QString::number(copy.bytes),
                       copy.declarations ? QString::number(*copy.declarations) : QStringLiteral("-")}
        .join(u'\t');
}

void tell(CliContext& context, const QString& text) {
    showText(context.prompter(), program::kTitle, text, MessageStyle{Buttons::Ok, Icon::Critical});
}

// The session, on a store the program keeps copies of.
bool startOnCopiedStore(CliContext& context) {
    if (!context.startSession())
        return false;
    if (SafetyCopies::storeKeepsCopies(context.database()))
        return true;
    tell(context,
         QStringLiteral("O Banco de Dados está em um servidor: o programa não faz cópias automáticas "
                        "dele. Use as cópias de segurança do próprio servidor."));
    return false;
}

int listCopies(CliContext& context, bool json) {
    if (!startOnCopiedStore(context))
        return Failed;
    const QList<AutomaticCopy> copies = AutomaticCopies(context.session().folder()).list();
    if (json) {
        QJsonArray array;
        for (const AutomaticCopy& copy : copies)
            array.append(toJson(copy));
        context.out() << QJsonDocument(array).toJson(QJsonDocument::Indented);
    } else {
        for (const AutomaticCopy& copy : copies)
            context.out() << toLine(copy) << Qt::endl;
    }
    return Success;
}

int takeCopy(CliContext& context) {
    if (!startOnCopiedStore(context))
        return Failed;
    Session& session = context.session();
    if (context.database().isReadOnly()) {
        tell(context, QStringLiteral("O Banco de Dados %1 está protegido contra gravação: nenhuma cópia "
                                     "automática foi gravada.")
                          .arg(QDir::toNativeSeparators(session.folder().databasePath())));
        return Failed;
    }
    const TakenCopy taken = SafetyCopies::takeNow(session);
    if (taken.failure) {
        tell(context, SafetyCopies::failureText(*taken.failure, AutomaticCopies(session.folder()).path()));
        return Failed;
    }
    context.out() << taken.name->text() << Qt::endl;
    return Success;
}

int restoreCopy(CliContext& context, const QString& name) {
    if (!AutomaticCopyName::parse(name)) {
        context.complain(QStringLiteral("%1 não é o nome de uma cópia automática; use um nome mostrado por "
                                        "snapshots, como VORA2005-20261214-031500.db")
                             .arg(name));
        return UsageError;
    }
    if (!startOnCopiedStore(context))
        return Failed;
    return restoreAutomaticCopy(context.session(), name) ? Success : Failed;
}

} // namespace

bool snapshotsWrites(const QStringList& arguments) {
    return arguments.value(0) == QLatin1String("restore");
}

// Lists the automatic copies of the database, takes one now, or puts one back.
int runSnapshots(CliContext& context, QStringList arguments) {
    const bool json = takeFlag(arguments, QStringLiteral("--json"));
    const QString action = arguments.value(0);
    if (arguments.isEmpty())
        return listCopies(context, json);
    if (action == QLatin1String("take") && arguments.size() == 1 && !json)
        return takeCopy(context);
    if (action == QLatin1String("restore") && arguments.size() == 2 && !json)
        return restoreCopy(context, arguments.at(1));
    context.complain(kSnapshotsUsage);
    return UsageError;
}

} // namespace vora::cli
