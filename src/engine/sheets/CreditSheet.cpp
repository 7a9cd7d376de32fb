#include "sheets/CreditSheet.h"

#include "sheets/ListTotals.h"
#include "store/Database.h"
#include "store/ListSources.h"
#include "verify/FieldChecks.h"

#include <QSqlRecord>

namespace vora {

namespace {

constexpr int kLongestJudicialNumber = 15;

bool isOnlyZeros(const QString& text) {
    for (QChar character : text) {
        if (character != QLatin1Char('0'))
            return false;
    }
    return !text.isEmpty();
}

QList<ListChoice> monthChoices(const ListSources::Rows& rows) {
    QList<ListChoice> months;
    for (const QSqlRecord& row : rows)
        months.append({row.value(QStringLiteral("In_Mes")).toString().trimmed(),
                       row.value(QStringLiteral("No_Nomes")).toString().trimmed()});
    return months;
}

} // namespace

CreditSheet::CreditSheet(const Database& database, const ListSheetContext& context, QString sheetCode,
                         QString amountColumn, QString totalCaption, int debtKind,
                         QList<ListFieldDescription> fields)
    : ListSheetEditor(database, context, std::move(sheetCode), QStringLiteral("N"),
                      QStringLiteral("CAST(In_Mes AS INTEGER), ") + amountColumn, std::move(fields))
    , amountColumn_(std::move(amountColumn))
    , totalCaption_(std::move(totalCaption))
    , debtKind_(debtKind) {
    const ListSources sources(database);
    periodMonths_ =
        monthChoices(sources.monthsOfPeriod(context.periodStartMonth(), context.periodEndMonth()));
    monthNames_ = monthChoices(sources.months());
}

QString CreditSheet::totalText() const {
    return totalLabelText(totalCaption_, Soma_Debitos(database(), context().declarationKey, debtKind_));
}

std::optional<RowMessage> CreditSheet::Critica_Numero_Processo() {
    const QString number = trimBlanks(pending().value(Number));
    if (number.isEmpty())
        return std::nullopt;
    std::optional<RowMessage> refusal;
    switch (processKindOf(pending())) {
    case ProcessKind::Administrative:
        if (isOnlyZeros(number) || Critica_Processo(number) == 1)
            refusal = RowMessage::error(QStringLiteral("001360"), Number);
        break;
    case ProcessKind::Tarvo:
        refusal = Critica_Tarvo_Linha();
        break;
    case ProcessKind::Judicial:
        if (number.size() > kLongestJudicialNumber)
            refusal = RowMessage::literalError(InvalidProcessText, Number);
        break;
    }
    if (refusal)
        restoreNumber();
    return refusal;
}

std::optional<RowMessage> CreditSheet::Critica_Tarvo_Linha() const {
    QString number = trimBlanks(shownRow().value(Number));
    switch (Critica_Processo_Tipo(number, QStringLiteral("3"), context().cnpj)) {
    case 1:
        return RowMessage::error(QStringLiteral("001340"), Number);
    case 2:
    case 3:
        return RowMessage::error(QStringLiteral("001430"), Number);
    case 4:
        return RowMessage::error(QStringLiteral("001440"), Number);
    default:
        return std::nullopt;
    }
}

std::optional<RowMessage> CreditSheet::checkCourtFields(const ListRow& row) const {
    if (trimBlanks(row.value(CourtDivision)).isEmpty())
        return RowMessage::error(QStringLiteral("001390"), CourtDivision);
    if (trimBlanks(row.value(Municipality)).isEmpty())
        return RowMessage::error(QStringLiteral("000280"), Municipality);
    const QString uf = trimBlanks(row.value(Uf));
    if (uf.isEmpty())
        return RowMessage::error(QStringLiteral("001400"), Uf);
    if (!Existe_UF(database(), uf))
        return RowMessage::error(QStringLiteral("000270"), Uf);
    return std::nullopt;
}

bool CreditSheet::showsMonth(const ListRow& row) const {
    return !choiceText(periodMonths_, row.value(Month)).isEmpty();
}

void CreditSheet::emptyNumberAndCourt() {
    for (const QString& column : {Number, CourtDivision, Municipality, Uf})
        pending().setValue(column, QString());
}

void CreditSheet::rowStarted() {
    lastAcceptedUf_.clear();
}

void CreditSheet::fieldEntered(const QString& column) {
    if (column == Number && isFieldEnabled(Number)) {
        pending().setValue(Number,
                           Mascara_Processo_Edicao(pending().value(Number), processKindOf(pending())));
    } else if (column == Uf) {
        const QString uf = pending().value(Uf);
        if (!uf.isEmpty() && Existe_UF(database(), uf))
            lastAcceptedUf_ = uf;
    }
}

std::optional<RowMessage> CreditSheet::checkLeavingField(const QString& column) {
    if (column == Number)
        return Critica_Numero_Processo();
    if (column != Uf)
        return std::nullopt;
    const QString uf = pending().value(Uf);
    if (uf.isEmpty() || Existe_UF(database(), uf)) {
        lastAcceptedUf_ = uf;
        return std::nullopt;
    }
    pending().setValue(Uf, lastAcceptedUf_);
    return RowMessage::error(QStringLiteral("999992"), Uf);
}

void CreditSheet::completeRowForWriting(ListRow& row) const {
    if (processKindOf(row) == ProcessKind::Administrative)
        row.setValue(Number, normaliseAdministrativeNumber(trimBlanks(row.value(Number))));
}

QString CreditSheet::browsedFieldText(const ListRow& row, const QString& column) const {
    if (column == Number)
        return Mascara_Processo_Exibicao(row.value(Number), processKindOf(row));
    return ListSheetEditor::browsedFieldText(row, column);
}

QString CreditSheet::cellTextOf(const ListRow& row, const QString& column) const {
    if (column == Month)
        return choiceText(monthNames_, row.value(Month));
    if (column == Number) {
        // Numbers of the digit kinds in the format of their length; other values as stored.
        const QString number = row.value(Number);
        return processKindOf(row) == ProcessKind::Judicial ? number : formatProcessNumber(number);
    }
    return ListSheetEditor::cellTextOf(row, column);
}

QList<ListChoice> CreditSheet::choicesOf(const QString& column) const {
    return column == Month ? periodMonths_ : QList<ListChoice>();
}

ProcessKind CreditSheet::processKindOf(const ListRow& row) const {
    return processKindOfCode(kindCode(row));
}

QList<ListChoice> CreditSheet::readChoices(const QString& sql) const {
    QSqlQuery query = database().query(sql);
    QList<ListChoice> choices;
    while (nextRow(query))
        choices.append({query.value(0).toString().trimmed(), query.value(1).toString().trimmed()});
    return choices;
}

QString CreditSheet::choiceText(const QList<ListChoice>& choices, const QString& code) {
    for (const ListChoice& choice : choices) {
        if (choice.code == code)
            return choice.text;
    }
    return {};
}

void CreditSheet::restoreNumber() {
    const bool sameKindAsStored =
        mode() == ListEditMode::Alterar && kindCode(pending()) == kindCode(rowAtStart());
    pending().setValue(Number, sameKindAsStored ? rowAtStart().value(Number) : QString());
}

} // namespace vora
