#include "store/CodeDescriptions.h"

#include "store/Database.h"
#include "store/StoreNames.h"

namespace vora {

CodeDescriptions::CodeDescriptions(const Database& database)
    : database_(database) {}

QString CodeDescriptions::assetType(const QString& code) const {
    return Busca_Descricao(QStringLiteral("CB_TIPO_BEM"), QStringLiteral("No_Tipo_Bem"),
                           QStringLiteral("Co_Tipo_Bem"), code);
}

QString CodeDescriptions::country(const QString& code) const {
    return Busca_Descricao(QStringLiteral("CB_PAIS"), QStringLiteral("No_PAIS"), QStringLiteral("Co_Pais"),
                           code);
}

QString CodeDescriptions::taxationForm(const QString& code) const {
    return Busca_Descricao(QStringLiteral("CB_FORMA_TRIBUTACAO"), QStringLiteral("No_Tributacao"),
                           QStringLiteral("In_Tributacao"), code)
        .toUpper();
}

QString CodeDescriptions::Busca_Descricao(const QString& table, const QString& column,
                                          const QString& conditionColumn, const QVariant& value) const {
    const QString checkedTable = StoreNames::table(database_, table);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                            .arg(StoreNames::column(database_, checkedTable, column), checkedTable,
                                 StoreNames::column(database_, checkedTable, conditionColumn));
    return database_.scalar(sql, {value}).toString().trimmed();
}

} // namespace vora
