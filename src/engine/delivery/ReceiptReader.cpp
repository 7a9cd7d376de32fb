/*
 * Finds a delivered declaration's files in a folder, checks the folder's layout and file names,
 * and reads the receipt data, attaching the transmission read from the complement file when there
 * is one. readForFile, readFromUnit and readFromUnitFile all end in LerRecibo, which runs
 * listFolder, refuseFolder, readDeliveryFile and then readComplement, in that order. Each refusal
 * is told to the user through tell or tellText and ends with no result. A folder or file that
 * cannot be read goes to Trata_Erro, and a Retry answer repeats the read.
 */
#include "delivery/ReceiptReader.h"

#include "delivery/ReceiptComplement.h"
#include "delivery/ReceiptFileCheck.h"
#include "delivery/ReceiptSection.h"
#include "shell/ErrorHandler.h"
#include "shell/MessageService.h"
#include "shell/ProgramSettings.h"
#include "shell/Session.h"
#include "shell/TextRoutines.h"

#include <QDir>
#include <QFileInfo>

namespace vora {

namespace {

const QString kDeliveryExtension = QStringLiteral("DEC");
const QString kComplementExtension = QStringLiteral("REC");
// The delivery file plus its complement; any other entry makes the folder unacceptable.
constexpr int kMostEntries = 2;
constexpr int kCnpjDigits = 14;
// The first 8 characters of the delivery file's name serve as the header checksum prefix and as
// the short complement name.
constexpr int kPrefixLength = 8;

// The first file of the folder, by name, whose extension is the given one in any case.
QString firstWithExtension(const QDir& folder, const QString& extension) {
    // Sorting by name, ignoring case, makes "first" the same on every listing of the same folder.
    const QFileInfoList files =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (file.suffix().compare(extension, Qt::CaseInsensitive) == 0)
            return file.absoluteFilePath();
    }
    // Empty when no file has the extension; callers test isEmpty.
    return {};
}

// True only when the name has at least 14 characters and the first 14 are ASCII digits, e.g.
// fourteen digits followed by ".DEC"; non-ASCII digits fail.
bool beginsWithCnpjDigits(const QString& name) {
    if (name.size() < kCnpjDigits)
        return false;
    return std::all_of(name.begin(), name.begin() + kCnpjDigits,
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString withSlash(const QString& folder) {
    // Native separators first, so Caminho_Com_Barra sees the platform's form of the path in
    // messages.
    return Caminho_Com_Barra(QDir::toNativeSeparators(folder));
}

} // namespace

const QString ReceiptReader::kTitle = QStringLiteral("Imprimir Recibo");

struct ReceiptReader::FolderContents {
    // The count from Conta_Arquivos; refuseFolder weighs it against kMostEntries.
    int entries = 0;
    QString deliveryFile;
    QString complementFile;
};

ReceiptReader::ReceiptReader(MessageService& messages, ErrorHandler& errors, const QString& exerciseYear,
                             const QByteArray& key)
    : messages_(messages)
    , errors_(errors)
    , exerciseYear_(exerciseYear)
    , key_(key) {}

ReceiptReader::ReceiptReader(Session& session)
    : ReceiptReader(session.messages(), session.errors(), session.years().exercise,
                    ProgramSettings(session.folder()).authenticationKey()) {}

std::optional<ReceiptData> ReceiptReader::readForFile(const QString& deliveryFile) {
    const QFileInfo file(deliveryFile);
    // A file lying in a folder named after it, e.g. "X/X.DEC", is taken as a declaration folder;
    // any other file is treated as lying in a unit's root.
    if (file.absoluteDir().dirName() == file.completeBaseName())
        return LerRecibo(file.absolutePath(), Place::DeclarationFolder);
    return readFromUnitFile(file.absoluteFilePath(), kTitle);
}

QString ReceiptReader::firstDeliveryFile(const QString& folder) {
    return firstWithExtension(QDir(folder), kDeliveryExtension);
}

std::optional<ReceiptData> ReceiptReader::LerRecibo(const QString& folder, Place place) {
    const std::optional<FolderContents> contents = listFolder(folder);
    if (!contents || refuseFolder(folder, *contents, place))
        return std::nullopt;

    // The delivery file is read first because the complement needs its CNPJ and receipt base to be
    // authenticated.
    std::optional<ReceiptData> data = readDeliveryFile(contents->deliveryFile);
    if (!data)
        return std::nullopt;
    if (!contents->complementFile.isEmpty()) {
        data->transmission = readComplement(contents->complementFile, *data);
        // A damaged complement discards the whole result, even though the delivery file read well.
        if (!data->transmission)
            return std::nullopt;
    }
    return data;
}

std::optional<ReceiptData> ReceiptReader::readFromUnit(const QString& unitRoot, const QString& caption) {
    const QString deliveryFile = firstDeliveryFile(unitRoot);
    if (deliveryFile.isEmpty()) {
        // An empty unit gets the same message as an invalid delivery file.
        tell(QStringLiteral("101200"), {caption});
        return std::nullopt;
    }
    return readFromUnitFile(deliveryFile, caption);
}

std::optional<ReceiptData> ReceiptReader::readFromUnitFile(const QString& deliveryFile,
                                                           const QString& caption) {
    // The file is validated against the exercise year before any complement is looked for.
    if (!ValidaArquivoEntrega(deliveryFile, exerciseYear_)) {
        tell(QStringLiteral("101200"), {caption});
        return std::nullopt;
    }
    const QFileInfo file(deliveryFile);
    const QDir unit = file.absoluteDir();
    const QString fullName = ReceiptComplement::fileNameFor(file.fileName());
    const QString shortName = file.fileName().left(kPrefixLength) + QStringLiteral(".REC");
    // The complement may carry either its full name or the 8-character prefix with ".REC"; without
    // either the declaration counts as not transmitted.
    if (!unit.exists(fullName) && !unit.exists(shortName)) {
        tell(QStringLiteral("101195"), {caption});
        return std::nullopt;
    }
    // The whole unit root is then read, so refuseFolder also demands that the root hold nothing
    // else.
    return LerRecibo(unit.absolutePath(), Place::UnitRoot);
}

// Counts the folder's entries and finds its delivery and complement files. A folder that cannot
// be read goes to the error handler; none when the user gives it up.
std::optional<ReceiptReader::FolderContents> ReceiptReader::listFolder(const QString& folder) {
    for (;;) {
        const FolderEntries entries = Conta_Arquivos(folder);
        if (entries.failure) {
            errors_.log(QStringLiteral("Recibo: a pasta %1 não pôde ser lida").arg(folder));
            // Only a Retry answer repeats the count; any other answer gives the folder up.
            if (ErrorHandler::isRetryAnswer(errors_.Trata_Erro(*entries.failure, QString())))
                continue;
            return std::nullopt;
        }
        const QDir dir(folder);
        // Both files are looked up only after the count succeeded, so a failing folder is never
        // listed.
        return FolderContents{entries.count, firstWithExtension(dir, kDeliveryExtension),
                              firstWithExtension(dir, kComplementExtension)};
    }
}

// True (after telling the user) when the folder does not hold just a delivery file named as it
// must be, and at most its complement.
bool ReceiptReader::refuseFolder(const QString& folder, const FolderContents& contents, Place place) {
    // An empty folder gets its own message, before the count rules below.
    if (contents.entries == 0) {
        tellText(withSlash(folder) + QStringLiteral(" não contém declaração."), kTitle);
        return true;
    }
    // Two entries with no complement means the second entry is something else.
    const bool complementMissing = contents.entries == kMostEntries && contents.complementFile.isEmpty();
    if (contents.entries > kMostEntries || contents.deliveryFile.isEmpty() || complementMissing) {
        tell(QStringLiteral("101125"), {kTitle, withSlash(folder)});
        return true;
    }
    const QFileInfo delivery(contents.deliveryFile);
    const bool namedAfterFolder =
        place == Place::UnitRoot || QDir(folder).dirName() == delivery.completeBaseName();
    if (!beginsWithCnpjDigits(delivery.fileName()) || !namedAfterFolder) {
        tell(QStringLiteral("101205"), {kTitle});
        return true;
    }
    // With two entries the complement must also belong to this delivery file, per
    // ReceiptComplement::belongsTo.
    if (contents.entries == kMostEntries &&
        !ReceiptComplement::belongsTo(QFileInfo(contents.complementFile).fileName(), delivery.fileName())) {
        tellText(withSlash(folder) +
                     QStringLiteral(" contém arquivos e/ou pastas que não são de declaração."),
                 MessageService::title());
        return true;
    }
    return false;
}

// The text of a file; a file that cannot be read goes to the error handler, and Retry reads it
// again. None when the user gives the reading up.
std::optional<ReceiptFileText> ReceiptReader::readRetrying(const QString& path) {
    for (;;) {
        ReceiptFileText text = readReceiptFileText(path);
        if (!text.failure)
            return text;
        errors_.log(QStringLiteral("Recibo: o arquivo %1 não pôde ser lido").arg(path));
        // Unlike listFolder, the failure is logged on every attempt, before the user is asked.
        if (!ErrorHandler::isRetryAnswer(errors_.Trata_Erro(*text.failure, QString())))
            return std::nullopt;
    }
}

std::optional<ReceiptData> ReceiptReader::readDeliveryFile(const QString& path) {
    const std::optional<ReceiptFileText> text = readRetrying(path);
    if (!text)
        return std::nullopt;
    std::optional<ReceiptData> data;
    // Oversized text is never parsed and gets the same damaged-file message as text that fails to
    // parse.
    if (!text->oversized)
        data = readReceiptSection(text->lines, QFileInfo(path).fileName().left(kPrefixLength), exerciseYear_);
    if (!data)
        tell(QStringLiteral("900040"), {kTitle});
    return data;
}

std::optional<ReceiptTransmission> ReceiptReader::readComplement(const QString& path,
                                                                 const ReceiptData& data) {
    const std::optional<ReceiptFileText> text = readRetrying(path);
    if (!text)
        return std::nullopt;
    std::optional<ReceiptTransmission> transmission;
    // The complement is authenticated with the reader's key, the declaration's CNPJ and its
    // receipt base.
    if (!text->oversized)
        transmission = ReceiptComplement::read(text->lines, key_, data.identification.cnpj, data.receiptBase);
    if (!transmission)
        tellText(QStringLiteral("O arquivo de Complemento do Recibo está danificado."),
                 MessageService::title(), true);
    return transmission;
}

void ReceiptReader::tell(const QString& code, const QStringList& arguments) {
    // Coded messages always carry a single Ok button and the critical icon.
    messages_.Mensagem(code, MessageStyle{Buttons::Ok, Icon::Critical}, arguments);
}

void ReceiptReader::tellText(const QString& text, const QString& title, bool information) {
    messages_.showText(text, MessageStyle{Buttons::Ok, information ? Icon::Information : Icon::Critical},
                       title);
}

} // namespace vora
