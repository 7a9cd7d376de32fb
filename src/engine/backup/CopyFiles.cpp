/*
 * Names, finds, saves and moves copy files, and turns their failures into messages. Copies live in
 * eight-digit company folders under the chosen folder, each named by the prefix and two
 * characters. Nome_Nova_Copia picks a free name, and Procura_Copia_Existente matches an existing
 * copy through firstLines and declarationInLine. savePrivateCopy and moveCopy report a CopyFailure
 * numbered by copyErrorNumber, and Mensagem_Erro_Copia turns that number into the text shown.
 */
#include "backup/CopyFiles.h"

#include "shell/FailureKind.h"
#include "shell/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vora {

namespace {

// The message of each error number a copy failure may carry.
QString messageCodeOf(int number) {
    // Numbers sharing a text map to one code; any other number gives an empty code, and
    // Mensagem_Erro_Copia then shows the platform's description instead.
    switch (number) {
    case 52:
    case 68:
        return QStringLiteral("990052");
    case 53:
        return QStringLiteral("990053");
    case 61:
        return QStringLiteral("101230");
    case 62:
        return QStringLiteral("999962");
    case 64:
        return QStringLiteral("990064");
    case 70:
        return QStringLiteral("990070");
    case 71:
        return QStringLiteral("990071");
    case 75:
        return QStringLiteral("990075");
    case 76:
    case 419:
        return QStringLiteral("991070");
    case 1000:
        return QStringLiteral("991000");
    default:
        return {};
    }
}

// A company's folder is named by the first eight digits of its CNPJ.
bool isCompanyFolderName(const QString& name) {
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    return eightDigits.match(name).hasMatch();
}

} // namespace

int copyErrorNumber(QFileDevice::FileError error, int systemError) {
    const FailureKind kind = failureKindFromFileError(error, systemError);
    // A device that fails to read or write is a unit that is not ready.
    return kind == FailureKind::InputOutput ? 71 : errorNumber(kind);
}

CopyFailure copyFailureOf(const QFileDevice& file, int systemError) {
    // The errno text names the system's cause when one was kept; otherwise Qt's own error string
    // is used.
    return {copyErrorNumber(file.error(), systemError),
            systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : file.errorString()};
}

QString Mensagem_Erro_Copia(MessageService& messages, const CopyFailure& failure, const QString& target) {
    const QString code = messageCodeOf(failure.number);
    if (code.isEmpty())
        return failure.description;
    // The message's placeholders are filled with the target, e.g. the unit named in the disk-full
    // text.
    return MessageService::fillPlaceholders(messages.Texto_Mensagem(code), {target});
}

CopyIdentification CopyIdentification::of(const ListedDeclaration& declaration) {
    // The flag becomes "1" or "0" so that an identification built from the store equals one built
    // from a copy's line.
    return {declaration.cnpj, declaration.situation,
            declaration.rectifying ? QStringLiteral("1") : QStringLiteral("0"), declaration.eventCode,
            declaration.eventDate};
}

