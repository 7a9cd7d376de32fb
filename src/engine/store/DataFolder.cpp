#include "store/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vora {

namespace {

bool makePrivateFolder(const QString& path) {
    const QFileInfo folder(QDir::cleanPath(path));
    if (folder.exists())
        return folder.isDir();
    return makePrivateFolder(folder.absolutePath()) &&
           QDir().mkdir(folder.absoluteFilePath(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

const QString DataFolder::kDatabaseFileName = QStringLiteral("VORA2005.db");
const QString DataFolder::kDeliveryFolderName = QStringLiteral("Declaracoes Gravadas");
const QString DataFolder::kAutomaticCopiesFolderName = QStringLiteral("Copias Automaticas");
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

bool DataFolder::create() const {
    return makePrivateFolder(path_);
}

bool DataFolder::createDeliveryFolder() const {
    return makePrivateFolder(deliveryFolder());
}

bool DataFolder::createAutomaticCopiesFolder() const {
    return makePrivateFolder(automaticCopiesFolder());
}

QString DataFolder::databasePath() const {
    return QDir(path_).filePath(kDatabaseFileName);
}

QString DataFolder::deliveryFolder() const {
    return QDir(path_).filePath(kDeliveryFolderName);
}

QString DataFolder::automaticCopiesFolder() const {
    return QDir(path_).filePath(kAutomaticCopiesFolderName);
}

QString DataFolder::lockPath() const {
    return QDir(path_).filePath(kLockFileName);
}

QString DataFolder::logPath() const {
    return QDir(path_).filePath(kLogFileName);
}

} // namespace vora
