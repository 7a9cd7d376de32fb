#include "backup/SafetyCopies.h"

#include "shell/Session.h"
#include "store/Database.h"

#include <QDir>

namespace vora::SafetyCopies {

QString causeOf(FailureKind kind) {
    switch (kind) {
    case FailureKind::DiskFull:
        return QStringLiteral("não há espaço livre no disco");
    case FailureKind::Permission:
    case FailureKind::ObjectPermission:
        return QStringLiteral("a pasta está protegida contra gravação");
    case FailureKind::PathNotFound:
        return QStringLiteral("a pasta não foi encontrada");
    case FailureKind::InputOutput:
        return QStringLiteral("houve um erro de leitura ou gravação no disco");
    case FailureKind::EndOfFile:
        return QStringLiteral("a cópia gravada não passou na verificação de integridade");
    case FailureKind::FileAlreadyOpen:
        return QStringLiteral("o banco de dados está em uso por outro programa");
    default:
        return QStringLiteral(
                   "ocorreu um erro ao gravá-la (os detalhes estão no arquivo %1 da pasta de dados)")
            .arg(DataFolder::kLogFileName);
    }
}

namespace {

void takeTellingFailure(Session& session) {
    const Database& database = session.database();
    if (!storeKeepsCopies(database) || database.isReadOnly())
        return;
    const TakenCopy taken = takeNow(session);
    if (taken.failure)
        session.messages().showText(failureText(*taken.failure, AutomaticCopies(session.folder()).path()) +
                                        QStringLiteral("\nO programa continua sem esta cópia."),
                                    {Buttons::Ok, Icon::Exclamation});
}

} // namespace

// The one place that tells the two stores apart here: the data folder's file is an SQLite
// database, whose driver hands out its connection.
bool storeKeepsCopies(const Database& database) {
    return database.handle() != nullptr;
}

void takeDailyCopy(Session& session) {
    if (!AutomaticCopies(session.folder()).hasCopyTakenOn(session.clock()().date()))
        takeTellingFailure(session);
}

void takeBeforeBulkChange(Session& session) {
    takeTellingFailure(session);
}

TakenCopy takeNow(Session& session) {
    const AutomaticCopies copies(session.folder());
    const QDateTime now = session.clock()();
    const TakenCopy taken = copies.take(session.database(), now);
    if (taken.failure)
        session.errors().log(taken.failure->detail);
    else
        copies.removeExpired(now.date());
    return taken;
}

QString failureText(const DatabaseCopyFailure& failure, const QString& folder) {
    return QStringLiteral("Não foi possível gravar a cópia automática do banco de dados na pasta %1: %2.")
        .arg(QDir::toNativeSeparators(folder), causeOf(failure.kind));
}

} // namespace vora::SafetyCopies
