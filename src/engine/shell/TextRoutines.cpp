#include "shell/TextRoutines.h"

#include "shell/MessageService.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace vora {

namespace {
const QChar kSeparator = QLatin1Char('/');
} // namespace

void reportInvalidParameter(MessageService& messages) {
    messages.showText(QStringLiteral("Parâmetro Inválido"), MessageStyle{Buttons::Ok, Icon::Critical});
}

std::optional<int> Procura_Texto(const QString& text, const QString& searched, int direction) {
    if (text.isEmpty() || searched.isEmpty() || searched.size() > text.size())
        return std::nullopt;
    if (direction == 1)
        return int(text.indexOf(searched)) + 1;
    if (direction == 2)
        return int(text.lastIndexOf(searched)) + 1;
    return std::nullopt;
}

std::optional<QString> Traduz_Caracteres(const QString& text, const QString& source, const QString& target,
                                         int start, int end) {
    if (text.isEmpty() || source.isEmpty() || target.size() != source.size())
        return std::nullopt;
    if (start == 0 && end == 0) {
        start = 1;
        end = int(text.size());
    }
    if (start < 1 || end < start || end > text.size())
        return std::nullopt;
    QString translated = text;
    for (int i = start - 1; i < end; ++i) {
        const qsizetype found = source.indexOf(translated.at(i));
        if (found >= 0)
            translated[i] = target.at(found);
    }
    return translated;
}

QString Remove_Caractere(const QString& text, QChar character) {
    QString remaining = text;
    return remaining.remove(character);
}

QString Alinha_Numero(const QString& number, int width, int mode) {
    if (number.isEmpty() || width <= 0 || number.size() > width || (mode != 0 && mode != 1))
        return {};
    if (mode == 1)
        return number.leftJustified(width, QLatin1Char(' '));
    if (number.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + number.mid(1).rightJustified(width - 1, QLatin1Char('0'));
    return number.rightJustified(width, QLatin1Char('0'));
}

std::optional<QStringList> Quebra_Linhas(const QString& text, int width) {
    if (width <= 0)
        return std::nullopt;
    QStringList lines;
    QString rest = text;
    while (rest.size() > width) {
        // A blank right after a full line breaks there too.
        const qsizetype blank = rest.left(width + 1).lastIndexOf(QLatin1Char(' '));
        if (blank > 0) {
            lines.append(rest.left(blank));
            rest = rest.mid(blank + 1);
        } else {
            lines.append(rest.left(width));
            rest = rest.mid(width);
        }
    }
    if (!rest.isEmpty())
        lines.append(rest);
    return lines;
}

bool Uma_Virgula(const QString& text) {
    return text.count(QLatin1Char(',')) < 2;
}

QString Caminho_Com_Barra(const QString& path) {
    return path.endsWith(kSeparator) ? path : path + kSeparator;
}

QString Caminho_Sem_Barra(const QString& path) {
    return path.endsWith(kSeparator) ? path.chopped(1) : path;
}

FolderEntries Conta_Arquivos(const QString& folder) {
    FolderEntries entries;
    DIR* directory = opendir(QFile::encodeName(folder).constData());
    if (!directory) {
        entries.failure = failureKindFromErrno(errno);
        return entries;
    }
    errno = 0;
    while (const dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            ++entries.count;
    }
    if (errno != 0)
        entries.failure = failureKindFromErrno(errno);
    closedir(directory);
    return entries;
}

} // namespace vora
