#pragma once

#include <QString>

namespace vora {

class DataFolder;
struct DeclarationContext;

// Where the delivery file of a declaration goes. In the data folder every declaration has a
// folder of its own, named after the file, inside "Declaracoes Gravadas"; on a removable unit
// the file lies in the unit's root.
struct DeliveryTarget {
    QString baseName;             // the file's name without ".DEC"
    QString folder;               // the declaration's folder, or the unit's root
    QString filePath;             // folder, base name and ".DEC"
    bool onRemovableUnit = false; // a unit the user chose, not the data folder

    QString fileName() const { return baseName + QStringLiteral(".DEC"); }
    // The receipt complement the transmission leaves beside the file.
    QString complementName() const { return baseName + QStringLiteral(".REC"); }
};

// The name of a special situation in the file name: "Normal", "Extinção", "Fusão"...; empty for
// a code outside them.
QString deliveryEventName(const QString& eventCode);

// The upper-cased "<CNPJ>-KOVALTER-2005-<year>-<ORIGI|RETIF>-<taxation>-<event>", accents kept.
QString deliveryBaseName(const DeclarationContext& declaration, const QString& declarationYear,
                         const QString& taxationName);

// The target of a base name: in the data folder when unitRoot is empty, otherwise in the root
// of that unit.
DeliveryTarget deliveryTarget(const QString& baseName, const DataFolder& dataFolder, const QString& unitRoot);

} // namespace vora
