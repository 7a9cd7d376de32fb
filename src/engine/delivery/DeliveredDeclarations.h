#pragma once

#include "store/DeclarationList.h"

#include <QList>
#include <QString>

namespace vora {

// A declaration written for delivery to the program's folder, as its file's header tells it.
// The columns are kept as the header holds them; the list shows them formatted.
struct DeliveredDeclaration {
    QString cnpj;             // 14 digits
    QString name;             // the company name, 60 characters padded with blanks
    QString type;             // "0" original, "1" rectifying
    QString situation;        // "0" for the calendar year 2004, "1" for a special situation in 2005
    QString event;            // the event code read as a number: "0" to "6"
    QString eventDate;        // ddmmyyyy as written
    QString filePath;         // the delivery file
    QString rectifying;       // the type again, as the transmission reads it
    QString databaseVersion;  // three digits
    bool transmitted = false; // a receipt complement file lies beside the file

    // "Sim" when transmitted, otherwise "Não".
    QString transmittedText() const;
    // The folder that holds the file.
    QString folder() const;
    // The same declaration as the lists of stored declarations show it (masked CNPJ, type and
    // event names, year, masked date).
    ListedDeclaration listed() const;
};

// Whether a folder's name is that of a declaration's folder in "Declaracoes Gravadas": 14
// digits, "-KOVALTER-2005-", 4 digits, "-", 5 characters, "-", 7 characters and anything after
// them (letters compared upper-cased).
bool isDeclarationFolderName(const QString& folderName);

// The declarations delivered to the program's folder, read from the disk: every valid delivery
// file of every declaration folder, ordered by "Transmitida", company name, type, situation and
// event. A declaration folder that holds no file is removed on the way; a file that is not a
// whole and sound delivery file of this program is left out.
QList<DeliveredDeclaration> readDeliveredDeclarations(const QString& deliveryFolder,
                                                      const QString& exerciseYear);

} // namespace vora
