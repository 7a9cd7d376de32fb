#pragma once

#include "delivery/LayoutLines.h"
#include "store/DeclarationContext.h"

#include <QList>
#include <QString>

namespace vora {

struct DeclarationYears;

// The fields of record R01 by their layout order, as the layout of sheet 01 places them.
enum R01Field {
    R01Sequence = 2,
    R01Cnpj = 3,
    R01Situation = 4,
    R01Rectifying = 5,
    R01RectifiedReceipt = 6,
    R01Event = 7,
    R01EventDate = 8,
    R01PeriodStart = 9,
    R01PeriodEnd = 10,
    R01TaxationForm = 11,
    R01SizeClassification = 12,
    R01Exclusion = 13,
    R01ExclusionDate = 14,
    R01ForeignAssets = 15,
    R01Refis = 16,
    R01Paes = 17,
    R01MajoratedPercentages = 18,
    R01Ipi = 19,
    R01Icms = 20,
    R01StateAgreement = 21,
    R01StateAgreementStartMonth = 22,
    R01StateAgreementLimit = 23,
    R01Iss = 24,
    R01MunicipalAgreement = 25,
    R01MunicipalAgreementStartMonth = 26,
    R01MunicipalAgreementLimit = 27,
};

// Record R01 as read from an import file.
class R01Record {
public:
    R01Record(const QString& text, const QList<LayoutLine>& layout);

    // The characters of a field; what the text holds of it when the text is short.
    QString field(int order) const;
    // The year of the declaration: the calendar year for situation "0", otherwise the exercise year.
    QString declarationYear(const DeclarationYears& years) const;
    // The declaration the record describes: its identification and profile, the month flags and
    // limits of its period, and the form of taxation "1" whatever the record holds.
    DeclarationContext declaration(const DeclarationYears& years) const;

private:
    QString text_;
    QList<LayoutLine> layout_;
};

} // namespace vora
