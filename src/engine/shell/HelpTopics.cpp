#include "shell/HelpTopics.h"

#include <QDir>
#include <QFileInfo>

namespace vora::HelpTopics {

QString folder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("ajuda"));
}

QString indexPath(const QString& programFolder) {
    return QDir(folder(programFolder)).filePath(QStringLiteral("index.html"));
}

QString pagePath(const QString& programFolder, int context) {
    const QString page = QDir(folder(programFolder)).filePath(QStringLiteral("%1.html").arg(context));
    return QFileInfo::exists(page) ? page : indexPath(programFolder);
}

} // namespace vora::HelpTopics
