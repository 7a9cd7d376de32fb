#pragma once

#include "sheets/SheetDefinition.h"
#include "sheets/SheetLines.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class QSqlRecord;

namespace vora {

class Database;
struct SheetProfile;

// The dictionary of sheets and lines: the mask, symbol and sheet caches read once from the
// DIC_ tables, the current sheet, and the line table of the last sheet whose lines were
// loaded. Reading failures throw DatabaseError for the caller's error handling.
class Dictionary {
public:
    // Presentation of a line load: the lines of presentation 0 and of the one asked for.
    static constexpr int ScreenPresentation = 1; // also for computation
    static constexpr int PrintPresentation = 2;

    explicit Dictionary(const Database& database);

    // Fills the symbol table, the mask table and the sheet cache (each sheet with the name of
    // its folder), in that order. On a failure the caches keep what they held.
    void LoadDictionary();

    // Mask text of a Co_Mascara, symbol text of a Co_Simbolo; empty when the key has no row.
    QString maskText(int code) const { return masks_.value(code); }
    QString symbolText(int code) const { return symbols_.value(code); }
    // The cached sheets, in the order the store returned them.
    const QList<SheetDefinition>& sheets() const { return sheets_; }
    // The cached sheet of a code; nullptr when the dictionary has none.
    const SheetDefinition* findSheet(const QString& code) const;

    // The value at a position of the cached sheet of a code (SheetFieldPosition: 0 the code,
    // 25 the table); an invalid variant for an unknown code or position.
    QVariant FindSheetField(const QString& code, int position) const;

    // Makes a copy of the cached sheet of a code the current sheet. An unknown code empties
    // the current sheet and returns false.
    bool SelectSheet(const QString& code);
    const SheetDefinition& currentSheet() const { return current_; }
    // Writable so that the grid set-up can put the declaration's last period column in it.
    SheetDefinition& currentSheet() { return current_; }

    // Rebuilds the line table of a sheet from its lines of presentation 0 and of the given
    // presentation, in running-line order, adjusted for the declaration's profile. On a
    // failure the line table is left empty.
    const SheetLines& LoadSheetLines(const QString& code, int presentation, const SheetProfile& profile);
    const SheetLines& sheetLines() const { return lines_; }

private:
    QHash<int, QString> readCodeTable(const QString& sql, const char* keyColumn,
                                      const char* textColumn) const;
    QList<SheetDefinition> readSheets() const;
    LineDefinition lineFromRecord(const QSqlRecord& row) const;
    LineValueGroup firstGroupFromRecord(const QSqlRecord& row) const;
    static QString lookUp(const QHash<int, QString>& table, const QSqlRecord& row, const char* keyColumn);

    const Database& database_;
    QHash<int, QString> masks_;
    QHash<int, QString> symbols_;
    QList<SheetDefinition> sheets_;
    SheetDefinition current_;
    SheetLines lines_;
};

} // namespace vora
