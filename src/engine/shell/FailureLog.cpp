#include "shell/FailureLog.h"

#include <QDateTime>
#include <QFile>

namespace vora {

void FailureLog::append(const QString& text) const {
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + text;
    line.replace(u'\n', u' ');
    file.write(line.toUtf8() + '\n');
}

} // namespace vora
