#include "store/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vora {

const QString DataFolder::kDatabaseFileName = QStringLiteral("VORA2005.db");
const QString DataFolder::kDeliveryFolderName = QStringLiteral("Declaracoes Gravadas");
const QString DataFolder::kLockFileName = QStringLiteral("VORA2005.lock");
const QString DataFolder::kLogFileName = QStringLiteral("VORA2005.log");

DataFolder DataFolder::resolve(const QString& requested) {
    if (!requested.isEmpty())
        return DataFolder(QDir(requested).absolutePath());
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(QDir(programFolder).filePath(kDatabaseFileName)))
        return DataFolder(programFolder);
    const QString home = QDir::homePath();
    QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (userData.isEmpty())
        userData = QDir(home).filePath(QStringLiteral(".local/share"));
    return DataFolder(QDir(userData).filePath(QStringLiteral("VORA2005")));
}

QString DataFolder::databasePath() const {
    return QDir(path_).filePath(kDatabaseFileName);
}

QString DataFolder::deliveryFolder() const {
    return QDir(path_).filePath(kDeliveryFolderName);
}

QString DataFolder::lockPath() const {
    return QDir(path_).filePath(kLockFileName);
}

QString DataFolder::logPath() const {
    return QDir(path_).filePath(kLogFileName);
}

} // namespace vora
