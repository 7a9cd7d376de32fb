#include "DeclarationListWidget.h"

#include "shell/Session.h"

#include <QHeaderView>

namespace vora {

namespace {

enum Column { CnpjColumn, NameColumn, TypeColumn, YearColumn, EventColumn, EventDateColumn, ColumnCount };

QTreeWidgetItem* lineOf(const ListedDeclaration& declaration, const DeclarationYears& years) {
    auto* line = new QTreeWidgetItem;
    line->setText(CnpjColumn, declaration.maskedCnpj());
    line->setText(NameColumn, declaration.name.trimmed());
    line->setToolTip(NameColumn, declaration.name.trimmed());
    line->setText(TypeColumn, declaration.typeName());
    line->setText(YearColumn, declaration.year(years));
    line->setText(EventColumn, declaration.eventName());
    line->setText(EventDateColumn, declaration.maskedEventDate());
    line->setTextAlignment(YearColumn, Qt::AlignCenter);
    line->setTextAlignment(EventDateColumn, Qt::AlignCenter);
    return line;
}

} // namespace

const QString DeclarationListWidget::kYearCaption = QStringLiteral("Ano - calendário");

DeclarationListWidget::DeclarationListWidget(QWidget* parent)
    : QTreeWidget(parent) {
    setObjectName(QStringLiteral("lstDeclaracoes"));
    setColumnCount(ColumnCount);
    setHeaderLabels({QStringLiteral("CNPJ"), QStringLiteral("Nome Empresarial"), QStringLiteral("Tipo"),
                     kYearCaption, QStringLiteral("Situação"), QStringLiteral("Data do Evento")});
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void DeclarationListWidget::setYearCaption(const QString& caption) {
    headerItem()->setText(YearColumn, caption);
}

void DeclarationListWidget::fill(const QList<ListedDeclaration>& declarations,
                                 const DeclarationYears& years) {
    clear();
    declarations_ = declarations;
    for (const ListedDeclaration& declaration : declarations)
        addTopLevelItem(lineOf(declaration, years));
    for (int column = 0; column < ColumnCount; ++column)
        resizeColumnToContents(column);
    // Long company names must not push the other columns out of sight.
    setColumnWidth(NameColumn, qBound(180, columnWidth(NameColumn), 300));
}

int DeclarationListWidget::rowOfKey(int key) const {
    for (int row = 0; row < declarations_.size(); ++row) {
        if (declarations_.at(row).key == key)
            return row;
    }
    return -1;
}

const ListedDeclaration* DeclarationListWidget::currentDeclaration() const {
    const int row = indexOfTopLevelItem(currentItem());
    return row >= 0 ? &declarations_.at(row) : nullptr;
}

QList<ListedDeclaration> DeclarationListWidget::selectedDeclarations() const {
    QList<ListedDeclaration> selected;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            selected.append(declarations_.at(row));
    }
    return selected;
}

bool DeclarationListWidget::isEverySelected() const {
    return topLevelItemCount() > 0 && selectedItems().size() == topLevelItemCount();
}

void DeclarationListWidget::setCurrentKey(int key) {
    const int row = rowOfKey(key);
    if (row >= 0)
        setCurrentItem(topLevelItem(row));
}

void DeclarationListWidget::selectKeys(const QList<int>& keys) {
    clearSelection();
    for (int key : keys) {
        const int row = rowOfKey(key);
        if (row < 0)
            continue;
        topLevelItem(row)->setSelected(true);
        setCurrentItem(topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
    }
}

} // namespace vora
