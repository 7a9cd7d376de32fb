#include "SheetGridView.h"

#include "CellGridModel.h"
#include "GridCellDelegate.h"
#include "GridCellEditor.h"
#include "sheets/GridTyping.h"
#include "sheets/LineDefinition.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace vora {

class SheetGridView::Busy {
public:
    explicit Busy(int& count)
        : count_(count) {
        ++count_;
    }
    ~Busy() { --count_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& count_;
};

SheetGridView::SheetGridView(CellGridModel* model, QWidget* parent)
    : QTableView(parent)
    , model_(model) {
    setObjectName(QStringLiteral("Grid"));
    setModel(model);
    delegate_ = new GridCellDelegate(this);
    setItemDelegate(delegate_);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
}

int SheetGridView::firstCaptureColumn() const {
    return std::max(firstCaptureColumn_, model_->firstPeriodColumn());
}

bool SheetGridView::confirmNegative(const NegativeValueQuestion& question) {
    Busy busy(busy_);
    return confirm_ && confirm_(question);
}

void SheetGridView::showRefusal(const QString& code) {
    Busy busy(busy_);
    if (refusalNotice_)
        refusalNotice_(code);
}

bool SheetGridView::mayCommitOnFocusOut() const {
    return !isBusy() && (!focusOutCheck_ || focusOutCheck_());
}

GridNavigation SheetGridView::navigation() const {
    QList<int> kinds;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const LineDefinition* line = model_->lineAt(row);
        kinds.append(line ? line->kind() : int(FixedLine));
    }
    return GridNavigation(kinds, firstCaptureColumn(), model_->lastPeriodColumn());
}

int SheetGridView::pageRows() const {
    const int rowHeight = model_->rowCount() > 0 ? this->rowHeight(0) : 0;
    return rowHeight > 0 ? std::max(1, viewport()->height() / rowHeight) : 1;
}

void SheetGridView::navigate(GridNavigation::Move move) {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const GridNavigation navigation = this->navigation();
    const GridNavigation::Cell from{current.row(), current.column()};
    const std::optional<GridNavigation::Cell> target = navigation.target(move, from, pageRows());
    if (!commitEdit())
        return;
    if (!target)
        return;
    placeCursor(target->row, target->column);
    if (firstInputLineKeptOnTop_ && from.row == 0 && navigation.firstInputLine() >= 0)
        scrollTo(model_->index(navigation.firstInputLine(), target->column),
                 QAbstractItemView::PositionAtTop);
}

void SheetGridView::placeCursor(int row, int column) {
    const QModelIndex index = model_->index(row, column);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

GridCellEditor* SheetGridView::openEditor() const {
    return state() == QAbstractItemView::EditingState ? delegate_->openEditor() : nullptr;
}

bool SheetGridView::commitEdit() {
    GridCellEditor* editor = openEditor();
    if (!editor)
        return true;
    commitData(editor);
    const bool accepted = model_->lastCommit().accepted;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return accepted;
}

void SheetGridView::cancelEdit() {
    if (GridCellEditor* editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void SheetGridView::commitData(QWidget* editor) {
    Busy busy(busy_);
    QTableView::commitData(editor);
}

bool SheetGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A typed key starts an edit through the typing rules, never by itself.
    if (trigger == QAbstractItemView::AnyKeyPressed)
        return false;
    return QTableView::edit(index, trigger, event);
}

void SheetGridView::keyPressEvent(QKeyEvent* event) {
    if (isEditing()) {
        QTableView::keyPressEvent(event);
        return;
    }
    try {
        handleKey(event);
    } catch (const std::exception& failure) {
        if (report_)
            report_(QStringLiteral("Grid_KeyPress "), failure);
    }
}

void SheetGridView::handleKey(QKeyEvent* event) {
    const int key = event->key();
    // Help and closing the program go on to the main window.
    if (key == Qt::Key_F1 || (key == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier))) {
        event->ignore();
        return;
    }
    event->accept();
    if (GridCellDelegate::isIgnoredKey(key, event->modifiers()) || GridCellDelegate::isEscapeKey(key))
        return;
    if (const std::optional<GridNavigation::Move> move =
            GridNavigation::moveForKey(key, event->modifiers())) {
        navigate(*move);
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && key != Qt::Key_Backspace && key != Qt::Key_Delete) {
        typeIntoCell(typed.at(0));
        return;
    }
    event->ignore();
}

void SheetGridView::typeIntoCell(QChar key) {
    using Action = GridTyping::Outcome::Action;
    const QModelIndex current = currentIndex();
    const LineDefinition* line = current.isValid() ? model_->lineAt(current.row()) : nullptr;
    if (!line || !(model_->flags(current) & Qt::ItemIsEditable))
        return;
    const GridTyping::Outcome outcome = GridTyping::keyPress(*line, GridTyping::CellText{}, key);
    if (outcome.action == Action::Apply)
        startEdit(outcome.text, outcome.cursor);
    else if (outcome.action == Action::AskNegative && confirmNegative(*outcome.question))
        startEdit(outcome.text, outcome.cursor);
}

void SheetGridView::startEdit(const QString& text, int cursor) {
    QTableView::edit(currentIndex());
    if (GridCellEditor* editor = openEditor()) {
        editor->setText(text);
        editor->setCursorPosition(cursor);
    }
}

void SheetGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        cancelEdit();
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void SheetGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        cancelEdit();
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void SheetGridView::contextMenuEvent(QContextMenuEvent* event) {
    cancelEdit();
    event->accept();
}

} // namespace vora
