/*
 * Builds the delivery file's name and where it goes. The event code picks a name by its position
 * in a fixed list. The base name joins the CNPJ, the year, the original or rectifying kind, the
 * taxation name and the event name, all upper-cased. deliveryTarget places that name either in a
 * folder of its own under the data folder's delivery folder or in the chosen unit's root.
 */
#include "delivery/DeliveryTarget.h"

#include "store/DataFolder.h"
#include "store/DeclarationContext.h"

#include <QDir>
#include <QStringList>

namespace vora {

QString deliveryEventName(const QString& eventCode) {
    // The event code is the index into this list: code 0 gives "Normal" and code 6 gives "Cisão
    // Parcial".
    static const QStringList names{
        QStringLiteral("Normal"),
        QStringLiteral("Extinção"),
        QStringLiteral("Fusão"),
        QStringLiteral("Incorporação-Incorporada"),
        QStringLiteral("Incorporação-Incorporadora"),
        QStringLiteral("Cisão Total"),
        QStringLiteral("Cisão Parcial"),
    };
    bool number = false;
    const int code = eventCode.trimmed().toInt(&number);
    // A code that is not a number, is negative, or is 7 or more gives an empty name, so the base
    // name then ends with "-".
    return number && code >= 0 && code < names.size() ? names.at(code) : QString();
}

QString deliveryBaseName(const DeclarationContext& declaration, const QString& declarationYear,
                         const QString& taxationName) {
    // Only exactly "1" marks the declaration as rectifying; any other value gives "ORIGI-".
    const QString kind = declaration.rectifying == "1" ? QStringLiteral("RETIF-") : QStringLiteral("ORIGI-");
    return (declaration.cnpj.text() + QStringLiteral("-KOVALTER-2005-") + declarationYear +
            QStringLiteral("-") + kind + taxationName.trimmed() + QStringLiteral("-") +
            deliveryEventName(declaration.event.text()))
        .toUpper();
}

DeliveryTarget deliveryTarget(const QString& baseName, const DataFolder& dataFolder,
                              const QString& unitRoot) {
    DeliveryTarget target;
    target.baseName = baseName;
    target.onRemovableUnit = !unitRoot.isEmpty();
    // In the data folder the declaration's folder is named after the base name itself. Two
    // declarations with the same base name therefore share one folder.
    target.folder = target.onRemovableUnit ? QDir::cleanPath(unitRoot)
                                           : QDir(dataFolder.deliveryFolder()).filePath(baseName);
    target.filePath = QDir(target.folder).filePath(target.fileName());
    return target;
}

} // namespace vora
