#pragma once

#include "TempDataFolder.h"
#include "sheets/ListSheetContext.h"
#include "sheets/ListSheetEditor.h"
#include "verify/FieldChecks.h"

#include <QStringList>
#include <QTest>

namespace vora::test {

// The CNPJ of the fixture's declaration, and a valid CNPJ of another company.
inline const QString kCnpj = QStringLiteral("12345678000195");
inline const QString kOtherCnpj = QStringLiteral("11222333000181");

// A fresh database with one declaration (CNPJ kCnpj, calendar year 2004, whole year
// unless the columns say otherwise) and the context the list sheets take from it.
struct ListSheetFixture {
    explicit ListSheetFixture(const QVariantMap& declarationColumns = {})
        : key(data.insertDeclaration(declarationColumns))
        , context(*ListSheetContext::load(data.database(), key)) {}

    Database& database() { return data.database(); }

    TempDataFolder data;
    int key;
    ListSheetContext context;
};

// Types "FIELD=VALUE" entries into the detail area in the given order; false (saying which)
// when a field refuses its value.
inline bool typeFields(ListSheetEditor& sheet, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString column = entry.section(u'=', 0, 0);
        const QString value = entry.section(u'=', 1);
        if (!sheet.setField(column, value)) {
            qWarning("field %s refused %s", qPrintable(column), qPrintable(value));
            return false;
        }
    }
    return true;
}

// Adds a row through the sheet as the user does; false when a field or "&Ok" refuses it.
inline bool addRow(ListSheetEditor& sheet, const QStringList& entries) {
    if (!sheet.include() || !typeFields(sheet, entries))
        return false;
    return sheet.ok().written;
}

// A Tarvo request number with right check digits, bound to the given CNPJ, holding the month
// and two-digit year at positions 13 to 16; positions 17 and 18 as given.
inline QString tarvoNumber(const QString& cnpj, const QString& month, const QString& year,
                           QChar position17 = u'1', QChar position18 = u'3') {
    const QString head = QStringLiteral("1234567890");
    QString composite = cnpj.left(8) + head;
    composite += Calcula_DV11(composite, 19, 9);
    composite += Calcula_DV11(composite, 20, 9);
    QString number = head + QStringLiteral("00") + month + year + position17 + position18 +
                     QStringLiteral("00") + composite.right(2);
    number += Calcula_DV11(number, 23, 9);
    number += Calcula_DV11(number, 24, 9);
    return number;
}

} // namespace vora::test
