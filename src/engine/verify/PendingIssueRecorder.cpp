/*
 * Turns message codes into pending-issue rows and stores them. Grava_Pendencia fills each issue
 * from the message table through a per-code cache: text with #1 and #2 replaced, kind and fixed
 * line. It then places the issue with Monta_Sequencia and names its sheet from the dictionary. The
 * issues stay in memory until writeAll replaces the table's contents with them, and removeCode can
 * drop some in between.
 */
#include "verify/PendingIssueRecorder.h"

#include "sheets/Dictionary.h"
#include "store/Database.h"

namespace vora {

namespace {

const QString TotalLabel = QStringLiteral("Total");
const QString SheetWithoutZeros = QStringLiteral("10");

// Only the first occurrence is replaced, so "#1 e #1" with "A" gives "A e #1". With the default
// empty texts, a placeholder is simply removed.
QString replacedFirst(QString text, const QString& placeholder, const QString& value) {
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}

// Kinds "2" and "3" are stored as an error, "4" and "5" as a warning; any other kind is
// stored empty, and such a row is neither counted nor listed.
QString recordedKind(const QString& kind) {
    if (kind == QLatin1String("2") || kind == QLatin1String("3"))
        return QStringLiteral("2");
    if (kind == QLatin1String("4") || kind == QLatin1String("5"))
        return QStringLiteral("4");
    return QString();
}

// Worked values: 7 gives "07", 123 gives "123", 1234 gives "1234" and -5 gives "-0005"; on sheet
// "10", 7 gives "7".
QString lineNumberText(int number, const QString& sheet) {
    if (sheet == SheetWithoutZeros)
        return QString::number(number);
    if (number >= 0 && number <= 999)
        return QStringLiteral("%1").arg(number, number <= 99 ? 2 : 3, 10, QLatin1Char('0'));
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(number)), 4, 10, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

QString Monta_Sequencia(const QString& label, int fixedLine, int givenLine, const QString& sheet) {
    if (fixedLine == 0 && givenLine == 0)
        return label;
    int number = 0;
    // A fixed line of -1 is treated like 0 here, so the given line is used; with neither, the
    // result is empty.
    if (fixedLine != 0 && fixedLine != -1)
        number = fixedLine;
    else if (givenLine != 0)
        number = givenLine;
    else
        return QString();
    const QString located = QStringLiteral("Linha ") + lineNumberText(number, sheet);
    return label.isEmpty() ? located : located + QStringLiteral(" - ") + label;
}

PendingIssueRecorder::PendingIssueRecorder(const Database& database, const Dictionary& dictionary)
    : database_(database)
    , dictionary_(dictionary)
    , messageQuery_(database,
                    QStringLiteral("SELECT No_Mensagem, In_Mensagem, IN_LINHA FROM CB_MENSAGENS WHERE "
                                   "CO_MENSAGEM = ?"))
    , insertQuery_(database,
                   QStringLiteral("INSERT INTO ERRO_PENDENCIA (Nu_Mensagem, In_Mensagem, "
                                  "No_Mensagem, No_Ficha, No_Descricao, No_Pasta, Co_Linha, "
                                  "Co_Coluna, CO_SEQUENCIA, CO_ESTABELECIMENTO, Co_Chave) VALUES (?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) {}

const std::optional<PendingIssueRecorder::Message>& PendingIssueRecorder::messageOf(const QString& code) {
    // Absent codes are cached too, as an empty optional, so a code missing from CB_MENSAGENS is
    // queried only once.
    const auto cached = messages_.constFind(code);
    if (cached != messages_.constEnd())
        return *cached;
    const QList<QSqlRecord> rows = messageQuery_.rows({code});
    std::optional<Message> message;
    if (!rows.isEmpty()) {
        const QSqlRecord& row = rows.constFirst();
        // Kind and fixed line are trimmed first; a fixed line that is not a number reads as 0.
        message = Message{row.value(0).toString(), row.value(1).toString().trimmed(),
                          row.value(2).toString().trimmed().toInt()};
    }
    return *messages_.insert(code, message);
}

PendingIssueRecorder::SheetNames PendingIssueRecorder::sheetNamesOf(const QString& sheet) const {
    // Sheet codes are cut to three characters whether or not the dictionary knows them; an unknown
    // sheet gets an empty description and folder.
    if (const SheetDefinition* definition = dictionary_.findSheet(sheet))
        return {definition->code.left(3), definition->description, definition->folder};
    return {sheet.left(3), QString(), QString()};
}

void PendingIssueRecorder::Grava_Pendencia(const QString& code, const QString& sheet, const IssuePlace& place,
                                           const QString& text1, const QString& text2) {
    PendingIssue issue;
    issue.code = code.trimmed();
    issue.line = place.line;
    issue.column = place.column;
    issue.establishment = place.establishment;
    issue.field = place.field;
    issue.label = place.label;
    if (const std::optional<Message>& message = messageOf(issue.code)) {
        issue.text = replacedFirst(replacedFirst(message->text, QStringLiteral("#1"), text1),
                                   QStringLiteral("#2"), text2);
        issue.kind = recordedKind(message->kind);
        // A "Total" label is kept as given, and its line stays the given one even when that is 0.
        if (issue.label != TotalLabel) {
            // A line of 0 takes the message's fixed line, which may itself be 0 or -1.
            if (place.line == 0)
                issue.line = message->fixedLine;
            issue.label = Monta_Sequencia(issue.label, message->fixedLine, place.line, sheet);
        }
    } else {
        // A code without a message keeps the given label and line unformatted.
        issue.text = QStringLiteral("*** Falta descrição da mensagem.*** ") + issue.code;
        issue.kind = QStringLiteral("4");
    }
    const SheetNames names = sheetNamesOf(sheet);
    issue.sheet = names.code;
    issue.sheetDescription = names.description;
    issue.folder = names.folder;
    issues_.append(issue);
}

void PendingIssueRecorder::removeCode(const QString& code) {
    // Compares against the trimmed code each issue was stored with, so the argument must be
    // trimmed to match.
    issues_.removeIf([&](const PendingIssue& issue) { return issue.code == code; });
}

void PendingIssueRecorder::writeAll() {
    Transaction transaction(database_);
    database_.execute(QStringLiteral("DELETE FROM ERRO_PENDENCIA"));
    for (const PendingIssue& issue : std::as_const(issues_)) {
        // Optional values go in as SQL NULL: a missing column, an empty establishment or an empty
        // field.
        insertQuery_.execute({issue.code, issue.kind, issue.text, issue.sheet, issue.sheetDescription,
                              issue.folder, issue.line, issue.column ? QVariant(*issue.column) : QVariant(),
                              issue.label, issue.establishment.isEmpty() ? QVariant() : issue.establishment,
                              issue.field.isEmpty() ? QVariant() : issue.field});
    }
    transaction.commit();
}

} // namespace vora
