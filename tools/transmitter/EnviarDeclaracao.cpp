#include "StandInReception.h"
#include "shell/ProgramSettings.h"
#include "store/DataFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <dlfcn.h>

namespace {

constexpr int kMessageCapacity = 1024;

// The folder this library was loaded from: its registry of received originals lives there.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

// Copies the message into the caller's buffer, cut at a whole character so that it never
// exceeds the buffer, and always ended.
void writeMessage(const QString& message, char* buffer) {
    QByteArray bytes = message.toLocal8Bit();
    while (bytes.size() > kMessageCapacity - 1)
        bytes = QString::fromLocal8Bit(bytes.left(kMessageCapacity - 1)).chopped(1).toLocal8Bit();
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
}

} // namespace

// The entry point the program calls: the delivery file's path, and a buffer of 1024 characters
// for the message to the user. Gives 0 when the declaration was received.
extern "C" __attribute__((visibility("default"))) int EnviarDeclaracao(const char* path, char* message) {
    using vora::standin::ReceptionAnswer;
    if (!path || !message)
        return ReceptionAnswer::kInvalidFile;
    const QString folder = ownFolder();
    // The key is read as the program reads its own: a settings file beside the component may
    // name another; otherwise both use the same built-in key.
    const QByteArray key = vora::ProgramSettings(vora::DataFolder(folder)).authenticationKey();
    const ReceptionAnswer answer = vora::standin::StandInReception(folder, key)
                                       .receive(QFile::decodeName(path), QDateTime::currentDateTime());
    writeMessage(answer.message, message);
    return answer.code;
}
