#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace vora {

class PendingIssueRecorder;
class Session;

// What every sheet check of one verification run works on: the session with the open
// declaration, its DECLARACAO row as read at the start of the run, and the recorder of the
// issues found.
struct VerificationScope {
    Session& session;
    PendingIssueRecorder& recorder;
    QSqlRecord declaration;
    int key = 0;

    // A column of the declaration's row without its surrounding blanks; empty when null.
    QString text(const char* column) const;
    // Ficha_Da_Declaracao: the code when the sheet is one of the open declaration's sheets,
    // else empty.
    QString Ficha_Da_Declaracao(const QString& sheetCode) const;
    bool hasSheet(const QString& sheetCode) const { return !Ficha_Da_Declaracao(sheetCode).isEmpty(); }
};

// Values of stored rows as the checks compare them.

// A column's text without its surrounding blanks; empty when null.
QString trimmedText(const QSqlRecord& row, const char* column);
// A money value in cents, rounded half away from zero: amounts are compared exactly to the
// cent. A null or unreadable value counts as 0.
qint64 centsOf(const QVariant& value);
// An amount in ten-thousandths, in cents as above.
qint64 centsOfUnits(qint64 tenThousandths);
// Whether the text, once its blanks are taken out, reads as a number ("123", "1.234,5").
bool isNumberWithoutBlanks(const QString& text);
// The name of a month, 1 to 12 ("Janeiro"); empty for any other number.
QString monthName(int month);

} // namespace vora
