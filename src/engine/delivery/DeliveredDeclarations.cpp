/*
 * Lists the declarations already written to the delivery folder. It scans each subfolder whose
 * name fits the declaration-folder pattern and validates each file in it. Every accepted file
 * becomes a DeliveredDeclaration filled from fixed header columns, and it counts as transmitted
 * when a receipt complement lies beside it. The rows are then stable-sorted for display. On the
 * way, a declaration folder that holds no files is removed.
 */
#include "delivery/DeliveredDeclarations.h"

#include "delivery/ReceiptComplement.h"
#include "delivery/ReceiptFileCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <tuple>

namespace vora {

namespace {

// The short name a transmission may give the receipt complement: the delivery file's first
// eight characters and ".REC".
constexpr int kShortComplementPrefix = 8;
// Header columns 13 to 16 equal to this year give situation "0"; any other year gives "1".
const QString kCalendarYear = QStringLiteral("2004");

// A header column by its 1-based first and last positions.
QString headerField(const QString& header, int first, int last) {
    // Example: columns 22 to 35 give mid(21, 14), the 14 characters of the CNPJ.
    return header.mid(first - 1, last - first + 1);
}

bool hasComplement(const QFileInfo& file) {
    const QDir folder = file.absoluteDir();
    // Either the complement's own name for this file, or the short name, counts. For a file named
    // "ABCDEFGHIJ.DEC" the short name is "ABCDEFGH.REC".
    return folder.exists(ReceiptComplement::fileNameFor(file.fileName())) ||
           folder.exists(file.fileName().left(kShortComplementPrefix) + QStringLiteral(".REC"));
}

std::optional<DeliveredDeclaration> deliveredDeclarationOf(const QFileInfo& file,
                                                           const QString& exerciseYear) {
    // A file that ValidaArquivoEntrega rejects is left out before its text is read.
    if (!ValidaArquivoEntrega(file.filePath(), exerciseYear))
        return std::nullopt;
    const ReceiptFileText text = readReceiptFileText(file.filePath());
    // The file needs a header and a non-empty second line; otherwise it is left out.
    if (!text.isReadable() || text.lines.size() < 2 || text.lines.at(1).isEmpty())
        return std::nullopt;
    const QString& header = text.lines.constFirst();
    DeliveredDeclaration row;
    row.cnpj = headerField(header, 22, 35);
    row.name = headerField(header, 40, 99);
    row.type = headerField(header, 21, 21);
    row.situation = headerField(header, 13, 16) == kCalendarYear ? QStringLiteral("0") : QStringLiteral("1");
    // Read as a number, so "03" becomes "3". A non-numeric column gives "0".
    row.event = QString::number(headerField(header, 113, 114).toInt());
    row.eventDate = headerField(header, 142, 149);
    row.filePath = file.filePath();
    row.rectifying = row.type;
    // The version is normalised to three digits: "7" becomes "007".
    row.databaseVersion = QString::number(headerField(header, 108, 110).toInt()).rightJustified(3, u'0');
    row.transmitted = hasComplement(file);
    return row;
}

// The rows of one declaration folder, in the order the folder lists its files. A folder left
// without any file is removed (rmdir takes only a folder that is empty).
void readDeclarationFolder(const QFileInfo& folder, const QString& exerciseYear,
                           QList<DeliveredDeclaration>& rows) {
    const QDir dir(folder.filePath());
    // Only plain files are listed, in name order. A folder holding only subfolders also counts as
    // empty here, but rmdir cannot remove it.
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        QDir().rmdir(folder.filePath());
        return;
    }
    for (const QFileInfo& file : files) {
        if (std::optional<DeliveredDeclaration> row = deliveredDeclarationOf(file, exerciseYear))
            rows.append(*row);
    }
}

} // namespace

QString DeliveredDeclaration::transmittedText() const {
    return transmitted ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString DeliveredDeclaration::folder() const {
    return QFileInfo(filePath).absolutePath();
}

ListedDeclaration DeliveredDeclaration::listed() const {
    ListedDeclaration declaration;
    declaration.cnpj = cnpj;
    declaration.name = name;
    // Only type "1" counts as rectifying.
    declaration.rectifying = type == QLatin1String("1");
    declaration.situation = situation;
    declaration.eventCode = event;
    declaration.eventDate = eventDate;
    return declaration;
}

bool isDeclarationFolderName(const QString& folderName) {
    // The name is upper-cased before matching, so the letters of the fixed part match in any case.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{14}-KOVALTER-2005-[0-9]{4}-.{5}-.{7}.*$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(folderName.toUpper()).hasMatch();
}

QList<DeliveredDeclaration> readDeliveredDeclarations(const QString& deliveryFolder,
                                                      const QString& exerciseYear) {
    QList<DeliveredDeclaration> rows;
    // Subfolders are visited in name order, which fixes the order among rows whose sort keys are
    // equal.
    const QFileInfoList folders =
        QDir(deliveryFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& folder : folders) {
        if (isDeclarationFolderName(folder.fileName()))
            readDeclarationFolder(folder, exerciseYear, rows);
    }
    // The sort is stable, so rows with equal keys keep the folder-then-file order. "Não" sorts
    // before "Sim", which puts declarations not yet transmitted first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DeliveredDeclaration& a, const DeliveredDeclaration& b) {
                         // std::tie binds references, so the temporary texts are held in locals
                         // first.
                         const QString aTransmitted = a.transmittedText();
                         const QString bTransmitted = b.transmittedText();
                         return std::tie(aTransmitted, a.name, a.type, a.situation, a.event) <
                                std::tie(bTransmitted, b.name, b.type, b.situation, b.event);
                     });
    return rows;
}

} // namespace vora
