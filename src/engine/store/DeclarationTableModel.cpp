#include "store/DeclarationTableModel.h"

#include <algorithm>

namespace vora {

namespace {

// An event date as yyyymmdd, so that dates sort in time; empty when the date is.
QString sortableDate(const ListedDeclaration& declaration) {
    if (declaration.maskedEventDate().isEmpty())
        return {};
    const QString date = declaration.eventDate.trimmed(); // ddmmyyyy
    return date.mid(4, 4) + date.mid(2, 2) + date.left(2);
}

// The event code as a number; an unknown event (shown empty) sorts before every known one.
int eventOrder(const ListedDeclaration& declaration) {
    return declaration.eventName().isEmpty() ? -1 : declaration.eventCode.trimmed().toInt();
}

} // namespace

DeclarationTableModel::DeclarationTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    , yearCaption_(QStringLiteral("Ano - calendário")) {}

void DeclarationTableModel::setDeclarations(const QList<ListedDeclaration>& declarations,
                                            const DeclarationYears& years,
                                            const QHash<int, QString>& unavailable) {
    beginResetModel();
    declarations_ = declarations;
    unavailable_ = unavailable;
    years_ = years;
    searchKeys_.clear();
    searchKeys_.reserve(declarations.size());
    for (const ListedDeclaration& declaration : declarations)
        searchKeys_.append(DeclarationSearchKey::of(declaration));
    endResetModel();
}

void DeclarationTableModel::setYearCaption(const QString& caption) {
    yearCaption_ = caption;
    emit headerDataChanged(Qt::Horizontal, YearColumn, YearColumn);
}

void DeclarationTableModel::setReasonCaption(const QString& caption) {
    beginResetModel();
    reasonCaption_ = caption;
    endResetModel();
}

bool DeclarationTableModel::isAvailable(int row) const {
    return !unavailable_.contains(declarations_.at(row).key);
}

// A line that cannot be chosen and holds no declaration (one read from a file that could not be
// decoded) shows only what names it, and why it cannot be chosen.
bool DeclarationTableModel::shows(const QModelIndex& index) const {
    const int column = index.column();
    return isAvailable(index.row()) || !declarations_.at(index.row()).situation.isEmpty() ||
           column == CnpjColumn || column == NameColumn || column == ReasonColumn;
}

int DeclarationTableModel::rowOfKey(int key) const {
    const auto found =
        std::find_if(declarations_.cbegin(), declarations_.cend(),
                     [key](const ListedDeclaration& declaration) { return declaration.key == key; });
    return found == declarations_.cend() ? -1 : int(found - declarations_.cbegin());
}

int DeclarationTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(declarations_.size());
}

int DeclarationTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return reasonCaption_.isEmpty() ? ColumnCount : ColumnCount + 1;
}

// A line that cannot be chosen is neither enabled (the view greys it) nor selectable.
Qt::ItemFlags DeclarationTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    return isAvailable(index.row()) ? QAbstractTableModel::flags(index) : Qt::NoItemFlags;
}

QVariant DeclarationTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ListedDeclaration& declaration = declarations_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return shows(index) ? textOf(declaration, index.column()) : QString();
    case Qt::ToolTipRole:
        if (index.column() == ReasonColumn)
            return reasonOf(declaration);
        return index.column() == NameColumn ? QVariant(declaration.name.trimmed()) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == YearColumn || index.column() == EventDateColumn
                   ? QVariant(int(Qt::AlignCenter))
                   : QVariant();
    case KeyRole:
        return declaration.key;
    case SortRole:
        return sortValueOf(declaration, index.column());
    default:
        return {};
    }
}

QVariant DeclarationTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case CnpjColumn:
        return QStringLiteral("CNPJ");
    case NameColumn:
        return QStringLiteral("Nome Empresarial");
    case TypeColumn:
        return QStringLiteral("Tipo");
    case YearColumn:
        return yearCaption_;
    case EventColumn:
        return QStringLiteral("Situação");
    case EventDateColumn:
        return QStringLiteral("Data do Evento");
    case ReasonColumn:
        return reasonCaption_;
    default:
        return {};
    }
}

QString DeclarationTableModel::textOf(const ListedDeclaration& declaration, int column) const {
    switch (column) {
    case CnpjColumn:
        return declaration.maskedCnpj();
    case NameColumn:
        return declaration.name.trimmed();
    case TypeColumn:
        return declaration.typeName();
    case YearColumn:
        return declaration.year(years_);
    case EventColumn:
        return declaration.eventName();
    case EventDateColumn:
        return declaration.maskedEventDate();
    case ReasonColumn:
        return reasonOf(declaration);
    default:
        return {};
    }
}

// Names sort by the Portuguese collation in the sorting model; the other columns by value.
QVariant DeclarationTableModel::sortValueOf(const ListedDeclaration& declaration, int column) const {
    switch (column) {
    case CnpjColumn:
        return declaration.cnpj;
    case NameColumn:
        return declaration.name.trimmed();
    case TypeColumn:
        return int(declaration.rectifying);
    case YearColumn:
        return declaration.year(years_).toInt();
    case EventColumn:
        return eventOrder(declaration);
    case EventDateColumn:
        return sortableDate(declaration);
    case ReasonColumn:
        return reasonOf(declaration);
    default:
        return {};
    }
}

} // namespace vora
