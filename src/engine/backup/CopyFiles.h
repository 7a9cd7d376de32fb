#pragma once

#include "backup/CopyFormat.h"
#include "store/DeclarationList.h"

#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace vora {

class MessageService;

// A failure of a copy file, by the error number its message is chosen by (61 disk full, 70
// permission denied, 76 path not found...) and the platform's own description of it.
struct CopyFailure {
    int number = 0;
    QString description;
};

// The error number of a failed file operation; errno, when the caller kept it, decides.
int copyErrorNumber(QFileDevice::FileError error, int systemError);
CopyFailure copyFailureOf(const QFileDevice& file, int systemError);

// Mensagem_Erro_Copia: the text shown for a copy file's failure; `target` fills the disk-full
// text's unit.
QString Mensagem_Erro_Copia(MessageService& messages, const CopyFailure& failure, const QString& target = {});

// The identification that tells one declaration's copy from another's.
struct CopyIdentification {
    QString cnpj;
    QString situation;
    QString rectifying;
    QString eventCode;
    QString eventDate;

    bool operator==(const CopyIdentification&) const = default;

    static CopyIdentification of(const ListedDeclaration& declaration);
};

// A text compared with a column as text: an empty one is bound as "", never as NULL.
inline QString comparedText(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

namespace copyfiles {

inline const QString kNamePrefix = QStringLiteral("VORA2005COPSEG");

// "VORA2005COPSEG" followed by two characters.
bool isCopyName(const QString& fileName);
// The folder of a company's copies: the chosen folder and the CNPJ's first eight characters.
QString companyFolder(const QString& folder, const QString& cnpj);
// The entries of a folder named as copies, by name (anything under such a name counts, even
// what cannot be read as a file); none when it does not exist.
QStringList copyFilesIn(const QString& folder);
// The copy files of the folder's company subfolders (eight digits), folder after folder.
QStringList copyFilesUnder(const QString& folder);

// Nome_Nova_Copia: "VORA2005COPSEG00" when free, else the smallest free number from 01 on;
// empty when all hundred names are taken.
QString Nome_Nova_Copia(const QString& companyFolder);

// Saves a copy under its name, whole or not at all, readable by its owner alone; the company
// folder is made when missing, open to its owner alone. Nothing when it was saved.
std::optional<CopyFailure> savePrivateCopy(const QString& path, const QByteArray& text);
// Puts a saved copy in the place of another name, replacing what was there in one step.
std::optional<CopyFailure> moveCopy(const QString& from, const QString& to);

// The first two lines of a file (header and first data line) without their CR LF, each read no
// further than maxLine bytes; fewer when the file has fewer or cannot be read.
QList<QByteArray> firstLines(const QString& path, int maxLine);

// The declaration a copy's first data line holds (key 0); nothing when that line is no
// DECLARACAO line.
std::optional<ListedDeclaration> declarationInLine(const CopyTable& declarations, QByteArrayView line);

// Procura_Copia_Existente: the path of the first copy in the company folder whose first data
// line holds that identification; empty when there is none.
QString Procura_Copia_Existente(const CopyLayout& layout, const QString& companyFolder,
                                const CopyIdentification& identification);

} // namespace copyfiles
} // namespace vora
