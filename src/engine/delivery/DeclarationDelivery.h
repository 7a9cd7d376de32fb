#pragma once

#include "calc/CalculationDriver.h"
#include "delivery/DeliveryTarget.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vora {

class Session;

// How the delivery of one declaration ended.
enum class DeliveryStatus {
    Written,   // the file is in place
    HasErrors, // the verification found errors: nothing written
    Declined,  // the user chose not to replace or not to clear the place: nothing written
    Cancelled, // the user gave up on an unreadable unit: the same declaration may be tried again
    Failed,    // the writing failed or was refused (already told); an older file stays as it was
};

struct DeliveryOutcome {
    DeliveryStatus status = DeliveryStatus::Failed;
    QString path;        // the file written
    QString receiptBase; // the first ten digits of the receipt number of the file written
};

// The delivery of the open declaration (its context and sheet list): the verification that
// refuses a declaration with errors, the place of the file and the questions about what already
// lies there, the atomic writing and the report of the outcome. The windows and the command
// line run it for each declaration they deliver.
class DeclarationDelivery {
public:
    static const QString kCommandTitle;   // "Gravar Declaração para Entrega à ZEL"
    static const QString kRefusalText;    // a declaration with errors cannot be delivered
    static const QString kWritingCaption; // the progress caption while the file is written

    explicit DeclarationDelivery(Session& session);

    // Caption and share (0 to 100) of the verification and of the writing.
    void setProgress(CalculationDriver::Progress progress) { progress_ = std::move(progress); }

    // Verifies the declaration and then, without errors, writes it. With errors nothing is
    // written and the outcome says so; telling the user is the caller's (kRefusalText).
    DeliveryOutcome deliver(const QString& unitRoot = {});

    // Where the file of the open declaration goes: in the data folder when unitRoot is empty,
    // otherwise in the root of that unit.
    DeliveryTarget target(const QString& unitRoot = {}) const;

    // Writes the file of a declaration already verified: asks before replacing a file of the
    // same name and when the place holds anything else, writes it whole or not at all, and
    // shows message 101190 on success. A failure is told by its cause and written again on Retry.
    DeliveryOutcome write(const QString& unitRoot = {});

private:
    enum class Place { Free, Unreadable, Occupied, Replaceable };

    QString declarationYear() const;
    bool prepareFolder(const DeliveryTarget& target);
    std::optional<QStringList> entriesOf(const QString& folder) const;
    Place placeOf(const DeliveryTarget& target, QStringList& entries) const;
    std::optional<DeliveryStatus> settlePlace(const DeliveryTarget& target);
    DeliveryOutcome writeFile(const DeliveryTarget& target);
    bool retryAfter(int errorNumber, bool removableTarget);
    void showCaption(const QString& caption) const;

    Session& session_;
    CalculationDriver::Progress progress_;
};

} // namespace vora
