#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vora {

// A place where a delivered declaration may lie: a removable medium (the delivery file in its
// root) or the program's folder "Declaracoes Gravadas" (one folder per declaration).
struct ReceiptUnit {
    QString caption;
    QString path;
    bool isProgramFolder = false;

    friend bool operator==(const ReceiptUnit&, const ReceiptUnit&) = default;
};

// The folders under which the desktop mounts this user's removable media: "/media/<user>",
// "/run/media/<user>" and "/mnt".
QStringList removableMediaFolders();

// The roots of the media mounted now right under those folders, in order of path.
QStringList mountedMediaRoots();

// The units to choose from: every medium, then the program's folder when it exists.
QList<ReceiptUnit> receiptUnits(const QStringList& mediaRoots, const QString& deliveryFolder);

// The unit chosen first: the program's folder when listed, otherwise the first medium; -1 for
// an empty list.
int preselectedUnit(const QList<ReceiptUnit>& units);

} // namespace vora
