#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace vora {

class Database;

// The codes of the reference tables that imported fields must belong to, each table read once
// on first use. A read cut short throws DatabaseError.
class ReferenceCodes {
public:
    explicit ReferenceCodes(const Database& database);

    bool isLegalNature(const QString& code);  // CB_NATUREZA_JURIDICA
    bool isActivity(const QString& code);     // CB_ATIVIDADE_ECONOMICA
    bool isUf(const QString& code);           // CB_UF
    bool isMunicipality(const QString& code); // CB_MUNICIPIO
    // Whether the municipality lies in the UF.
    bool isMunicipalityOf(const QString& code, const QString& uf);
    bool isAssetType(const QString& code); // CB_TIPO_BEM
    bool isCountry(const QString& code);   // CB_PAIS

private:
    bool isIn(std::optional<QSet<QString>>& codes, const char* table, const char* column,
              const QString& code) const;
    const QHash<QString, QString>& municipalityUfs();

    const Database& database_;
    std::optional<QSet<QString>> legalNatures_;
    std::optional<QSet<QString>> activities_;
    std::optional<QSet<QString>> ufs_;
    std::optional<QHash<QString, QString>> municipalityUfs_;
    std::optional<QSet<QString>> assetTypes_;
    std::optional<QSet<QString>> countries_;
};

} // namespace vora
