/*
 * Builds the window of a grid sheet. A calculation driver loads the sheet, and a CellGridModel
 * over that driver feeds two table views: a fixed caption grid showing the caption and symbol
 * columns, and a SheetGridView showing only the period columns. The two views scroll vertically
 * together. fitColumns sizes both views when the model resets, when the window first shows and on
 * every resize. Edits are committed and the sheet saved on Atualiza_Campos, on close, and when the
 * focus leaves the window for another part of the same top-level window; closed_ stops any save
 * after the first close.
 */
#include "GridSheetWindow.h"

#include "CellGridModel.h"
#include "SheetGridView.h"
#include "sheets/LineDefinition.h"
#include "shell/MessageService.h"
#include "shell/Session.h"
#include "shell/WaitCursor.h"
#include "store/Database.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace vora {

namespace {

// Widths in pixels for the symbol column and the narrowest caption column, and the sample text
// that sets the width of every period column.
constexpr int kSymbolColumnWidth = 24;
constexpr int kNarrowestCaption = 220;
const QString kWidestValue = QStringLiteral("999.999.999.999,99");
const QString kUnreadSheet =
    QStringLiteral("Os valores desta ficha não puderam ser lidos. Nada foi alterado: feche a ficha e "
                   "abra-a novamente.");

// A message shown or a question asked while a sheet is edited: with the validation flag up, so
// that the user stays on the sheet.
class EditingMessage {
public:
    // Remembers the service's action origin and validation flag and restores both in the
    // destructor, so a message shown through a temporary leaves the service as it found it.
    explicit EditingMessage(MessageService& messages)
        : messages_(messages)
        , origin_(messages.actionOrigin())
        , validation_(messages.isValidationEnabled()) {
        messages_.setActionOrigin(ActionOrigin::Edicao);
        messages_.setValidationEnabled(true);
    }
    ~EditingMessage() {
        messages_.setActionOrigin(origin_);
        messages_.setValidationEnabled(validation_);
    }
    EditingMessage(const EditingMessage&) = delete;
    EditingMessage& operator=(const EditingMessage&) = delete;

    Answer show(const QString& code, MessageStyle style) { return messages_.Mensagem(code, style).answer; }

private:
    MessageService& messages_;
    ActionOrigin origin_;
    bool validation_;
};

// Fixed rows, each a font line plus 6 pixels high, give the caption grid and the period grid the
// same row positions, which keeps them aligned as they scroll together.
void styleGrid(QTableView* view) {
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(false);
    QFont bold = view->horizontalHeader()->font();
    bold.setBold(true);
    view->horizontalHeader()->setFont(bold);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, CellGridModel::Background);
    palette.setColor(QPalette::Text, CellGridModel::HeadingText);
    view->setPalette(palette);
    view->setWordWrap(false);
}

} // namespace

