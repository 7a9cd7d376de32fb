#include "DeclarationListView.h"

#include "store/DeclarationSortFilterModel.h"
#include "store/DeclarationTableModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace vora {

namespace {

// A key that types a letter, a digit or a sign, as opposed to one that moves or selects.
bool typesText(const QKeyEvent* event) {
    const Qt::KeyboardModifiers commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
           !(event->modifiers() & commandModifiers);
}

} // namespace

DeclarationListView::DeclarationListView(QWidget* parent)
    : QWidget(parent) {
    declarations_ = new DeclarationTableModel(this);
    lines_ = new DeclarationSortFilterModel(declarations_, this);

    filterLine_ = new QLineEdit;
    filterLine_->setObjectName(QStringLiteral("txtFiltro"));
    filterLine_->setPlaceholderText(QStringLiteral("Filtrar por CNPJ ou nome"));
    filterLine_->setClearButtonEnabled(true);
    filterLine_->installEventFilter(this);

    view_ = new QTreeView;
    view_->setObjectName(QStringLiteral("lstDeclaracoes"));
    view_->setModel(lines_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setAlternatingRowColors(true);
    view_->installEventFilter(this);
    QHeaderView* header = view_->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Ascending, descending, then the list order again.
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filterLine_);
    layout->addWidget(view_, 1);
    setFocusProxy(view_);

    connect(filterLine_, &QLineEdit::textChanged, this, &DeclarationListView::applyFilter);
    connect(lines_, &QAbstractItemModel::layoutChanged, this, &DeclarationListView::showTheLinesFound);
    connect(view_, &QTreeView::doubleClicked, this, &DeclarationListView::lineDoubleClicked);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DeclarationListView::currentChanged);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DeclarationListView::selectionChanged);
}

void DeclarationListView::setYearCaption(const QString& caption) {
    declarations_->setYearCaption(caption);
}

void DeclarationListView::setSelectionMode(QAbstractItemView::SelectionMode mode) {
    view_->setSelectionMode(mode);
    keepALineChosen();
}

void DeclarationListView::setReasonCaption(const QString& caption) {
    declarations_->setReasonCaption(caption);
    fitColumns();
}

void DeclarationListView::fill(const QList<ListedDeclaration>& declarations, const DeclarationYears& years,
                               const QHash<int, QString>& unavailable) {
    declarations_->setDeclarations(declarations, years, unavailable);
    fitColumns();
    keepALineChosen();
}

void DeclarationListView::setFilterText(const QString& text) {
    filterLine_->setText(text);
}

int DeclarationListView::declarationCount() const {
    return declarations_->rowCount();
}

int DeclarationListView::rowCount() const {
    return lines_->rowCount();
}

int DeclarationListView::availableRowCount() const {
    int available = 0;
    for (int row = 0; row < rowCount(); ++row)
        available += isAvailable(row) ? 1 : 0;
    return available;
}

bool DeclarationListView::isAvailable(int row) const {
    return lines_->flags(lines_->index(row, 0)).testFlag(Qt::ItemIsSelectable);
}

const ListedDeclaration& DeclarationListView::declarationAt(int row) const {
    return lines_->declarationAt(row);
}

int DeclarationListView::rowOfKey(int key) const {
    return lines_->rowOfKey(key);
}

const ListedDeclaration* DeclarationListView::currentDeclaration() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? &lines_->declarationAt(current.row()) : nullptr;
}

QList<ListedDeclaration> DeclarationListView::selectedDeclarations() const {
    QModelIndexList rows = view_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    QList<ListedDeclaration> selected;
    selected.reserve(rows.size());
    for (const QModelIndex& row : rows)
        selected.append(lines_->declarationAt(row.row()));
    return selected;
}

int DeclarationListView::selectedCount() const {
    return int(view_->selectionModel()->selectedRows().size());
}

bool DeclarationListView::isEverySelected() const {
    const int available = availableRowCount();
    return available > 0 && selectedCount() == available;
}

void DeclarationListView::setCurrentKey(int key) {
    const int row = rowOfKey(key);
    if (row >= 0)
        view_->setCurrentIndex(lines_->index(row, 0));
}

void DeclarationListView::selectKeys(const QList<int>& keys) {
    QItemSelectionModel* selection = view_->selectionModel();
    selection->clearSelection();
    for (const int key : keys) {
        const int row = rowOfKey(key);
        if (row < 0)
            continue;
        const QModelIndex line = lines_->index(row, 0);
        selection->select(line, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(line, QItemSelectionModel::NoUpdate);
        view_->scrollTo(line);
    }
}

void DeclarationListView::selectAll() {
    QItemSelection lines;
    for (int row = 0; row < rowCount(); ++row) {
        if (isAvailable(row))
            lines.select(lines_->index(row, 0), lines_->index(row, lines_->columnCount() - 1));
    }
    view_->selectionModel()->select(lines, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DeclarationListView::clearSelection() {
    view_->clearSelection();
}

void DeclarationListView::applyFilter(const QString& text) {
    lines_->setFilterText(text);
    keepALineChosen();
    showTheLinesFound();
}

void DeclarationListView::keepALineChosen() {
    if (view_->selectionMode() != QAbstractItemView::SingleSelection || lines_->rowCount() == 0 ||
        view_->selectionModel()->hasSelection())
        return;
    view_->setCurrentIndex(lines_->index(0, 0));
}

// The lines a filter leaves, or a sort orders anew, are shown from the top, or around the chosen
// line of a single-selection list, wherever the list was scrolled before.
void DeclarationListView::showTheLinesFound() {
    const QModelIndex current = view_->currentIndex();
    if (view_->selectionMode() == QAbstractItemView::SingleSelection && current.isValid())
        view_->scrollTo(current);
    else
        view_->scrollToTop();
}

void DeclarationListView::fitColumns() {
    for (int column = 0; column < declarations_->columnCount(); ++column)
        view_->resizeColumnToContents(column);
    // Long company names must not push the other columns out of sight.
    const int name = DeclarationTableModel::NameColumn;
    view_->setColumnWidth(name, qBound(180, view_->columnWidth(name), 300));
}

// Esc, on the filter line or on the list, empties a filter; on an empty one it is the dialog's.
bool DeclarationListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != filterLine_ && watched != view_))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && !filterLine_->text().isEmpty()) {
        filterLine_->clear();
        return true;
    }
    return watched == filterLine_ ? filterLineKey(key) : listKey(key);
}

// Down goes to the list. Enter is the dialog's while a line is chosen; otherwise it goes to the
// list too, so that Enter after typing never presses a Cancelar that a list without a selection
// makes the default.
bool DeclarationListView::filterLineKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (view_->selectionModel()->hasSelection())
            return false;
        view_->setFocus();
        return true;
    case Qt::Key_Down:
        view_->setFocus();
        return true;
    default:
        return false;
    }
}

// Typing on the list filters it: the key goes on to the filter line.
bool DeclarationListView::listKey(QKeyEvent* event) {
    if (!typesText(event))
        return false;
    filterLine_->setFocus();
    QCoreApplication::sendEvent(filterLine_, event);
    return true;
}

} // namespace vora
