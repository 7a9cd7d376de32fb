#include "StandInReception.h"

#include "delivery/AnsiCodePage.h"
#include "delivery/ReceiptComplement.h"
#include "delivery/ReceiptFileCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vora::standin {

namespace {

const QString kExerciseYear = QStringLiteral("2005");
// Where the stand-in says it received the declarations: a kind-2 point with both parts of its
// identification.
const QString kReceivingPointKind = QStringLiteral("2");
const QString kReceivingPoint = QStringLiteral("01001");
const QString kLineEnd = QStringLiteral("\r\n");

struct DeliveredHeader {
    QString cnpj;
    bool rectifying = false;
    QString receiptBase;
};

// The header of a file ValidaArquivoEntrega accepted: its first line, of fixed layout.
DeliveredHeader readHeader(const QString& deliveryFile) {
    const ReceiptFileText text = readReceiptFileText(deliveryFile);
    const QString header = text.lines.value(0);
    // The CNPJ is the 14 characters from offset 21, and the character at offset 20 marks a
    // rectifying declaration when it is "1". A missing or short first line gives empty or shorter
    // strings rather than an error.
    return DeliveredHeader{header.mid(21, 14), header.mid(20, 1) == QLatin1String("1"),
                           headerReceiptBase(header)};
}

bool saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // If open or write fails, commit is never reached and the QSaveFile discards its temporary
    // file, leaving any existing file at the path untouched.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

const QString StandInReception::kRegistryFileName = QStringLiteral("recebidas.txt");

StandInReception::StandInReception(const QString& folder, const QByteArray& key)
    : folder_(folder)
    , key_(key) {}

ReceptionAnswer StandInReception::receive(const QString& deliveryFile, const QDateTime& now) const {
    if (!ValidaArquivoEntrega(deliveryFile, kExerciseYear)) {
        return {ReceptionAnswer::kInvalidFile,
                QStringLiteral("O arquivo não é uma declaração válida para entrega ou está danificado. "
                               "A declaração não foi transmitida.")};
    }
    const DeliveredHeader header = readHeader(deliveryFile);
    const QStringList received = receivedOriginals();
    // A rectifying declaration skips this check and is never added to the registry, so any number
    // of them are received for one CNPJ.
    if (!header.rectifying && received.contains(header.cnpj)) {
        return {ReceptionAnswer::kOriginalAlreadyDelivered,
                QStringLiteral("Já foi entregue declaração original para este CNPJ. Deseja transmitir uma "
                               "declaração retificadora?")};
    }
    const QStringList complement =
        ReceiptComplement::compose(key_, header.cnpj, header.receiptBase, now, kReceivingPointKind,
                                   kReceivingPoint, QString(), QFileInfo(deliveryFile).fileName());
    // The original is recorded first and forgotten again when its complement cannot be written,
    // so that a failed reception can be repeated.
    if (!header.rectifying && !storeReceivedOriginals(received + QStringList{header.cnpj}))
        return {ReceptionAnswer::kNotStored,
                QStringLiteral("Não foi possível registrar a recepção da declaração.")};
    if (!writeComplement(deliveryFile, complement)) {
        if (!header.rectifying)
            storeReceivedOriginals(received);
        return {ReceptionAnswer::kNotStored,
                QStringLiteral("Não foi possível gravar o complemento do recibo ao lado do arquivo da "
                               "declaração. A declaração não foi transmitida.")};
    }
    return {ReceptionAnswer::kReceived,
            QStringLiteral("Declaração recebida em %1 às %2. Imprima o recibo de entrega.")
                .arg(now.toString(QStringLiteral("dd/MM/yyyy")), now.toString(QStringLiteral("HH:mm:ss")))};
}

QString StandInReception::registryPath() const {
    return QDir(folder_).filePath(kRegistryFileName);
}

QStringList StandInReception::receivedOriginals() const {
    QFile file(registryPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing or unreadable registry counts as empty, so every CNPJ is then taken as a first
    // original. SkipEmptyParts drops the empty piece left by the trailing newline.
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool StandInReception::storeReceivedOriginals(const QStringList& cnpjs) const {
    // For example, the CNPJs A and B are saved as "A\nB\n", which reads back as the same two
    // entries.
    return saveWhole(registryPath(), (cnpjs.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1());
}

bool StandInReception::writeComplement(const QString& deliveryFile, const QStringList& lines) const {
    const QFileInfo delivery(deliveryFile);
    const QString path = delivery.absoluteDir().filePath(ReceiptComplement::fileNameFor(delivery.fileName()));
    // The lines are joined with CRLF and the last one ends with it too, so two lines give
    // "l1\r\nl2\r\n" before the ANSI conversion.
    return saveWhole(path, toAnsi(lines.join(kLineEnd) + kLineEnd));
}

} // namespace vora::standin