namespace copyfiles {

bool isCopyName(const QString& fileName) {
    // The length must match exactly: "VORA2005COPSEG07" passes, while a staged
    // "VORA2005COPSEG07.nova" does not.
    return fileName.size() == kNamePrefix.size() + 2 && fileName.startsWith(kNamePrefix);
}

QString companyFolder(const QString& folder, const QString& cnpj) {
    return QDir(folder).filePath(cnpj.left(8));
}

QStringList copyFilesIn(const QString& folder) {
    QStringList files;
    const QDir directory(folder);
    // The pattern only narrows the listing; isCopyName then keeps the exact names.
    const QStringList names = directory.entryList(
        {kNamePrefix + QStringLiteral("??")},
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (isCopyName(name))
            files.append(directory.filePath(name));
    }
    return files;
}

QStringList copyFilesUnder(const QString& folder) {
    QStringList files;
    const QDir root(folder);
    for (const QString& subfolder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (isCompanyFolderName(subfolder))
            files += copyFilesIn(root.filePath(subfolder));
    }
    return files;
}

QString Nome_Nova_Copia(const QString& companyFolder) {
    const QDir directory(companyFolder);
    // Names are tried from 00 to 99 in order, so the first free number is taken, even one freed
    // below others.
    for (int number = 0; number < 100; ++number) {
        const QString name = kNamePrefix + QString::number(number).rightJustified(2, QLatin1Char('0'));
        // Any entry under the name counts as taken, folders included.
        if (!directory.exists(name))
            return directory.filePath(name);
    }
    return {};
}

std::optional<CopyFailure> savePrivateCopy(const QString& path, const QByteArray& text) {
    const QString folder = QFileInfo(path).absolutePath();
    // A failed mkdir is not reported here: the open below then fails and gives the error.
    if (!QFileInfo(folder).isDir()) // a failure shows as the save's own
        QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and renames it on commit, so the path holds either the
    // whole text or nothing new.
    QSaveFile file(path);
    // errno is cleared so that a value left by an earlier call is not blamed for this save.
    errno = 0;
    bool saved = file.open(QIODevice::WriteOnly);
    // Permissions are set before any data is written.
    saved = saved && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    saved = saved && file.write(text) == text.size();
    saved = saved && file.commit();
    if (saved)
        return std::nullopt;
    // The failure is taken before cancelWriting, which could change the file's error or errno.
    const CopyFailure failure = copyFailureOf(file, errno);
    file.cancelWriting();
    return failure;
}

std::optional<CopyFailure> moveCopy(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return std::nullopt;
    // errno is kept at once, before another call can change it.
    const int systemError = errno;
    return CopyFailure{copyErrorNumber(QFileDevice::RenameError, systemError),
                       QString::fromLocal8Bit(std::strerror(systemError))};
}

QList<QByteArray> firstLines(const QString& path, int maxLine) {
    QList<QByteArray> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // Only the header and first data line are read, whatever the file's size.
    while (lines.size() < 2) {
        QByteArray line = file.readLine(maxLine + 1);
        // An empty read means the end of the file or a read error; either way fewer than two lines
        // are returned.
        if (line.isEmpty())
            break;
        // Only a CR LF pair is stripped.
        if (line.endsWith("\r\n"))
            line.chop(2);
        lines.append(line);
    }
    return lines;
}

std::optional<ListedDeclaration> declarationInLine(const CopyTable& declarations, QByteArrayView line) {
    // A data line begins with its table's two-digit number.
    if (!line.startsWith(copyformat::tableNumber(declarations.number)))
        return std::nullopt;
    try {
        const QVariantList values = copyformat::decodeLine(declarations, line);
        // A column the layout lacks reads as an empty string instead of failing.
        const auto text = [&](const char* column) {
            const int index = declarations.indexOf(QLatin1String(column));
            return index < 0 ? QString() : values.at(index).toString();
        };
        ListedDeclaration declaration;
        declaration.cnpj = text("Nu_CNPJ");
        declaration.name = text("No_Nome_Empresarial");
        declaration.rectifying = text("In_Retificadora") == QLatin1String("1");
        declaration.situation = text("In_SituacaoDeclaracao");
        declaration.eventCode = text("In_Evento");
        declaration.eventDate = text("Da_Evento");
        return declaration;
    } catch (const MalformedField&) {
        return std::nullopt;
    }
}

QString Procura_Copia_Existente(const CopyLayout& layout, const QString& companyFolder,
                                const CopyIdentification& identification) {
    // Copies are tried in name order, and the first that matches wins.
    for (const QString& path : copyFilesIn(companyFolder)) {
        const QList<QByteArray> lines = firstLines(path, layout.longestLine());
        // Files without a data line, or that cannot be opened, are skipped.
        if (lines.size() < 2)
            continue;
        const std::optional<ListedDeclaration> copied = declarationInLine(layout.table(1), lines.at(1));
        if (copied && CopyIdentification::of(*copied) == identification)
            return path;
    }
    return {};
}

} // namespace copyfiles
} // namespace vora
