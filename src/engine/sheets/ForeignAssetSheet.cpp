#include "sheets/ForeignAssetSheet.h"

#include "store/ListSources.h"
#include "verify/FieldChecks.h"

#include <QSqlRecord>

namespace vora {

namespace {

constexpr int kShortestDescription = 3;

QString dateCaption(const QString& date) {
    return QStringLiteral("Valor em ") + date + QStringLiteral(" (R$)");
}

QString dayMonthYear(const QString& dayMonth, const QString& year) {
    return dayMonth.left(2) + u'/' + dayMonth.mid(2, 2) + u'/' + year;
}

QString startCaption(const ListSheetContext& context) {
    const QString start = context.periodStart;
    if (start.isEmpty() || start == QLatin1String("0101"))
        return dateCaption(QStringLiteral("31/12/") + QString::number(context.year.toInt() - 1));
    return dateCaption(dayMonthYear(start, context.year));
}

QString endCaption(const ListSheetContext& context) {
    return dateCaption(dayMonthYear(context.periodEnd, context.year));
}

QList<ListFieldDescription> assetFields(const ListSheetContext& context) {
    const QString tag = QStringLiteral("CPO1");
    return {
        {ForeignAssetSheet::TypeCode, QStringLiteral("Tipo de Ativo"), ListFieldKind::Digits, tag, 4,
         QStringLiteral("9999")},
        {ForeignAssetSheet::TypeName, QStringLiteral("Tipo de Ativo"), ListFieldKind::Derived, {}, 0},
        {ForeignAssetSheet::Country, QStringLiteral("País"), ListFieldKind::Choice, tag, 0},
        {ForeignAssetSheet::CountryName, QStringLiteral("País"), ListFieldKind::Derived, {}, 0},
        {ForeignAssetSheet::Description, QStringLiteral("Discriminação"), ListFieldKind::Text, tag, 250},
        {ForeignAssetSheet::StartValue, startCaption(context), ListFieldKind::Amount, tag, MoneyFieldLength},
        {ForeignAssetSheet::EndValue, endCaption(context), ListFieldKind::Amount, tag, MoneyFieldLength},
    };
}

} // namespace

ForeignAssetSheet::ForeignAssetSheet(const Database& database, const ListSheetContext& context)
    : ListSheetEditor(database, context, QStringLiteral("05"), QStringLiteral("Nu_Ordem"),
                      QStringLiteral("Va_AnoCalendario"), assetFields(context)) {
    for (const QSqlRecord& country : ListSources(database).countries())
        countries_.append({country.value(QStringLiteral("Co_Pais")).toString().trimmed(),
                           country.value(QStringLiteral("No_PAIS")).toString().trimmed()});
}

QList<ListColumn> ForeignAssetSheet::listColumns() const {
    return {{QStringLiteral("Nu_Ordem"), QStringLiteral("Ordem")},
            {TypeName, QStringLiteral("Tipo de Ativo")},
            {CountryName, QStringLiteral("País")},
            {Description, QStringLiteral("Discriminação")},
            {StartValue, startValueCaption()},
            {EndValue, endValueCaption()}};
}

QString ForeignAssetSheet::footerText(const QString& column) const {
    const ForeignAssetTotals totals = Totais_Bens();
    if (totals.rowCount == 0)
        return {};
    if (column.compare(Description, Qt::CaseInsensitive) == 0)
        return QStringLiteral("  TOTAL");
    if (column.compare(StartValue, Qt::CaseInsensitive) == 0)
        return formatListTotal(totals.startValues);
    if (column.compare(EndValue, Qt::CaseInsensitive) == 0)
        return formatListTotal(totals.endValues);
    return {};
}

ForeignAssetTotals ForeignAssetSheet::Totais_Bens() const {
    return vora::Totais_Bens(database(), context().declarationKey);
}

QString ForeignAssetSheet::startValueCaption() const {
    return startCaption(context());
}

QString ForeignAssetSheet::endValueCaption() const {
    return endCaption(context());
}

QList<AssetTypeNode> ForeignAssetSheet::Monta_Arvore_TipoBem() const {
    return AssetTypeTree::Monta_Arvore_TipoBem(database());
}

bool ForeignAssetSheet::chooseAssetType(const AssetTypeNode& node) {
    const std::optional<AssetTypeChoice> type = AssetTypeTree::chosenNode(node);
    if (!isEditing() || !type)
        return false;
    pending().setValue(TypeCode, type->code);
    lastFoundCode_ = type->code;
    showAssetType(type);
    return true;
}

std::optional<AssetTypeChoice> ForeignAssetSheet::Busca_Tipo_Bem(const QString& code) const {
    return AssetTypeTree::Busca_Tipo_Bem(database(), code);
}

QString ForeignAssetSheet::typeNameToolTip() const {
    if (isEditing())
        return typeFullName_;
    const std::optional<AssetTypeChoice> type = Busca_Tipo_Bem(shownRow().value(TypeCode));
    return type ? type->fullName : shownRow().value(TypeName);
}

std::optional<RowMessage> ForeignAssetSheet::Critica_Bem() const {
    const ListRow& row = shownRow();
    const QString code = trimBlanks(row.value(TypeCode));
    if (code.isEmpty())
        return RowMessage::error(QStringLiteral("001170"), TypeCode);
    if (trimBlanks(row.value(Country)).isEmpty())
        return RowMessage::error(QStringLiteral("001180"), Country);
    const QString description = trimBlanks(row.value(Description));
    if (description.isEmpty())
        return RowMessage::error(QStringLiteral("001190"), Description);
    if (description.size() < kShortestDescription)
        return RowMessage::error(QStringLiteral("001200"), Description);
    const bool bothZero = amountOf(row.value(StartValue)).isZero() && amountOf(row.value(EndValue)).isZero();
    if (bothZero)
        return RowMessage::error(QStringLiteral("001210"), StartValue);
    if (!Busca_Tipo_Bem(code)) {
        RowMessage unknownType = RowMessage::error(QStringLiteral("001175"), TypeCode);
        unknownType.underProgramTitle = true;
        return unknownType;
    }
    return std::nullopt;
}

void ForeignAssetSheet::rowStarted() {
    const std::optional<AssetTypeChoice> type = Busca_Tipo_Bem(pending().value(TypeCode));
    lastFoundCode_ = type ? type->code : QString();
    typeFullName_ = type ? type->fullName : QString();
    if (type)
        pending().setValue(TypeName, type->shownName);
}

std::optional<RowMessage> ForeignAssetSheet::checkLeavingField(const QString& column) {
    if (column != TypeCode)
        return std::nullopt;
    const QString code = pending().value(TypeCode);
    if (code.isEmpty()) {
        showAssetType(std::nullopt);
        return std::nullopt;
    }
    if (const std::optional<AssetTypeChoice> type = Busca_Tipo_Bem(code)) {
        lastFoundCode_ = type->code;
        showAssetType(type);
        return std::nullopt;
    }
    pending().setValue(TypeCode, lastFoundCode_);
    showAssetType(Busca_Tipo_Bem(lastFoundCode_));
    return RowMessage::error(QStringLiteral("001175"), TypeCode);
}

void ForeignAssetSheet::completeRowForWriting(ListRow& row) const {
    if (const std::optional<AssetTypeChoice> type = Busca_Tipo_Bem(row.value(TypeCode)))
        row.setValue(TypeName, type->shownName);
    QString countryName;
    for (const ListChoice& country : countries_) {
        if (country.code == row.value(Country))
            countryName = country.text;
    }
    row.setValue(CountryName, countryName);
}

QString ForeignAssetSheet::browsedFieldText(const ListRow& row, const QString& column) const {
    if (column == TypeName) {
        const std::optional<AssetTypeChoice> type = Busca_Tipo_Bem(row.value(TypeCode));
        return type ? type->shownName : row.value(TypeName);
    }
    return ListSheetEditor::browsedFieldText(row, column);
}

QString ForeignAssetSheet::cellTextOf(const ListRow& row, const QString& column) const {
    if (column == TypeName || column == CountryName)
        return row.value(column);
    return ListSheetEditor::cellTextOf(row, column);
}

QList<ListChoice> ForeignAssetSheet::choicesOf(const QString& column) const {
    return column == Country ? countries_ : QList<ListChoice>();
}

void ForeignAssetSheet::showAssetType(const std::optional<AssetTypeChoice>& type) {
    pending().setValue(TypeName, type ? type->shownName : QString());
    typeFullName_ = type ? type->fullName : QString();
}

} // namespace vora
