#include "store/CarriedValues.h"

#include "store/Database.h"

namespace vora {

const QString CarriedValues::UnregisteredValue = QStringLiteral("0,00000000000012");

CarriedValues::CarriedValues(const Database& database)
    : database_(database) {}

void CarriedValues::clear() {
    for (Periods& periods : cells_)
        for (Groups& groups : periods)
            groups.fill(QString());
}

void CarriedValues::load(int declarationKey, const QString& sheetCode) {
    clear();
    QSqlQuery rows =
        database_.query(QStringLiteral("SELECT Seq_Campo, In_Periodo, In_Coluna, Va_Transporte "
                                       "FROM TRANSPORTE WHERE In_Declaracao = ? AND In_Ficha = ?"),
                        {declarationKey, sheetCode});
    while (nextRow(rows)) {
        const int slot = rows.value(0).toInt();
        const int period = rows.value(1).toInt();
        const int group = rows.value(2).toInt();
        const QString value = rows.value(3).toString();
        if (slot < 1 || slot > SlotCount)
            continue;
        if (period == 0)
            cells_[slot][0][0] = value.trimmed();
        else if (isValueCell(period, group))
            cells_[slot][period][group] = value;
    }
}

QString CarriedValues::read(int item, int period, int group) const {
    const int slot = slotOf(item);
    if (slot == 0)
        return UnregisteredValue;
    if (period < 0 || period > PeriodCount || group < 0 || group > GroupCount)
        return QStringLiteral("0");
    const QString& value = cells_[slot][period][group];
    return value.isEmpty() ? QStringLiteral("0") : value;
}

void CarriedValues::write(int item, int period, int group, const QString& value) {
    // Cell (0, 0) is the registration and is never written as a value.
    if (period < 0 || period > PeriodCount || group < 0 || group > GroupCount || (period == 0 && group == 0))
        return;
    int slot = slotOf(item);
    if (slot == 0) {
        slot = freeSlot();
        if (slot == 0)
            return;
        cells_[slot][0][0] = itemText(item);
    }
    cells_[slot][period][group] = value;
}

void CarriedValues::save(int declarationKey, const QString& sheetCode) const {
    for (int slot = 1; slot <= SlotCount; ++slot)
        if (!cells_[slot][0][0].isEmpty())
            saveSlot(declarationKey, sheetCode, slot);
}

QString CarriedValues::registration(int slot) const {
    return slot >= 1 && slot <= SlotCount ? cells_[slot][0][0] : QString();
}

bool CarriedValues::isValueCell(int period, int group) {
    return period >= 1 && period <= PeriodCount && group >= 1 && group <= GroupCount;
}

// The slot registered for an item, searched over all slots: a free slot in front of it (left
// by an item that never held a value) must not take over the item and hide its values.
int CarriedValues::slotOf(int item) const {
    const QString wanted = itemText(item);
    for (int slot = 1; slot <= SlotCount; ++slot)
        if (cells_[slot][0][0] == wanted)
            return slot;
    return 0;
}

int CarriedValues::freeSlot() const {
    for (int slot = 1; slot <= SlotCount; ++slot)
        if (cells_[slot][0][0].isEmpty())
            return slot;
    return 0;
}

void CarriedValues::saveSlot(int declarationKey, const QString& sheetCode, int slot) const {
    bool registrationWritten = false;
    for (int period = 1; period <= PeriodCount; ++period) {
        for (int group = 1; group <= GroupCount; ++group) {
            const QString& value = cells_[slot][period][group];
            if (value.isEmpty() || updateValue(declarationKey, sheetCode, slot, period, group, value))
                continue;
            if (!registrationWritten) {
                database_.insertIgnoringDuplicate(
                    QStringLiteral("INSERT INTO TRANSPORTE VALUES (?, ?, ?, ?, ?, ?)"),
                    {declarationKey, sheetCode, slot, 0, 0, cells_[slot][0][0]});
                registrationWritten = true;
            }
            insertRow(declarationKey, sheetCode, slot, period, group, value);
        }
    }
}

bool CarriedValues::updateValue(int declarationKey, const QString& sheetCode, int slot, int period, int group,
                                const QString& value) const {
    return database_.execute(QStringLiteral("UPDATE TRANSPORTE SET Va_Transporte = ? WHERE In_Declaracao = ? "
                                            "AND In_Ficha = ? AND Seq_Campo = ? AND In_Periodo = ? "
                                            "AND In_Coluna = ?"),
                             {value, declarationKey, sheetCode, slot, period, group}) > 0;
}

void CarriedValues::insertRow(int declarationKey, const QString& sheetCode, int slot, int period, int group,
                              const QString& value) const {
    database_.execute(QStringLiteral("INSERT INTO TRANSPORTE VALUES (?, ?, ?, ?, ?, ?)"),
                      {declarationKey, sheetCode, slot, period, group, value});
}

} // namespace vora
