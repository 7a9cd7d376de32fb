#pragma once

#include "store/DeclarationList.h"

#include <QAbstractItemView>
#include <QHash>
#include <QWidget>

class QLineEdit;
class QTreeView;

namespace vora {

class DeclarationSortFilterModel;
class DeclarationTableModel;
struct DeclarationYears;

// The list of declarations of the dialogs that choose among them (open, delete, delivery, ...):
// a filter line ("Filtrar por CNPJ ou nome") over one line per declaration with CNPJ, company
// name, type, year, situation and event date, sorted by a click on a heading (a third click
// brings the list order back). Rows are the visible lines: a line the filter hides is no longer
// selected, and "select all" takes the visible ones. Keys: letters or digits typed on the list go
// to the filter line; Esc, on either, empties the filter (on an empty one it is the dialog's);
// Down on the filter line goes to the list, and so does Enter while no line is chosen (with one,
// Enter is the dialog's). A list may show lines that cannot be chosen, greyed, with the reason
// in a last column: they are never selected, not even by "select all".
class DeclarationListView : public QWidget {
    Q_OBJECT

public:
    explicit DeclarationListView(QWidget* parent = nullptr);

    // The caption of the year column (some dialogs write it their own way).
    void setYearCaption(const QString& caption);
    // A single-selection list keeps a line chosen while one is visible: the first one when the
    // list is filled or the filter hides the chosen line.
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    // Adds the column of the reasons why lines cannot be chosen.
    void setReasonCaption(const QString& caption);
    // The declarations, and the reasons of those that cannot be chosen, by key.
    void fill(const QList<ListedDeclaration>& declarations, const DeclarationYears& years,
              const QHash<int, QString>& unavailable = {});
    void setFilterText(const QString& text);

    QTreeView* view() const { return view_; }
    QLineEdit* filterLine() const { return filterLine_; }

    // Every declaration listed, whether the filter shows it or not.
    int declarationCount() const;
    // The visible lines.
    int rowCount() const;
    // The visible lines that can be chosen.
    int availableRowCount() const;
    const ListedDeclaration& declarationAt(int row) const;
    // The visible line of a key; -1 when it is not listed or the filter hides it.
    int rowOfKey(int key) const;
    // The declaration of the current line; nullptr when there is none.
    const ListedDeclaration* currentDeclaration() const;
    // The selected declarations in the order of the lines on screen.
    QList<ListedDeclaration> selectedDeclarations() const;
    int selectedCount() const;
    // Every visible line that can be chosen is selected (and there is one).
    bool isEverySelected() const;

    // Makes the line of a key the current one (and, in a single-selection list, the selected).
    void setCurrentKey(int key);
    // Selects the lines of the keys, one after the other, as the user would with Ctrl; the last
    // one is scrolled into view.
    void selectKeys(const QList<int>& keys);
    void selectAll();
    void clearSelection();

signals:
    void currentChanged();
    void selectionChanged();
    void lineDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFilter(const QString& text);
    bool isAvailable(int row) const;
    void keepALineChosen();
    void showTheLinesFound();
    void fitColumns();
    bool filterLineKey(QKeyEvent* event);
    bool listKey(QKeyEvent* event);

    DeclarationTableModel* declarations_ = nullptr;
    DeclarationSortFilterModel* lines_ = nullptr;
    QLineEdit* filterLine_ = nullptr;
    QTreeView* view_ = nullptr;
};

} // namespace vora
