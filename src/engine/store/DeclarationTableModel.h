#pragma once

#include "shell/Session.h"
#include "store/DeclarationFilter.h"
#include "store/DeclarationList.h"

#include <QAbstractTableModel>
#include <QHash>

namespace vora {

// The listable declarations as a table for the lists that choose among them: one row per
// declaration, in the order given (the store's list order), with the columns CNPJ, company name,
// type, year, situation and event date as the user reads them. The rows are read once and
// held; the texts are made as the view asks for them, so thousands of rows cost little. A list
// may also show lines that cannot be chosen: greyed, never selected, each with its reason in a
// column of their own after the others.
class DeclarationTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        CnpjColumn,
        NameColumn,
        TypeColumn,
        YearColumn,
        EventColumn,
        EventDateColumn,
        ColumnCount,
        ReasonColumn = ColumnCount, // only once a caption is given
    };
    enum Role {
        KeyRole = Qt::UserRole, // the declaration's key
        SortRole,               // the value a column sorts by
    };

    explicit DeclarationTableModel(QObject* parent = nullptr);

    // The declarations, and the reasons of those that cannot be chosen, by key.
    void setDeclarations(const QList<ListedDeclaration>& declarations, const DeclarationYears& years,
                         const QHash<int, QString>& unavailable = {});
    // The caption of the year column (some dialogs write it their own way).
    void setYearCaption(const QString& caption);
    // Adds the column of the reasons why lines cannot be chosen.
    void setReasonCaption(const QString& caption);

    const ListedDeclaration& declarationAt(int row) const { return declarations_.at(row); }
    const DeclarationSearchKey& searchKeyAt(int row) const { return searchKeys_.at(row); }
    // The row of a key; -1 when it is not listed.
    int rowOfKey(int key) const;
    bool isAvailable(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool shows(const QModelIndex& index) const;
    QString textOf(const ListedDeclaration& declaration, int column) const;
    QVariant sortValueOf(const ListedDeclaration& declaration, int column) const;
    QString reasonOf(const ListedDeclaration& declaration) const {
        return unavailable_.value(declaration.key);
    }

    QList<ListedDeclaration> declarations_;
    QHash<int, QString> unavailable_;
    QString reasonCaption_;
    QList<DeclarationSearchKey> searchKeys_;
    DeclarationYears years_;
    QString yearCaption_;
};

} // namespace vora
