/*
 * Writes backup copies of the chosen declarations, one at a time, and reports what became of them.
 * backUpDeclarations reads the copy layout once, then a BackupRun goes through the keys in order.
 * For each key it reads the declaration's row, then either offers to replace a copy with the same
 * identification or picks a free name. The CopyWriter then builds the whole text, free space is
 * checked, and save stages the file, reads it back and moves it into place. Every failure goes
 * through failed(), which picks the message and whether to retry, stop or go on; outcome_ gathers
 * counts, paths and failed declarations, and its stopped flag ends the loop.
 */
#include "backup/BackupOperation.h"

#include "backup/CopyCheck.h"
#include "backup/CopyFiles.h"
#include "backup/CopyProgress.h"
#include "backup/CopyWriter.h"
#include "shell/Masks.h"
#include "shell/ProgramInfo.h"
#include "shell/Session.h"
#include "store/DeclarationList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace vora {

namespace {

const QString kCdText =
    QStringLiteral("Unidade de CDROM selecionada. Impossível gravar cópia de segurança nesta unidade.");
const QString kCancelledText = QStringLiteral("Gravação da cópia de segurança atual cancelada.");
const QString kContinueQuestion = QStringLiteral("Deseja continuar com a gravação da cópia de segurança?");
// %1 takes the copy's path in native separators and %2 the text of the refusal found on reading it
// back.
const QString kRefusedOnReading =
    QStringLiteral("A cópia de segurança %1 não foi gravada: lida de volta, ela está %2.");
// Where a copy is saved before it is read back; no copy has such a name.
const QString kStagedSuffix = QStringLiteral(".nova");

// Error numbers that failed() and Mensagem_Erro_Copia choose their messages by.
constexpr int kBadFileName = 52;
constexpr int kDiskFull = 61;
constexpr int kPathNotFound = 76;
constexpr int kFileAccess = 75;
constexpr int kApplicationError = 1000;
// Room held back when the copy must first create its company folder.
constexpr qint64 kNewFolderBytes = 512;

// The closest folder of the path that exists, so that a target still to be made is measured on
// the disk that will hold it.
QString existingAncestor(const QString& folder) {
    // Climbs parent by parent until a folder exists or the root is reached; e.g. a company folder
    // not yet made under an existing folder is measured on that folder's file system.
    QFileInfo info(QDir(folder).absolutePath());
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

// Reads only the fields that identify a declaration and are shown to the user; nothing when no row
// has that key.
std::optional<ListedDeclaration> storedDeclaration(const Database& database, int key) {
    QSqlQuery query = database.query(
        QStringLiteral(
            "SELECT Nu_CNPJ, No_Nome_Empresarial, In_Retificadora, In_SituacaoDeclaracao, In_Evento, "
            "Da_Evento FROM DECLARACAO WHERE In_Declaracao = ?"),
        {key});
    if (!nextRow(query))
        return std::nullopt;
    ListedDeclaration declaration;
    declaration.key = key;
    declaration.cnpj = query.value(0).toString();
    declaration.name = query.value(1).toString();
    // The flag is compared as text, so only a stored "1" counts as rectifying.
    declaration.rectifying = query.value(2).toString() == QLatin1String("1");
    declaration.situation = query.value(3).toString();
    declaration.eventCode = query.value(4).toString();
    declaration.eventDate = query.value(5).toString();
    return declaration;
}

// What became of one declaration. Declined: the user chose not to copy it (a question answered
// No or Cancelar, or Cancelar pressed); Failed: its copy could not be written.
enum class CopyResult { Written, Declined, Failed, Retry };

// One run of "Gravar Cópia de Segurança" over the chosen declarations.
class BackupRun {
public:
    // The writer is built once per run, with the database version tag that checkCopy later expects
    // in each copy's header.
    BackupRun(Session& session, CopyProgress& progress, QString folder, const CopyLayout& layout)
        : session_(session)
        , progress_(progress)
        , folder_(std::move(folder))
        , writer_(session.database(), layout, program::databaseVersionTag())
        , layout_(layout) {}

    // Keys are copied in selection order until outcome_.stopped is set; the success message comes
    // once, after all keys, and only when at least one copy was written.
    BackupOutcome run(const QList<int>& keys) {
        for (qsizetype i = 0; i < keys.size() && !outcome_.stopped; ++i) {
            // failed() uses this to leave out the question whether to continue, since nothing
            // follows the last declaration.
            lastOfSelection_ = i + 1 == keys.size();
            copyOne(keys.at(i));
        }
        if (outcome_.written > 0) {
            progress_.setStep(99);
            session_.messages().showText(outcome_.written == 1
                                             ? QStringLiteral("Declaração gravada com sucesso.")
                                             : QStringLiteral("Declarações gravadas com sucesso."),
                                         {Buttons::Ok, Icon::Information});
        }
        return outcome_;
    }

private:
    void copyOne(int key) {
        std::optional<ListedDeclaration> declaration;
        // When the read succeeded but found no row, the user is told of an application error;
        // either way a missing declaration is recorded as failed by its key alone and copying
        // moves on.
        const bool read =
            session_.errors().runRetrying([&] { declaration = storedDeclaration(session_.database(), key); });
        // The answer given here may set outcome_.stopped; its CopyResult is not needed, since the
        // declaration is recorded as failed just below.
        if (read && !declaration)
            failed({kApplicationError, {}});
        if (!declaration) {
            outcome_.failed.append(ListedDeclaration{key});
            return;
        }
        progress_.showDeclaration(DeclarationIdentification::of(*declaration, session_.years()));
        // Retry comes from a Retry answer to a bad file name or a database error, and repeats the
        // whole attempt, from the search for an existing copy on.
        CopyResult result = CopyResult::Retry;
        while (result == CopyResult::Retry)
            result = Grava_Copia_Declaracao(*declaration);
        if (result == CopyResult::Failed)
            outcome_.failed.append(*declaration);
    }

    // Chooses where the copy goes, builds its text, checks the room and saves it; it returns
    // Retry, Declined or Failed without recording anything in outcome_, except that Cancel on the
    // replacement question stops the run.
    CopyResult Grava_Copia_Declaracao(const ListedDeclaration& declaration) {
        const CopyIdentification identification = CopyIdentification::of(declaration);
        const QString target = copyfiles::companyFolder(folder_, declaration.cnpj);
        const bool targetExists = QFileInfo(target).isDir();
        QString path = copyfiles::Procura_Copia_Existente(layout_, target, identification);
        qint64 freedBytes = 0;
        if (!path.isEmpty()) {
            // Yes replaces the copy found, Cancel stops the whole run, and any other answer skips
            // only this declaration.
            switch (askReplacement(declaration)) {
            case Answer::Yes:
                freedBytes = QFileInfo(path).size(); // replaced as the new copy is saved over it
                break;
            case Answer::Cancel:
                outcome_.stopped = true;
                return CopyResult::Declined;
            default:
                return CopyResult::Declined;
            }
        } else {
            // No copy of this identification yet: the next free name is used, and an empty name
            // (all hundred taken) is reported as a file access error.
            path = copyfiles::Nome_Nova_Copia(target);
            if (path.isEmpty())
                return failed({kFileAccess, {}});
        }
        std::optional<QByteArray> text;
        try {
            // The text is built whole before anything is written; an empty result is taken as a
            // cancel and shown with the cancelled text.
            text = writer_.build(identification, progress_);
        } catch (const UnwritableValue& unwritable) {
            session_.errors().log(
                QStringLiteral("Cópia de segurança: valor maior que a coluna %1").arg(unwritable.column()));
            return failed({kApplicationError, {}});
        } catch (const DeclarationNotFound&) {
            return failed({kApplicationError, {}});
        } catch (const DatabaseError& error) {
            // Nothing is written until the copy is whole: Retry builds it again.
            const int answer = session_.errors().Trata_Erro(error);
            return ErrorHandler::isRetryAnswer(answer) ? CopyResult::Retry : CopyResult::Failed;
        }
        // Cut texts are logged even when the build ended without a text.
        logCutTexts();
        if (!text) {
            session_.messages().showText(kCancelledText, {Buttons::Ok, Icon::Information});
            return CopyResult::Declined;
        }
        // A replaced copy's bytes count as room; e.g. 10,000 bytes free and a folder still to make
        // give 9,488, so a 9,600-byte text is a full disk, while replacing a 3,000-byte copy in an
        // existing folder gives 13,000.
        const qint64 room =
            Espaco_Livre(target).freeBytes - (targetExists ? 0 : kNewFolderBytes) + freedBytes;
        if (room < text->size())
            return failed({kDiskFull, {}});
        return save(path, *text);
    }

    void logCutTexts() {
        for (const QString& column : writer_.cutTexts())
            session_.errors().log(
                QStringLiteral("Cópia de segurança: texto cortado ao tamanho da coluna %1").arg(column));
    }

    // The question shows a summary of the declaration, built with the session's calendar and
    // exercise years; the answer is Yes, No or Cancel.
    Answer askReplacement(const ListedDeclaration& declaration) {
        const QString summary =
            Resumo_Declaracao(declaration.name, declaration.cnpj, declaration.situation,
                              declaration.rectifying, session_.years().calendar, session_.years().exercise);
        return session_.messages()
            .Mensagem(QStringLiteral("101220"), {Buttons::YesNoCancel, Icon::Question}, {summary})
            .answer;
    }

    // The copy goes whole under its name or not at all: it is saved beside it, read back through
    // the checks of a restore, and only a copy that would restore takes the name (replacing the
    // copy there, if any).
    CopyResult save(const QString& path, const QByteArray& text) {
        // The staged name is longer than any copy name, so a left-over staged file is never listed
        // as a copy.
        const QString staged = path + kStagedSuffix;
        std::optional<CopyFailure> failure = copyfiles::savePrivateCopy(staged, text);
        if (!failure) {
            const ListedCopy check = checkCopy(layout_, staged);
            if (check.refusal) {
                // A refused staged file is removed, so any copy already under the name stays as it
                // was.
                QFile::remove(staged);
                session_.messages().showText(
                    kRefusedOnReading.arg(QDir::toNativeSeparators(path), copyRefusalText(*check.refusal)),
                    {Buttons::Ok, Icon::Critical});
                return CopyResult::Failed;
            }
            // Only after the read-back passes does the copy take its name, replacing what was
            // there.
            failure = copyfiles::moveCopy(staged, path);
        }
        if (failure) {
            // Removed after a failed save or move, so nothing half-made stays beside the copies.
            QFile::remove(staged);
            session_.messages().showText(Mensagem_Erro_Copia(session_.messages(), *failure, folder_),
                                         {Buttons::Ok, Icon::Critical});
            return CopyResult::Failed;
        }
        ++outcome_.written;
        outcome_.copies.append(path);
        return CopyResult::Written;
    }

    // Shows the message for a failure and decides what follows: a bad file name may be retried, a
    // full disk ends this declaration only, and any other failure asks whether to go on unless
    // this is the last declaration. Every branch returns Failed except a Retry answer.
    CopyResult failed(const CopyFailure& failure) {
        MessageService& messages = session_.messages();
        if (failure.number == kBadFileName) {
            const Answer answer =
                messages.Mensagem(QStringLiteral("101110"), {Buttons::RetryCancel, Icon::Question}).answer;
            return answer == Answer::Retry ? CopyResult::Retry : CopyResult::Failed;
        }
        if (failure.number == kDiskFull) {
            // The answer to the full-disk message does not change the result.
            messages.Mensagem(QStringLiteral("101230"), {Buttons::YesNo, Icon::Critical}, {folder_});
            return CopyResult::Failed;
        }
        const QString text = Mensagem_Erro_Copia(messages, failure, folder_);
        if (lastOfSelection_) {
            messages.showText(text, {Buttons::Ok, Icon::Critical});
            return CopyResult::Failed;
        }
        const Answer answer = messages.showText(text + QStringLiteral("\n\n") + kContinueQuestion,
                                                {Buttons::YesNo, Icon::Information});
        // Any answer but Yes leaves the remaining keys uncopied.
        outcome_.stopped = answer != Answer::Yes;
        return CopyResult::Failed;
    }

    Session& session_;
    CopyProgress& progress_;
    QString folder_;
    CopyWriter writer_;
    const CopyLayout& layout_;
    BackupOutcome outcome_;
    bool lastOfSelection_ = false;
};

} // namespace

// An invalid storage gives zero free and total bytes, so the room check then reports a full disk
// unless a replaced copy frees enough.
FreeSpace Espaco_Livre(const QString& folder) {
    const QStorageInfo storage(existingAncestor(folder));
    if (!storage.isValid())
        return {};
    return {storage.bytesAvailable(), storage.bytesTotal()};
}

QString backupTargetRefusal(Session& session, const QString& folder) {
    const QFileInfo info(folder);
    // A folder that is missing, not a directory or unreadable gets the path-not-found text.
    if (!info.isDir() || !info.isReadable())
        return Mensagem_Erro_Copia(session.messages(), {kPathNotFound, {}});
    const QStorageInfo storage(info.absoluteFilePath());
    const QByteArray type = storage.fileSystemType().toLower();
    // File system types are compared in lower case, so "ISO9660" and "UDF" are refused as well as
    // any read-only mount.
    if (storage.isReadOnly() || type == "iso9660" || type == "udf")
        return kCdText;
    return {};
}

BackupOutcome backUpDeclarations(Session& session, CopyProgress& progress, const QString& folder,
                                 const QList<int>& keys) {
    // Without a layout (the read was given up, or a column had no encoding and was shown) the run
    // is stopped with nothing written.
    const std::optional<CopyLayout> layout = readCopyLayout(session);
    if (!layout)
        return {0, true, {}};
    return BackupRun(session, progress, folder, *layout).run(keys);
}

} // namespace vora
