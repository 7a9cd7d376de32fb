#pragma once

#include "verify/PendingIssues.h"
#include "verify/PreparedQuery.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace vora {

class Database;
class Dictionary;

// Where an issue is: a label (a month's name, say), the line or row number, the column or
// month, the establishment, and the field (its column) of a sheet with fields of its own. Line
// 0, no column and an empty field mean none.
struct IssuePlace {
    QString label;
    int line = 0;
    std::optional<int> column;
    QString establishment;
    QString field;

    static IssuePlace onLine(int line, const QString& label = {}) {
        return {label, line, std::nullopt, {}, {}};
    }
    static IssuePlace inMonth(int month, const QString& label = {}, int line = 0) {
        return {label, line, month, {}, {}};
    }
    // A field of a sheet, on a row of a list sheet (its order number) or on the sheet's one row.
    static IssuePlace inField(const QString& field, int line = 0) {
        return {{}, line, std::nullopt, {}, field};
    }
};

// The label that locates an issue: "Linha " and the line (the message's fixed line when it has
// one, else the given line), followed by " - " and the label when there is one. Unchanged when
// both lines are 0; empty when the fixed line is -1 and no line was given. The number has two
// digits up to 99, three up to 999 and four beyond (or when negative); on sheet "10" it has no
// leading zeros.
QString Monta_Sequencia(const QString& label, int fixedLine, int givenLine, const QString& sheet);

// Collects the issues of one verification run as ERRO_PENDENCIA rows, each filled from the
// message table and the dictionary, and writes them all at the end in one transaction that
// first empties the table: a run that fails leaves the previous list whole. The message table
// is read once per code for the recorder's life.
class PendingIssueRecorder {
public:
    PendingIssueRecorder(const Database& database, const Dictionary& dictionary);

    // Starts a new run: nothing recorded.
    void clear() { issues_.clear(); }

    // Records one issue of a message code on a sheet: "#1" and "#2" of the message's text
    // take the two texts. A code the message table lacks is recorded as a warning saying so.
    void Grava_Pendencia(const QString& code, const QString& sheet, const IssuePlace& place = {},
                         const QString& text1 = {}, const QString& text2 = {});
    // Takes back every issue recorded with a code.
    void removeCode(const QString& code);

    const QList<PendingIssue>& issues() const { return issues_; }

    // Empties ERRO_PENDENCIA and writes the recorded issues, in one transaction. Throws
    // DatabaseError when the store refuses; the table then keeps what it held.
    void writeAll();

private:
    struct Message {
        QString text;
        QString kind;
        int fixedLine = 0;
    };
    struct SheetNames {
        QString code;
        QString description;
        QString folder;
    };

    const std::optional<Message>& messageOf(const QString& code);
    SheetNames sheetNamesOf(const QString& sheet) const;

    const Database& database_;
    const Dictionary& dictionary_;
    PreparedQuery messageQuery_;
    PreparedQuery insertQuery_;
    QHash<QString, std::optional<Message>> messages_;
    QList<PendingIssue> issues_;
};

} // namespace vora
