#include "shell/HelpTopics.h"

#include <QDir>
#include <QFileInfo>

namespace vora::HelpTopics {

namespace {

const QString kIndexFileName = QStringLiteral("index.html");

// Where the help may be, in the order looked at: beside the executable (a build folder or a
// portable copy), then the shared data folder of the installation the executable belongs to.
QStringList candidateFolders(const QString& programFolder) {
    const QDir program(programFolder);
    return {program.filePath(QStringLiteral("ajuda")),
            QDir::cleanPath(program.filePath(QStringLiteral(VORA_INSTALLED_HELP_FOLDER)))};
}

} // namespace

QString folder(const QString& programFolder) {
    const QStringList candidates = candidateFolders(programFolder);
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(QDir(candidate).filePath(kIndexFileName)))
            return candidate;
    }
    return candidates.constFirst();
}

QString indexPath(const QString& programFolder) {
    return QDir(folder(programFolder)).filePath(kIndexFileName);
}

QString pagePath(const QString& programFolder, int context) {
    const QString help = folder(programFolder);
    const QString page = QDir(help).filePath(QStringLiteral("%1.html").arg(context));
    return QFileInfo::exists(page) ? page : QDir(help).filePath(kIndexFileName);
}

} // namespace vora::HelpTopics