GridSheetWindow::GridSheetWindow(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : SheetWindow(session, sheet, parent)
    , driver_(std::make_unique<CalculationDriver>(session)) {
    // The model is made before ShowGridSheet; holdDisplayedTexts is called only once the sheet is
    // loaded and its layout has been read.
    model_ = new CellGridModel(*driver_, this);
    {
        // The wait cursor lasts only while the sheet is loaded and computed.
        WaitCursor wait;
        driver_->ShowGridSheet(sheet.code);
    }
    // Only the first value group of the dictionary's current sheet gives the first focus line and
    // the first captation column.
    const ValueGroupLayout& layout = session.dictionary().currentSheet().groups[0];
    firstFocusLine_ = layout.firstFocusLine;
    firstCaptureColumn_ = layout.firstCaptureColumn;
    model_->holdDisplayedTexts();

    captionGrid_ = new QTableView;
    grid_ = new SheetGridView(model_);
    setUpCaptionGrid();
    setUpPeriodGrid();
    connect(model_, &QAbstractItemModel::modelReset, this, &GridSheetWindow::fitColumns);

    // The caption column ends where the month columns' scroll bar begins.
    auto* captionColumn = new QVBoxLayout;
    captionColumn->setContentsMargins(0, 0, 0, 0);
    captionColumn->setSpacing(0);
    captionColumn->addWidget(captionGrid_, 1);
    // A spacing as tall as the period grid's horizontal scroll bar keeps the last caption row
    // level with the last period row.
    captionColumn->addSpacing(grid_->horizontalScrollBar()->sizeHint().height());

    gridRow_ = new QHBoxLayout;
    gridRow_->setContentsMargins(6, 6, 6, 6);
    gridRow_->setSpacing(0);
    gridRow_->addLayout(captionColumn);
    gridRow_->addWidget(grid_, 1);
    gridRow_->addStretch(0);
    body()->addLayout(gridRow_, 1);
    // Giving the window the focus gives it to the period grid.
    setFocusProxy(grid_);
    fitColumns();
    if (!isLoaded())
        showUnreadSheet();
    // focusChanged still returns early until the first show has set shown_.
    connect(qApp, &QApplication::focusChanged, this, &GridSheetWindow::focusChanged);
}

GridSheetWindow::~GridSheetWindow() {
    // The views and the model go before the driver whose grid they show.
    closed_ = true;
    disconnect(qApp, nullptr, this, nullptr);
    // Members are destroyed after this body, and child widgets only in the base destructor, so
    // without these deletes the model and views would outlive driver_.
    delete grid_;
    delete captionGrid_;
    delete model_;
}

void GridSheetWindow::setUpCaptionGrid() {
    captionGrid_->setObjectName(QStringLiteral("GridDiscriminacao"));
    captionGrid_->setModel(model_);
    styleGrid(captionGrid_);
    captionGrid_->setFocusPolicy(Qt::NoFocus);
    captionGrid_->setSelectionMode(QAbstractItemView::NoSelection);
    captionGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    captionGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    captionGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    captionGrid_->setTextElideMode(Qt::ElideRight);
    captionGrid_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // A click on a caption puts the cursor on its line, in the column it is in.
    connect(captionGrid_, &QTableView::pressed, this, [this](const QModelIndex& index) {
        const QModelIndex current = grid_->currentIndex();
        grid_->setFocus();
        grid_->placeCursor(index.row(), current.isValid() ? current.column() : grid_->firstCaptureColumn());
    });
}

void GridSheetWindow::setUpPeriodGrid() {
    styleGrid(grid_);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setFirstCaptureColumn(firstCaptureColumn_);
    // Only sheets whose code starts with "04" keep the first input line on top.
    grid_->setFirstInputLineKeptOnTop(sheetCode().startsWith(QLatin1String("04")));
    grid_->setNegativeConfirmation(
        [this](const NegativeValueQuestion& question) { return confirmNegative(question); });
    // While a message is on screen, the focus leaving the editor does not commit it.
    grid_->setFocusOutCommitCheck([this]() { return !session().messages().isMessageOnScreen(); });
    grid_->setRefusalNotice([this](const QString& code) {
        EditingMessage(session().messages()).show(code, MessageStyle{Buttons::Ok, Icon::Critical});
    });
    // A store failure is told by its cause; any other shows the handler's name and its description.
    grid_->setFailureReporter([this](const QString& handler, const std::exception& failure) {
        // dynamic_cast picks out a DatabaseError and sends it to the session's Trata_Erro; for any
        // other failure, what() is shown after the handler's name.
        if (const auto* store = dynamic_cast<const DatabaseError*>(&failure))
            session().errors().Trata_Erro(*store);
        else
            session().messages().showText(handler + QString::fromUtf8(failure.what()),
                                          MessageStyle{Buttons::Ok, Icon::Critical});
    });
    QScrollBar* captionBar = captionGrid_->verticalScrollBar();
    QScrollBar* periodBar = grid_->verticalScrollBar();
    // setValue emits valueChanged only when the value changes, so the two connections do not loop.
    connect(periodBar, &QScrollBar::valueChanged, captionBar, &QScrollBar::setValue);
    connect(captionBar, &QScrollBar::valueChanged, periodBar, &QScrollBar::setValue);
}

// What could be read of a sheet is not its values: the grid gives way to a notice.
void GridSheetWindow::showUnreadSheet() {
    // Both views are hidden and a label takes their place; firstShown checks isLoaded, so no
    // cursor is placed later.
    captionGrid_->hide();
    grid_->hide();
    auto* notice = new QLabel(kUnreadSheet);
    notice->setObjectName(QStringLiteral("lblFichaNaoLida"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    body()->addWidget(notice, 1);
}

// The caption column as wide as its longest caption, within half the window; the period
// columns as wide as the widest value; the grid no wider than its columns.
void GridSheetWindow::fitColumns() {
    // Example for the caption width: a 150-pixel caption in a 600-pixel window gives clamp(166,
    // 220, 300) = 220, and a 400-pixel caption gives 300; in a 300-pixel window the upper bound is
    // max(220, 150) = 220.
    const int columns = model_->columnCount();
    const QFontMetrics metrics = grid_->fontMetrics();
    int longest = 0;
    for (int row = 0; row < model_->rowCount(); ++row)
        longest =
            std::max(longest, metrics.horizontalAdvance(model_->data(model_->index(row, 0)).toString()));
    const int captionWidth =
        std::clamp(longest + 16, kNarrowestCaption, std::max(kNarrowestCaption, width() / 2));
    // Each period column is as wide as the sample value or the header word, whichever is wider,
    // plus 16 pixels.
    const int valueWidth = std::max(
        metrics.horizontalAdvance(kWidestValue) + 16,
        QFontMetrics(grid_->horizontalHeader()->font()).horizontalAdvance(QStringLiteral("Fevereiro")) + 16);
    int periodWidth = 0;
    for (int column = 0; column < columns; ++column) {
        const bool period = model_->isPeriodColumn(column);
        // Both views share one model: the caption grid shows the columns up to and including the
        // symbol column, and the period grid shows only the period columns.
        captionGrid_->setColumnHidden(column, column > CellGrid::SymbolColumn);
        grid_->setColumnHidden(column, !period);
        if (period) {
            grid_->setColumnWidth(column, valueWidth);
            periodWidth += valueWidth;
        }
    }
    captionGrid_->setColumnWidth(CellGrid::CaptionColumn, captionWidth);
    captionGrid_->setColumnWidth(CellGrid::SymbolColumn, kSymbolColumnWidth);
    captionGrid_->setFixedWidth(captionWidth + kSymbolColumnWidth + 2 * captionGrid_->frameWidth());
    // Both headers take the taller of the two heights, so the first rows of the two grids start
    // level.
    const int headerHeight = std::max(grid_->horizontalHeader()->sizeHint().height(),
                                      captionGrid_->horizontalHeader()->sizeHint().height());
    grid_->horizontalHeader()->setFixedHeight(headerHeight);
    captionGrid_->horizontalHeader()->setFixedHeight(headerHeight);
    // The period grid grows no wider than its columns, frame and vertical scroll bar; the stretch
    // in gridRow_ takes whatever space is left.
    grid_->setMaximumWidth(periodWidth + 2 * grid_->frameWidth() +
                           grid_->verticalScrollBar()->sizeHint().width());
}

void GridSheetWindow::showEvent(QShowEvent* event) {
    SheetWindow::showEvent(event);
    // shown_ limits the first-show steps to the first showEvent, and it also lets focusChanged
    // start saving.
    if (shown_)
        return;
    shown_ = true;
    // Fitting again here uses the window's width once it is shown, since width() bounds the
    // caption column.
    fitColumns();
    firstShown();
}

void GridSheetWindow::resizeEvent(QResizeEvent* event) {
    SheetWindow::resizeEvent(event);
    fitColumns();
}

void GridSheetWindow::firstShown() {
    if (isLoaded())
        placeCursorOnFirstFocusLine();
}

int GridSheetWindow::firstFocusLine() const {
    // A stored line outside the model's rows, such as -1 or a row past the end, falls back to row
    // 0.
    return firstFocusLine_ >= 0 && firstFocusLine_ < model_->rowCount() ? firstFocusLine_ : 0;
}

void GridSheetWindow::placeCursorOnFirstFocusLine() {
    const int row = firstFocusLine();
    // Example: with firstCaptureColumn_ 2, first period column 3 and last 14, the cursor goes to
    // column 3; the upper bound is never below 2.
    const int column =
        std::clamp(firstCaptureColumn_, model_->firstPeriodColumn(), std::max(2, model_->lastPeriodColumn()));
    grid_->setFocus();
    grid_->placeCursor(row, column);
}

bool GridSheetWindow::commitPendingEdit() {
    return grid_->commitEdit();
}

CalculationDriver::SaveResult GridSheetWindow::saveSheet() {
    return driver_->SaveSheetValues(sheetCode());
}

bool GridSheetWindow::Atualiza_Campos() {
    // The commit's result is not checked; only a Failed save makes this return false.
    commitPendingEdit();
    return saveSheet() != CalculationDriver::SaveResult::Failed;
}

void GridSheetWindow::closeEvent(QCloseEvent* event) {
    // closed_ lets the commit, the save and CloseGridSheet run at most once, however many close
    // events arrive; the destructor sets it too.
    if (!closed_) {
        closed_ = true;
        // A pending edit the user gave up is neither committed nor saved, but the driver still
        // closes the sheet.
        if (!isPendingEditDiscarded()) {
            commitPendingEdit();
            saveSheet();
        }
        driver_->CloseGridSheet();
    }
    SheetWindow::closeEvent(event);
}

bool GridSheetWindow::isInside(const QWidget* widget) const {
    return widget && (widget == this || isAncestorOf(widget));
}

// The focus went from this window to another part of the main window (the navigation, another
// sheet): the sheet is saved. A message box or a dialog taking the focus saves nothing.
void GridSheetWindow::focusChanged(QWidget* old, QWidget* now) {
    // Nothing is saved after closing, before the first show, or while the grid is busy with an
    // edit.
    if (closed_ || !shown_ || grid_->isBusy())
        return;
    // Saves only when the focus moves from inside this window to a widget outside it in the same
    // top-level window; a dialog or message box is a separate window, and a null now means the
    // application lost the focus.
    if (!isInside(old) || !now || isInside(now) || now->window() != window())
        return;
    commitPendingEdit();
    saveSheet();
}

bool GridSheetWindow::confirmNegative(const NegativeValueQuestion& question) {
    // Only a Yes answer allows the minus sign.
    return EditingMessage(session().messages()).show(question.code, question.style) == Answer::Yes;
}

} // namespace vora
