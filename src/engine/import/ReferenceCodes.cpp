/*
 * Answers whether a code belongs to one of the reference tables. Each table is loaded on its first
 * question into a set, or, for municipalities, a map from code to UF, and kept for the object's
 * lifetime. Matching is an exact comparison against the stored text, so a code with padding or in
 * another case does not match.
 */
#include "import/ReferenceCodes.h"

#include "store/Database.h"

namespace vora {

ReferenceCodes::ReferenceCodes(const Database& database)
    : database_(database) {}

bool ReferenceCodes::isLegalNature(const QString& code) {
    return isIn(legalNatures_, "CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica", code);
}

bool ReferenceCodes::isActivity(const QString& code) {
    return isIn(activities_, "CB_ATIVIDADE_ECONOMICA", "Co_Atividade", code);
}

bool ReferenceCodes::isUf(const QString& code) {
    return isIn(ufs_, "CB_UF", "Co_UF", code);
}

bool ReferenceCodes::isMunicipality(const QString& code) {
    return municipalityUfs().contains(code);
}

bool ReferenceCodes::isMunicipalityOf(const QString& code, const QString& uf) {
    // One lookup serves both tests; an unknown municipality and one of another UF both give false.
    const auto found = municipalityUfs().constFind(code);
    return found != municipalityUfs().constEnd() && *found == uf;
}

bool ReferenceCodes::isAssetType(const QString& code) {
    return isIn(assetTypes_, "CB_TIPO_BEM", "Co_Tipo_Bem", code);
}

bool ReferenceCodes::isCountry(const QString& code) {
    return isIn(countries_, "CB_PAIS", "Co_Pais", code);
}

// Reads the table's codes on first use. Table and column are the program's own names.
bool ReferenceCodes::isIn(std::optional<QSet<QString>>& codes, const char* table, const char* column,
                          const QString& code) const {
    // An empty optional means the table has not been read yet; a table with no rows becomes an
    // empty set and is not read again.
    if (!codes) {
        QSet<QString> read;
        QSqlQuery rows = database_.query(
            QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(column), QLatin1String(table)));
        while (nextRow(rows))
            read.insert(rows.value(0).toString());
        codes = std::move(read);
    }
    return codes->contains(code);
}

const QHash<QString, QString>& ReferenceCodes::municipalityUfs() {
    // Filled in the same way as the code sets, and shared by both municipality checks.
    if (!municipalityUfs_) {
        QHash<QString, QString> ufs;
        QSqlQuery rows = database_.query(QStringLiteral("SELECT Co_Municipio, Co_UF FROM CB_MUNICIPIO"));
        while (nextRow(rows))
            ufs.insert(rows.value(0).toString(), rows.value(1).toString());
        municipalityUfs_ = std::move(ufs);
    }
    return *municipalityUfs_;
}

} // namespace vora
