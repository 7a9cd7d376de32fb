#pragma once

#include <QString>
#include <QVariant>

namespace vora {

class Database;

// Descriptions of codes, read from the code tables. A code without a row gives an empty text.
class CodeDescriptions {
public:
    explicit CodeDescriptions(const Database& database);

    // No_Tipo_Bem of CB_TIPO_BEM by Co_Tipo_Bem.
    QString assetType(const QString& code) const;
    // No_PAIS of CB_PAIS by Co_Pais.
    QString country(const QString& code) const;
    // No_Tributacao of CB_FORMA_TRIBUTACAO by In_Tributacao, upper-cased.
    QString taxationForm(const QString& code) const;

    // The trimmed value of a column in the first row of a table whose condition column holds
    // the value; empty when no row matches. Table and column names must be the store's own
    // (DatabaseError otherwise); the value is bound.
    QString Busca_Descricao(const QString& table, const QString& column, const QString& conditionColumn,
                            const QVariant& value) const;

private:
    const Database& database_;
};

} // namespace vora
