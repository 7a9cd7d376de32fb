#pragma once

#include <QHash>
#include <QString>

namespace vora {

// One row of a list sheet as the window holds it: its record sequence, its order number and
// the texts of its fields by column name (amounts as typed, "1234,56"; flags "1" or "0").
struct ListRow {
    qint64 sequence = 0; // In_Seq_REG; 0 while the row is not stored
    int order = 0;       // N or Nu_Ordem
    QHash<QString, QString> values;

    bool isStored() const { return sequence != 0; }
    QString value(const QString& column) const { return values.value(column); }
    void setValue(const QString& column, const QString& text) { values.insert(column, text); }

    bool operator==(const ListRow&) const = default;
};

} // namespace vora
