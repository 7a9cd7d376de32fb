#include "frmDadRepre.h"

#include "EntryFieldCombo.h"
#include "shell/Session.h"
#include "store/ListSources.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace vora {

namespace {

// Widths of the short fields, in characters of the field's font, by the column's beginning.
struct ColumnStartWidth {
    const char* columnStart;
    int characters;
};
constexpr ColumnStartWidth kColumnStartWidths[] = {
    {"Nu_CPF_", 16},  {"Nu_DDD_", 6},  {"Nu_Telefone_", 12}, {"Nu_Fax_", 12},
    {"Nu_Ramal_", 8}, {"Nu_CRC_", 18}, {"Co_UF_CRC_", 6},
};

QList<CodeName> ufEntries(const Database& database) {
    QList<CodeName> entries;
    for (const QSqlRecord& row : ListSources(database).ufs())
        entries.append(CodeName{row.value(0).toString(), QString()});
    return entries;
}

} // namespace

frmDadRepre::frmDadRepre(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : EntrySheetWindow(session, sheet, parent)
    , sheet_(session.database(), session.declaration().current().key) {
    setObjectName(QStringLiteral("frmDadRepre"));
    for (const SheetEntryField& field : RepresentativeSheet::fields()) {
        QWidget* widget = makeField(field);
        for (const ColumnStartWidth& width : kColumnStartWidths) {
            if (field.column.startsWith(QLatin1String(width.columnStart)))
                setWidthInCharacters(widget, width.characters);
        }
    }

    auto* page = new QVBoxLayout;
    page->setContentsMargins(16, 12, 16, 12);
    page->setSpacing(12);
    page->addWidget(buildGroup(RepresentativeSheet::RepresentativeGroup, QStringLiteral("fraRepresentante"),
                               QStringLiteral("Representante"), false));
    page->addWidget(buildGroup(RepresentativeSheet::AccountantGroup, QStringLiteral("fraResponsavel"),
                               QStringLiteral("Responsavel"), true));
    page->addStretch(1);
    setPage(page);

    guarded([this] {
        sheet_.load();
        combo(RepresentativeSheet::CrcUf)->setEntries(ufEntries(this->session().database()));
    });
    showRecordValues();
}

// The fields of one group, whose columns end in the group's suffix.
QGroupBox* frmDadRepre::buildGroup(const QString& caption, const QString& objectName, const QString& suffix,
                                   bool accountant) {
    auto* group = new QGroupBox(caption);
    group->setObjectName(objectName);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    const auto column = [&suffix](const char* start) { return QLatin1String(start) + suffix; };
    // Short fields keep their widths from the left; the last column takes what is left over.
    constexpr int kWholeRow = 6;
    int row = 0;
    addToGrid(grid, column("No_"), row, 0, kWholeRow);
    addToGrid(grid, column("Nu_CPF_"), ++row, 0);
    if (accountant) {
        addToGrid(grid, column("Nu_CRC_"), row, 2);
        addToGrid(grid, RepresentativeSheet::CrcUf, row, 4);
    }
    addToGrid(grid, column("Nu_DDD_Telefone_"), ++row, 0);
    addToGrid(grid, column("Nu_Telefone_"), row, 2);
    addToGrid(grid, column("Nu_Ramal_"), row, 4);
    addToGrid(grid, column("Nu_DDD_Fax_"), ++row, 0);
    addToGrid(grid, column("Nu_Fax_"), row, 2);
    addToGrid(grid, column("No_Email_"), ++row, 0, kWholeRow);
    // Both groups line their columns up.
    const QFontMetrics metrics = group->fontMetrics();
    grid->setColumnMinimumWidth(0, metrics.horizontalAdvance(QStringLiteral("Correio Eletrônico")) + 8);
    grid->setColumnMinimumWidth(1, metrics.averageCharWidth() * 16 + 24);
    grid->setColumnMinimumWidth(2, metrics.horizontalAdvance(QStringLiteral("Telefone")) + 16);
    grid->setColumnMinimumWidth(3, metrics.averageCharWidth() * 18 + 24);
    grid->setColumnMinimumWidth(4, metrics.horizontalAdvance(QStringLiteral("Ramal")) + 16);
    grid->setColumnStretch(kWholeRow, 1);
    return group;
}

FieldVerdict frmDadRepre::enterValue(const QString& column, const QString& text) {
    return sheet_.enterValue(column, text);
}

} // namespace vora
