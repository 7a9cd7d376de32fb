#pragma once

#include "shell/FailureKind.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vora {

class MessageService;

// The line break of the program's texts and of the files it writes.
inline const QString kLineBreak = QStringLiteral("\r\n");

// An ASCII digit, 0 to 9 (QChar::isDigit takes every script's digits).
inline bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The routines below give no result (std::nullopt) for bad arguments. A caller that must tell
// the user passes the result through reportIfInvalid, which shows "Parâmetro Inválido".
void reportInvalidParameter(MessageService& messages);

template <typename T> std::optional<T> reportIfInvalid(std::optional<T> result, MessageService& messages) {
    if (!result)
        reportInvalidParameter(messages);
    return result;
}

// The 1-based position of `searched` in `text`, from the start (direction 1) or from the end
// (direction 2); 0 when absent. No result when a text is empty, the direction is not 1 or 2 or
// the searched text is longer than the other.
std::optional<int> Procura_Texto(const QString& text, const QString& searched, int direction);

// Replaces, in the 1-based positions start to end (the whole text when both are 0), each
// character of `source` by the character at the same position of `target`. No result for an
// empty text or set, sets of different lengths, or positions outside the text.
std::optional<QString> Traduz_Caracteres(const QString& text, const QString& source, const QString& target,
                                         int start = 0, int end = 0);

QString Remove_Caractere(const QString& text, QChar character);

// Mode 0: zeros on the left up to the width, a leading "-" kept in front ("-12", 5 -> "-0012");
// mode 1: blanks on the right. Empty for an empty text, a width of 0, a text longer than the
// width or another mode.
QString Alinha_Numero(const QString& number, int width, int mode);

// Lines of at most `width` characters, broken at the last blank that fits (the blank itself is
// dropped) or at the width when there is none. No result when the width is not positive.
std::optional<QStringList> Quebra_Linhas(const QString& text, int width);

// True when the text holds fewer than two commas.
bool Uma_Virgula(const QString& text);

// Paths are case-sensitive here, so these keep the case of the path and use "/".
QString Caminho_Com_Barra(const QString& path); // ends the path with one "/"
QString Caminho_Sem_Barra(const QString& path); // removes one trailing "/"

// The entries of a folder other than "." and "..", hidden ones and subfolders included.
struct FolderEntries {
    int count = 0;
    std::optional<FailureKind> failure; // set when the folder could not be read
    bool hasEntries() const { return !failure && count > 0; }
};
FolderEntries Conta_Arquivos(const QString& folder);

} // namespace vora
