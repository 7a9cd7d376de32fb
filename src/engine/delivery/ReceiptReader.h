#pragma once

#include "delivery/ReceiptData.h"
#include "delivery/ReceiptFileCheck.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vora {

class ErrorHandler;
class MessageService;
class Session;

// Finds and checks a delivered declaration for its receipt, and reads the receipt data. Every
// refusal is told to the user here, by its own message; a folder or file that cannot be read
// goes to the common error handler, and Retry reads it again.
class ReceiptReader {
public:
    static const QString kTitle; // "Imprimir Recibo"

    // Where a delivery file lies: in a folder of its own named after it (the program's
    // "Declaracoes Gravadas"), or in the root of a removable unit.
    enum class Place { DeclarationFolder, UnitRoot };

    // key: the key that authenticates receptions. exerciseYear: the year every delivery file of
    // this program starts with, after "KOVALTER".
    ReceiptReader(MessageService& messages, ErrorHandler& errors, const QString& exerciseYear,
                  const QByteArray& key);
    // The session's messages and error handler, its exercise year and its authentication key.
    explicit ReceiptReader(Session& session);

    // The receipt data of the declaration in the folder: the folder must hold its delivery file
    // and at most the receipt complement file, the file must be whole and sound, and the
    // complement, when there is one, authentic.
    std::optional<ReceiptData> LerRecibo(const QString& folder, Place place);

    // A removable unit: the first delivery file in its root must be valid and transmitted (a
    // receipt complement beside it). The messages carry the caption.
    std::optional<ReceiptData> readFromUnit(const QString& unitRoot, const QString& caption);
    // The same for a named delivery file lying in a unit's root.
    std::optional<ReceiptData> readFromUnitFile(const QString& deliveryFile, const QString& caption);

    // A delivery file named by the user: read from its own declaration folder when the folder
    // is named after it, otherwise as a file in a unit's root.
    std::optional<ReceiptData> readForFile(const QString& deliveryFile);

    // The first "*.dec" file in a folder (by name, letters in any case); empty when none.
    static QString firstDeliveryFile(const QString& folder);

private:
    struct FolderContents;

    std::optional<FolderContents> listFolder(const QString& folder);
    bool refuseFolder(const QString& folder, const FolderContents& contents, Place place);
    std::optional<ReceiptFileText> readRetrying(const QString& path);
    std::optional<ReceiptData> readDeliveryFile(const QString& path);
    std::optional<ReceiptTransmission> readComplement(const QString& path, const ReceiptData& data);
    void tell(const QString& code, const QStringList& arguments);
    void tellText(const QString& text, const QString& title, bool information = false);

    MessageService& messages_;
    ErrorHandler& errors_;
    QString exerciseYear_;
    QByteArray key_;
};

} // namespace vora
