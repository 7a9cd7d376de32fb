#pragma once

#include <QString>
#include <array>

namespace vora {

class Database;

// The values carried between sheets for the sheet being computed: per line item, period and
// value group, the last computed value as text. Up to 24 items have a slot each; the cell
// (slot, 0, 0) holds the item number that owns the slot (empty: free slot). Kept in
// TRANSPORTE, one registration row and one row per non-empty value.
class CarriedValues {
public:
    static constexpr int SlotCount = 24;
    static constexpr int PeriodCount = 12;
    static constexpr int GroupCount = 3;

    // What Read gives for an item that has no slot: the number 1.2e-13 written with a
    // decimal comma, so that the pt-BR amount reading takes it as a number (rounding to 0).
    static const QString UnregisteredValue;

    explicit CarriedValues(const Database& database);

    // Empties every cell, then reads the TRANSPORTE rows of the declaration and sheet.
    void load(int declarationKey, const QString& sheetCode);
    // The value of an item in a period and group; "0" when the item has a slot but no value
    // there, UnregisteredValue when the item has no slot.
    QString read(int item, int period, int group) const;
    // Keeps a value for an item, taking the first free slot for an item that has none. When
    // all slots belong to other items the value is dropped without notice.
    void write(int item, int period, int group, const QString& value);
    // Writes every non-empty value of periods 1-12 and groups 1-3 to TRANSPORTE: existing
    // rows are updated; a missing row is inserted, after the registration row of its slot.
    // One statement per value: run it inside the transaction of the sheet's save, so that the
    // values are written together with the sheet, in one commit. Store failures throw
    // DatabaseError.
    void save(int declarationKey, const QString& sheetCode) const;

    // Empties every cell.
    void clear();
    // The item number registered in a slot (1 to 24), empty when the slot is free.
    QString registration(int slot) const;

private:
    static bool isValueCell(int period, int group);
    static QString itemText(int item) { return QString::number(item); }
    int slotOf(int item) const;
    int freeSlot() const;
    void saveSlot(int declarationKey, const QString& sheetCode, int slot) const;
    bool updateValue(int declarationKey, const QString& sheetCode, int slot, int period, int group,
                     const QString& value) const;
    void insertRow(int declarationKey, const QString& sheetCode, int slot, int period, int group,
                   const QString& value) const;

    using Groups = std::array<QString, GroupCount + 1>;
    using Periods = std::array<Groups, PeriodCount + 1>;

    const Database& database_;
    std::array<Periods, SlotCount + 1> cells_;
};

} // namespace vora
