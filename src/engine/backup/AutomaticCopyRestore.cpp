#include "backup/AutomaticCopyRestore.h"

#include "backup/AutomaticCopies.h"
#include "backup/SafetyCopies.h"
#include "shell/ProgramInfo.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/DeclarationRegistry.h"

#include <QDir>

namespace vora {

namespace {

// Whether a copy is a sound database of this program's version: every page and index, and the
// version tag of its HEADER.
bool isSoundDatabase(const Database& copy) {
    try {
        QSqlQuery check = copy.query(QStringLiteral("PRAGMA integrity_check"));
        if (!nextRow(check) || check.value(0).toString() != QLatin1String("ok") || nextRow(check))
            return false;
        return copy.scalar(QStringLiteral("SELECT Versao FROM HEADER")).toString() ==
               program::databaseVersionTag();
    } catch (const DatabaseError&) {
        return false;
    }
}

class AutomaticCopyRestore {
public:
    AutomaticCopyRestore(Session& session, const QString& name)
        : session_(session)
        , copies_(session.folder())
        , name_(name) {}

    bool run() {
        if (!mayReplaceTheDatabase())
            return false;
        const std::optional<QString> file = copies_.filePath(name_);
        if (!file)
            return refuse(QStringLiteral("Não há cópia automática com o nome %1 na pasta %2.")
                              .arg(name_, QDir::toNativeSeparators(copies_.path())));
        Database copy;
        if (!copy.open(*file, Database::Access::ReadOnly) || !isSoundDatabase(copy))
            return refuse(QStringLiteral("A cópia automática %1 está danificada ou não é desta versão do "
                                         "programa: ela não foi recuperada.")
                              .arg(name_));
        if (!copyCurrentState())
            return false;
        if (!replaceTheDatabase(copy))
            return false;
        copies_.removeExpired(session_.clock()().date());
        return true;
    }

private:
    bool mayReplaceTheDatabase() {
        const QString database = QDir::toNativeSeparators(session_.folder().databasePath());
        if (session_.database().isReadOnly())
            return refuse(QStringLiteral("O Banco de Dados %1 está protegido contra gravação: a cópia "
                                         "automática não foi recuperada.")
                              .arg(database));
        if (!session_.instanceLock().isHeld())
            return refuse(
                QStringLiteral("A pasta de dados %1 não está reservada para este programa: outro "
                               "programa pode estar usando o Banco de Dados. A cópia automática não "
                               "foi recuperada.")
                    .arg(QDir::toNativeSeparators(session_.folder().path())));
        return true;
    }

    // The state about to be replaced is kept first: without that copy nothing is replaced.
    bool copyCurrentState() {
        const TakenCopy taken = copies_.take(session_.database(), session_.clock()());
        if (!taken.failure)
            return true;
        session_.errors().log(taken.failure->detail);
        return refuse(SafetyCopies::failureText(*taken.failure, copies_.path()) +
                      QStringLiteral("\nA cópia automática %1 não foi recuperada.").arg(name_));
    }

    // The database is closed while its file is replaced, and opened again whatever happened.
    // Once replaced, the declaration that was open is no longer the one stored: none is open, and
    // none is opened again after the command.
    bool replaceTheDatabase(const Database& copy) {
        Database& database = session_.database();
        const QString path = database.path();
        database.close();
        DatabaseFileCopy::removeLeftovers(session_.folder().path());
        const std::optional<DatabaseCopyFailure> failure = DatabaseFileCopy::write(copy.handle(), path);
        if (!database.open(path))
            return refuse(
                QStringLiteral("Banco VORA2005 não encontrado ou corrompido.\nImpossível abrir Base."));
        if (!failure) {
            DeclarationRegistry(session_).close();
            session_.declaration().saveCopy();
            return true;
        }
        session_.errors().log(failure->detail);
        return refuse(
            QStringLiteral("Não foi possível recuperar a cópia automática %1: %2.\nO Banco de Dados "
                           "continua como estava.")
                .arg(name_, SafetyCopies::causeOf(failure->kind)));
    }

    bool refuse(const QString& text) {
        session_.messages().showText(text, {Buttons::Ok, Icon::Critical});
        return false;
    }

    Session& session_;
    AutomaticCopies copies_;
    QString name_;
};

} // namespace

bool restoreAutomaticCopy(Session& session, const QString& name) {
    return AutomaticCopyRestore(session, name).run();
}

} // namespace vora
