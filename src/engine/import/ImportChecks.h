#pragma once

#include "store/DeclarationContext.h"

#include <QSet>
#include <QString>
#include <QVariantMap>

namespace vora {

class ImportIssueRecorder;
class R01Record;
class ReferenceCodes;
struct DeclarationYears;

// Where a record of an import file lies, for its error rows.
struct ImportRecordPlace {
    int line = 0;
    QString type;  // the record type: "R01", "R06", ...
    QString sheet; // the record's sheet: "01", "04A", ...; empty when it has none
};

// The value checks of an import file: the record keys, each field against its domain, record
// R01 as a whole and the fields of a sheet row against each other, against the declaration that
// R01 describes and against the rows already taken from the file. Every failed check writes its
// error row; none of them stops the reading except those of R01.
class ImportChecks {
public:
    ImportChecks(ImportIssueRecorder& issues, ReferenceCodes& codes, const DeclarationYears& years);

    // A new file: no declaration, no partner.
    void clear();
    // The declaration that the file's R01 describes; the key and cross checks compare with it.
    void setDeclaration(const DeclarationContext& declaration) { declaration_ = declaration; }
    // A partner row taken from the file: a later row with the same CPF is a duplicate.
    void partnerStored(const QString& cpf) { partnerCpfs_.insert(cpf.trimmed()); }

    // CriticaChaveTXT: every failing part of the record's key writes its row; true when any failed.
    bool CriticaChaveTXT(const ImportRecordPlace& place, const QString& record);
    // Critica_Dominio: whether the trimmed value of a field, by sheet and layout order, belongs to
    // its domain; a field without a domain always does.
    bool Critica_Dominio(const QString& sheet, int field, const QString& value);
    // Critica_R01: every failing check writes its row; false when any failed.
    bool Critica_R01(const ImportRecordPlace& place, const R01Record& r01);
    // Criticas_Cruzadas: every failing check of the row's sheet writes its row; false when any
    // failed. The row's month is its IN_MES (monthly sheets, 08, 09). A valid process number
    // may be stored in its short form.
    bool Criticas_Cruzadas(const ImportRecordPlace& place, int month, QVariantMap& values);

private:
    void reject(const ImportRecordPlace& place, int field, const char* code);
    QString declarationYear() const;
    bool isValidDayMonth(const QString& dayMonth, const QString& year) const;

    bool checkMonthlyIndicators(const ImportRecordPlace& place, int month, const QVariantMap& values);
    bool checkZeroAmounts(const ImportRecordPlace& place, const QVariantMap& values);
    bool checkRegistration(const ImportRecordPlace& place, const QVariantMap& values);
    bool checkRepresentative(const ImportRecordPlace& place, const QVariantMap& values);
    bool checkForeignAsset(const ImportRecordPlace& place, const QVariantMap& values);
    bool checkPartner(const ImportRecordPlace& place, const QVariantMap& values);
    bool checkYearlyData(const ImportRecordPlace& place, const QVariantMap& values);
    bool checkCompensation(const ImportRecordPlace& place, int month, QVariantMap& values);
    bool checkSuspension(const ImportRecordPlace& place, QVariantMap& values);

    ImportIssueRecorder& issues_;
    ReferenceCodes& codes_;
    const DeclarationYears& years_;
    DeclarationContext declaration_;
    QSet<QString> partnerCpfs_;
};

} // namespace vora
