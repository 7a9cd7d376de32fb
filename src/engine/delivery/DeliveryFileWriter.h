#pragma once

#include "delivery/Checksums.h"
#include "delivery/LayoutLines.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace vora {

class Session;
struct DeclarationContext;

// Writes the delivery file of the open declaration: the header (written last into the room
// kept for it at the start), R01, the records of every sheet of the sheet list, R80, R88, the
// trailer T9 and the receipt section. Every line but the header ends with its record checksum
// and feeds the running checksum; each line ends with CR LF. The text is upper case ASCII in
// the single-byte code page.
//
// The writer shows its own messages for what is wrong in the declaration (a character the file
// cannot hold, a record of the wrong length, a field the layout cannot write) and returns
// Refused; a device that refuses a write gives DeviceFailed with nothing shown, for the owner of
// the device to tell by its cause. A read the store cuts short throws DatabaseError.
class DeliveryFileWriter {
public:
    enum class Result { Written, Refused, DeviceFailed };
    // Share of the work done, 0 to 100.
    using Progress = std::function<void(double)>;

    static constexpr int kHeaderLength = 248;
    static const QString kMessageTitle; // "Gravar Declaração"

    explicit DeliveryFileWriter(Session& session);

    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // Writes the file of the open declaration (its context, its DECLARACAO row and its sheet
    // list) to a device open for writing that can seek back to its start.
    Result GravarDeclaracaoZEL(QIODevice& device);

    // Header positions 102-111 of the last file written: the running checksum after T9, the
    // first ten digits of the declaration's receipt number.
    const QString& receiptBase() const { return receiptBase_; }

private:
    enum class SheetRecords { None, Identification, General, Sequential };

    const DeclarationContext& declaration() const;
    QString declarationYear() const;
    QString column(const char* name) const;
    void report(double share);

    bool Grava_FICHA_ZEL(const QString& sheetCode, const QString& table);
    bool Monta_FICHA_GERAL(const QString& sheetCode, const QString& table, const QString& ordering);
    bool Monta_FICHA_Sequencial(const QString& sheetCode, const QString& table, const QString& ordering);
    bool writeSheetRows(const QString& sheetCode, const QString& table, const QString& ordering,
                        bool sequential);
    std::optional<QString> Monta_REG_ZEL(const QString& sheetCode, const QSqlRecord& row, int sequence);
    QString Monta_CHAVE_ZEL(const QString& sheetCode, const QSqlRecord& row, int sequence) const;
    const QList<LayoutLine>& layoutOf(const QString& sheetCode);
    bool Grava_Registro_ZEL(QString record, const QString& sheetCode);
    bool put(const QByteArray& bytes);

    bool Grava_R01();
    bool writeR88(const QStringList& codes);
    bool writeTrailer();
    bool GravarHeader();
    QString headerText() const;
    bool GravarRecibo();
    QString identificationRecord() const;
    QString yearlyAmountsRecord();
    QList<QString> monthlyRecords();
    QString representativeRecord();

    Session& session_;
    Progress progress_;
    QIODevice* device_ = nullptr;
    Result failure_ = Result::Refused;
    RunningChecksum running_;
    int recordsWritten_ = 0;
    double shownProgress_ = 0;
    QSqlRecord declarationRow_;
    QHash<QString, QList<LayoutLine>> layouts_;
    QString receiptBase_;
};

} // namespace vora
