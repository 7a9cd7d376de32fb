/*
 * Lists the places a delivered declaration may be looked for: media mounted directly under this
 * user's removable-media folders, then the program's delivery folder. It also picks which of them
 * is preselected.
 */
#include "delivery/ReceiptUnits.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace vora {

QStringList removableMediaFolders() {
    const QString user = qEnvironmentVariable("USER");
    QStringList folders;
    if (!user.isEmpty())
        folders << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    folders << QStringLiteral("/mnt");
    return folders;
}

QStringList mountedMediaRoots() {
    const QStringList folders = removableMediaFolders();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // A medium is mounted right under one of the folders ("/media/ana/PENDRIVE"); deeper
        // mounts belong to the system.
        const QString parent = QFileInfo(root).path();
        // For example, "/mnt/usb" is kept because its parent is "/mnt", but "/mnt/usb/inner" is
        // dropped.
        const bool underMediaFolder = folders.contains(parent);
        if (volume.isValid() && volume.isReady() && underMediaFolder)
            roots.append(root);
    }
    // Sorting gives a stable order regardless of mount order.
    roots.sort();
    return roots;
}

QList<ReceiptUnit> receiptUnits(const QStringList& mediaRoots, const QString& deliveryFolder) {
    QList<ReceiptUnit> units;
    for (const QString& root : mediaRoots)
        units.append({QStringLiteral("%1 (%2)").arg(QDir(root).dirName(), root), root, false});
    if (QFileInfo(deliveryFolder).isDir())
        units.append({QStringLiteral("Pasta do programa (%1)").arg(deliveryFolder), deliveryFolder, true});
    return units;
}

int preselectedUnit(const QList<ReceiptUnit>& units) {
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (units.at(i).isProgramFolder)
            return int(i);
    }
    // The program folder, always appended last, wins over any medium.
    return units.isEmpty() ? -1 : 0;
}

} // namespace vora
