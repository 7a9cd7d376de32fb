#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vora::standin {

// What the stand-in answers a program that hands it a delivery file.
struct ReceptionAnswer {
    static constexpr int kReceived = 0;
    static constexpr int kInvalidFile = 1;
    static constexpr int kNotStored = 2;
    static constexpr int kOriginalAlreadyDelivered = 49;

    int code = kReceived;
    QString message;
};

// The stand-in's reception of delivery files. It keeps, in its own folder, the list of CNPJs
// whose original declaration it received, so that a second original for a CNPJ is refused as the
// authority refuses it; a rectifying declaration is always received.
class StandInReception {
public:
    static const QString kRegistryFileName; // "recebidas.txt"

    // folder: the stand-in's own folder. key: the key that signs the authentication codes.
    StandInReception(const QString& folder, const QByteArray& key);

    // Checks the file as the authority does, receives it at the given moment and writes the
    // receipt complement file beside it, whole or not at all.
    ReceptionAnswer receive(const QString& deliveryFile, const QDateTime& now) const;

private:
    QString registryPath() const;
    QStringList receivedOriginals() const;
    bool storeReceivedOriginals(const QStringList& cnpjs) const;
    bool writeComplement(const QString& deliveryFile, const QStringList& lines) const;

    QString folder_;
    QByteArray key_;
};

} // namespace vora::standin
