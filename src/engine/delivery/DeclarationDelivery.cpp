/*
 * Delivers the open declaration. deliver runs PendingIssueVerifier and stops on any error it
 * finds. write then resolves the target place, settlePlace asks about what lies there until the
 * file may go in, and writeFile writes it through DeliveryFileWriter into a QSaveFile, which takes
 * the final name only on commit. Database errors and device failures go to the session's error
 * handler, and a Retry answer repeats the step that failed. progress_ carries caption and share
 * callbacks for the verification and the writing.
 */
#include "delivery/DeclarationDelivery.h"

#include "delivery/DeliveryFileWriter.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "verify/PendingIssueVerifier.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace vora {

namespace {

// The answer to the "replace?" question must be Yes; any other answer declines.
const MessageStyle kReplaceQuestion{Buttons::YesNo, Icon::Question};
// Retry looks at the unit again; any other answer cancels.
const MessageStyle kUnreadableQuestion{Buttons::RetryCancel, Icon::Question};
// Cancel is the default, so that an answer given without looking never waits for ever on a
// place that nobody clears.
const MessageStyle kOccupiedWarning{Buttons::OkCancel, Icon::Exclamation, true};
const MessageStyle kWrittenNotice{Buttons::Ok, Icon::Information};

// An existing folder counts as success whatever its rights; a new one gets read, write and search
// rights for the owner only.
bool makePrivateFolder(const QString& path) {
    return QFileInfo(path).isDir() ||
           QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

const QString DeclarationDelivery::kCommandTitle = QStringLiteral("Gravar Declaração para Entrega à ZEL");
const QString DeclarationDelivery::kRefusalText =
    QStringLiteral("A declaração examinada apresenta erros que impedem a gravação para a entrega à ZEL.");
const QString DeclarationDelivery::kWritingCaption = QStringLiteral("Gravando Declaração para Entrega à ZEL");

DeclarationDelivery::DeclarationDelivery(Session& session)
    : session_(session) {}

// Situation "0" takes the calendar year; any other situation takes the exercise year.
QString DeclarationDelivery::declarationYear() const {
    return session_.declaration().current().situation == "0" ? session_.years().calendar
                                                             : session_.years().exercise;
}

// Either callback may be unset. Each new caption also resets the shown share to 0.
void DeclarationDelivery::showCaption(const QString& caption) const {
    if (progress_.caption)
        progress_.caption(caption);
    if (progress_.value)
        progress_.value(0);
}

DeliveryOutcome DeclarationDelivery::deliver(const QString& unitRoot) {
    VerificationOutcome verification;
    // A database error is handed to the session's handler, and the default outcome reports Failed
    // with no path.
    try {
        verification = PendingIssueVerifier(session_).Verifica_Pendencias(progress_);
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
        return {};
    }
    // A declaration whose recomputation failed was not judged: it is not written.
    if (!verification.declarationFound || verification.stopped)
        return {};
    // A declaration with errors comes back as HasErrors with no path or receipt base. Showing
    // kRefusalText is left to the caller.
    if (verification.totals.errors > 0)
        return {DeliveryStatus::HasErrors, {}, {}};
    return write(unitRoot);
}

DeliveryTarget DeclarationDelivery::target(const QString& unitRoot) const {
    const DeclarationContext& declaration = session_.declaration().current();
    // The name of the declaration's taxation form, looked up by its trimmed code, goes into the
    // file's base name.
    const QString taxation = session_.database()
                                 .scalar(QStringLiteral("SELECT No_Tributacao FROM CB_FORMA_TRIBUTACAO "
                                                        "WHERE In_Tributacao = ?"),
                                         {declaration.taxationForm.trimmed()})
                                 .toString();
    return deliveryTarget(deliveryBaseName(declaration, declarationYear(), taxation), session_.folder(),
                          unitRoot);
}

DeliveryOutcome DeclarationDelivery::write(const QString& unitRoot) {
    // The error context and operation title are set before any step that may raise a message.
    session_.messages().setErrorContext(QStringLiteral("(GravarDeclaracaoZEL)"));
    session_.messages().setOperationTitle(QStringLiteral("Gravar Declaracao para ZEL"));
    showCaption(kWritingCaption);
    DeliveryTarget place;
    try {
        place = target(unitRoot);
    } catch (const DatabaseError& error) {
        session_.errors().Trata_Erro(error);
        return {};
    }
    // settlePlace returns a status only when the place is refused; an empty optional means go
    // ahead and write.
    if (const std::optional<DeliveryStatus> refused = settlePlace(place))
        return {*refused, {}, {}};
    return writeFile(place);
}

// The data folder's folders are made when missing; a unit's root is the user's.
bool DeclarationDelivery::prepareFolder(const DeliveryTarget& target) {
    // Nothing is created on a removable unit; its root must already exist.
    if (target.onRemovableUnit)
        return true;
    for (;;) {
        // errno is cleared so that after a failure it holds the cause of this attempt only.
        errno = 0;
        if (session_.folder().createDeliveryFolder() && makePrivateFolder(target.folder))
            return true;
        // The data folder is never on a removable unit, hence false. Any answer other than Retry
        // gives up.
        if (!retryAfter(errorNumber(failureKindFromErrno(errno)), false))
            return false;
    }
}

std::optional<QStringList> DeclarationDelivery::entriesOf(const QString& folder) const {
    const QFileInfo info(folder);
    // A folder that is missing or cannot be read gives no list, which placeOf reports as
    // Unreadable.
    if (!info.isDir() || !info.isReadable())
        return std::nullopt;
    // Hidden and system entries are listed too, so any entry at all makes the place not free.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

DeclarationDelivery::Place DeclarationDelivery::placeOf(const DeliveryTarget& target,
                                                        QStringList& entries) const {
    const std::optional<QStringList> found = entriesOf(target.folder);
    if (!found)
        return Place::Unreadable;
    entries = *found;
    if (entries.isEmpty())
        return Place::Free;
    // Example: {file} and {file, complement} are Replaceable; {file, other} or {complement} alone
    // is Occupied.
    const bool onlyThisDeclaration =
        entries.contains(target.fileName()) &&
        (entries.size() == 1 || (entries.size() == 2 && entries.contains(target.complementName())));
    return onlyThisDeclaration ? Place::Replaceable : Place::Occupied;
}

// Looks at the place until the file may be written there (nothing returned) or the user gives
// it up. A file of this declaration, alone or with its receipt complement, is replaced only
// after a Yes; anything else must be cleared away first.
std::optional<DeliveryStatus> DeclarationDelivery::settlePlace(const DeliveryTarget& target) {
    MessageService& messages = session_.messages();
    // Remembers a Yes across loop rounds, so a place that is still replaceable on the next look is
    // accepted without asking again.
    bool replaceConfirmed = false;
    for (;;) {
        // Each round prepares the folder and reads it again, so what the user cleared away or
        // changed between questions is seen.
        if (!prepareFolder(target))
            return DeliveryStatus::Failed;
        QStringList entries;
        switch (placeOf(target, entries)) {
        case Place::Free:
            return std::nullopt;
        case Place::Unreadable:
            if (messages.Mensagem(QStringLiteral("101110"), kUnreadableQuestion, {kCommandTitle}).answer !=
                Answer::Retry)
                return DeliveryStatus::Cancelled;
            break;
        case Place::Replaceable:
            if (replaceConfirmed)
                return std::nullopt;
            // Message 101130 is shown when the file lies there alone, and 101160 when its receipt
            // complement lies beside it.
            if (messages
                    .Mensagem(entries.size() == 1 ? QStringLiteral("101130") : QStringLiteral("101160"),
                              kReplaceQuestion, {kCommandTitle})
                    .answer != Answer::Yes)
                return DeliveryStatus::Declined;
            replaceConfirmed = true;
            break;
        case Place::Occupied:
            // Ok does not overwrite anything. It only makes the loop look at the place again after
            // the user has cleared it.
            if (messages
                    .Mensagem(target.onRemovableUnit ? QStringLiteral("101120") : QStringLiteral("101170"),
                              kOccupiedWarning, {kCommandTitle, target.folder + QStringLiteral(".")})
                    .answer != Answer::Ok)
                return DeliveryStatus::Declined;
            break;
        }
    }
}

// The file is written beside its final name and takes that name only when whole: a failure
// leaves no part of it, and an older file of that name stays as it was.
DeliveryOutcome DeclarationDelivery::writeFile(const DeliveryTarget& target) {
    for (;;) {
        // A new QSaveFile is made each round, so a cancelled one is never reused.
        QSaveFile file(target.filePath);
        errno = 0;
        // A file that cannot be opened is judged by its Qt file error and errno. On a removable
        // unit the handler is told so.
        if (!file.open(QIODevice::WriteOnly)) {
            if (retryAfter(errorNumber(failureKindFromFileError(file.error(), errno)),
                           target.onRemovableUnit))
                continue;
            return {};
        }
        DeliveryFileWriter writer(session_);
        // The writer reports a fractional share and the caption's callback takes whole numbers:
        // 7.52 shows as 7.
        writer.setProgress([this](double share) {
            if (progress_.value)
                progress_.value(int(share));
        });
        // Refused is kept only if the writer throws before returning a result.
        DeliveryFileWriter::Result result = DeliveryFileWriter::Result::Refused;
        int systemError = 0;
        try {
            errno = 0;
            result = writer.GravarDeclaracaoZEL(file);
            systemError = errno; // a refused write is the writer's last step
        } catch (const DatabaseError& error) {
            // The half-written temporary file is dropped before the error is handled, so a Retry
            // starts a new file from the beginning.
            file.cancelWriting();
            if (session_.errors().Trata_Erro(error) == int(Answer::Retry))
                continue;
            return {};
        }
        // A refused writing has already been explained to the user by the writer and is not
        // retried.
        if (result == DeliveryFileWriter::Result::Refused)
            return {};
        if (result == DeliveryFileWriter::Result::Written) {
            errno = 0;
            // commit gives the temporary file the final name. Only then is success shown and the
            // receipt base passed on.
            if (file.commit()) {
                session_.messages().Mensagem(QStringLiteral("101190"), kWrittenNotice, {kCommandTitle});
                return {DeliveryStatus::Written, target.filePath, writer.receiptBase()};
            }
            // A failed commit keeps its own errno as the cause.
            systemError = errno;
        }
        // Told by the device's own failure, before giving the file up (which is a failure too).
        const FailureKind kind = failureKindFromFileError(file.error(), systemError);
        file.cancelWriting();
        if (!retryAfter(errorNumber(kind), target.onRemovableUnit))
            return {};
    }
}

// True only when the session's handler answers Retry.
bool DeclarationDelivery::retryAfter(int errorNumber, bool removableTarget) {
    return session_.errors().Trata_Erro(errorNumber, QString(), removableTarget) == int(Answer::Retry);
}

} // namespace vora
