/*
 * Builds the lines of a small delivery file in memory from a few editable fields, then writes them
 * to disk as CR LF lines in the single-byte code page. lines() adds the records in file order
 * through one RunningChecksum, so each record's own checksum also advances the running value. The
 * header is built last from the running value taken after T9 and is then put in front, outside the
 * running chain. Tests change the public fields before calling lines() or writeInto() to get
 * variants such as a rectifying file or chosen monthly amounts.
 */
#pragma once

#include "delivery/AnsiCodePage.h"
#include "delivery/Checksums.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <array>

namespace vora::test {

// A small delivery file made the way the program writes one: a header, two declaration records
// and the trailer, then the receipt section (identification, REC000, REC001 to REC012, RECREP,
// R9), every record checksummed and the running checksum carried by the header and by R9.
struct DeliveryFileFixture {
    QString cnpj = QStringLiteral("11222333000181");
    QString year = QStringLiteral("2004");
    bool rectifying = false;
    QString rectifiedReceipt = QStringLiteral("000000000000");
    QString companyName = QStringLiteral("ALFA COMERCIO LTDA");
    QString representative = QStringLiteral("ANA LIMA");
    QString representativeCpf = QStringLiteral("98765432100");
    // An empty entry stands for month index + 1 and is written as "0,00" in that month's REC
    // record.
    std::array<QString, 12> simplesDue{};

    QString fileName() const {
        // With the defaults this gives
        // "11222333000181-KOVALTER-2005-2004-ORIGI-SIMPLES-NORMAL.DEC".
        return cnpj + QStringLiteral("-KOVALTER-2005-") + year +
               (rectifying ? QStringLiteral("-RETIF-") : QStringLiteral("-ORIGI-")) +
               QStringLiteral("SIMPLES-NORMAL.DEC");
    }
    // Drops the four characters ".DEC" from the file name.
    QString baseName() const { return fileName().chopped(4); }

    QStringList lines() const {
        // Shared by every add() call, so the order of the add() calls below is the order the
        // running checksum covers.
        RunningChecksum running;
        QStringList records;
        // CalcHash10 gives the record's own ten-digit checksum and folds the record plus that
        // checksum into running.
        const auto add = [&](const QString& text) { records.append(text + CalcHash10(text, running)); };
        add(QStringLiteral("R0100000") + cnpj + QStringLiteral("00") + QString(12, QLatin1Char('0')) +
            QStringLiteral("0"));
        add(QStringLiteral("T9") + cnpj + year + QStringLiteral("000004"));
        // Taken right after T9, so it covers R01 and T9 with their checksums; the header carries
        // this value.
        const QString receiptBase = running.text();
        add(identification());
        // Only two of the ten amounts are given; amounts() fills the other eight with "0,00".
        add(QStringLiteral("REC000") + amounts({QStringLiteral("1000,00"), QStringLiteral("2000,50")}, 10) +
            QStringLiteral("00000000"));
        for (int month = 1; month <= 12; ++month) {
            // For example simplesDue[2] = "150,00" makes REC003 carry 10000,00, 150,00, 0,00,
            // 0,00, 150,00, each padded to 15 characters.
            const QString due =
                simplesDue.at(month - 1).isEmpty() ? QStringLiteral("0,00") : simplesDue.at(month - 1);
            add(QStringLiteral("REC") + QString::number(month).rightJustified(3, QLatin1Char('0')) +
                amounts(
                    {QStringLiteral("10000,00"), due, QStringLiteral("0,00"), QStringLiteral("0,00"), due},
                    5));
        }
        add(QStringLiteral("RECREP") + representative.leftJustified(60) + representativeCpf +
            QStringLiteral("0011") + QStringLiteral("32165498") + QStringLiteral("00012") +
            QStringLiteral("0011") + QStringLiteral("32165499") +
            QStringLiteral("ANA@ALFA.COM.BR").leftJustified(40));
        // running.text() is read before R9 is added, so R9 holds the running checksum of every
        // record before it but not of itself.
        add(QStringLiteral("R9") + companyName.leftJustified(115) + QStringLiteral("00015") + running.text());
        // The header goes in front only now, since its body needs receiptBase; it is not part of
        // the running chain.
        return QStringList{header(receiptBase)} + records;
    }

    // Writes the file (lines ended by CR LF) into the folder; gives its path.
    QString writeInto(const QString& folder, const QStringList& fileLines) const {
        const QString path = QDir(folder).filePath(fileName());
        QFile file(path);
        // An empty path tells the caller the file could not be opened.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The last line also gets CR LF, and the text is encoded by toAnsi before writing.
        file.write(toAnsi(fileLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return path;
    }
    QString writeInto(const QString& folder) const { return writeInto(folder, lines()); }

private:
    // values.value(i, ...) gives "0,00" past the end of the list; leftJustified pads to 15 but
    // does not cut a longer value.
    static QString amounts(const QStringList& values, int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += values.value(i, QStringLiteral("0,00")).leftJustified(15);
        return text;
    }

    QString identification() const {
        return QStringLiteral("KOVALTER") + cnpj + year +
               (rectifying ? QStringLiteral("1") : QStringLiteral("0")) + rectifiedReceipt +
               QStringLiteral("0") + QStringLiteral("00000000") + QStringLiteral("0101") +
               QStringLiteral("3112") + QStringLiteral("6") + QStringLiteral("1") + QStringLiteral("0") +
               QStringLiteral("0000") + QStringLiteral("0000110") + QStringLiteral("03") +
               QStringLiteral("0") + QStringLiteral("0000") + QStringLiteral("0") +
               companyName.leftJustified(115) + QStringLiteral("2062") + QStringLiteral("4711302") +
               QStringLiteral("RUA A").leftJustified(40) + QStringLiteral("10    ") +
               QString(21, QLatin1Char(' ')) + QStringLiteral("CENTRO").leftJustified(20) +
               QStringLiteral("SP") + QStringLiteral("7107") + QStringLiteral("01001000") +
               QStringLiteral("0011") + QStringLiteral("32165498") + QStringLiteral("0000") +
               QStringLiteral("00000000") + QStringLiteral("000000") + QStringLiteral("  ") +
               QStringLiteral("00000000") + QString(40, QLatin1Char(' '));
    }

    QString header(const QString& receiptBase) const {
        const QString body = QStringLiteral("KOVALTER2005") + year + QStringLiteral("1496") +
                             (rectifying ? QStringLiteral("1") : QStringLiteral("0")) + cnpj +
                             QStringLiteral("2100") + companyName.leftJustified(60) + QStringLiteral("SP") +
                             receiptBase + QStringLiteral("100") + representativeCpf +
                             QStringLiteral("0101") + year + QStringLiteral("3112") + year +
                             QStringLiteral("00000000") + QStringLiteral("00") +
                             rectifiedReceipt.left(10).leftJustified(10) + QString(77, QLatin1Char(' '));
        // A separate RunningChecksum keeps the header's checksum from being folded into any other
        // value.
        RunningChecksum aside;
        // The header's checksum covers the first eight CNPJ digits and ".DEC" in front of the
        // header body.
        return body + CalcHash10(cnpj.left(8) + QStringLiteral(".DEC") + body, aside);
    }
};

} // namespace vora::test
