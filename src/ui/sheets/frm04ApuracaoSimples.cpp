/*
 * Puts the three indicator check boxes above the month grid of sheets 04A and 04B and keeps them
 * in step with the first visible month column. The first showing and every scroll that changes
 * that column call showCurrentMonth, which ticks the boxes from the month state and asks the
 * Simples computation to refresh the month. Availability reaches the window through a listener on
 * the computation, filtered to this sheet and the shown month, and enables or disables each box. A
 * box click goes to changeIndicator for the shown month and column. The event filter makes each
 * label click its box and sends Enter or Tab from a box to the grid.
 */
#include "frm04ApuracaoSimples.h"

#include "CellGridModel.h"
#include "GridCellDelegate.h"
#include "SheetGridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vora {

frm04ApuracaoSimples::frm04ApuracaoSimples(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : GridSheetWindow(session, sheet, parent) {
    setObjectName(QStringLiteral("frm04ApuracaoSimples"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 8, 12, 0);
    row->setSpacing(4);
    addIndicator(row, Indicator::Ipi, QStringLiteral("chkIn_IPI"), QStringLiteral("Contribuinte do IPI"));
    row->addSpacing(24);
    addIndicator(row, Indicator::Icms, QStringLiteral("chkIn_ICMS"), QStringLiteral("Contribuinte do ICMS"));
    row->addSpacing(24);
    addIndicator(row, Indicator::Iss, QStringLiteral("chkIn_ISS"), QStringLiteral("Contribuinte do ISS"));
    row->addStretch(1);
    // Index 0 places the indicator row above whatever the base window already put in the body.
    body()->insertLayout(0, row);

    // The listener captures this, so it must be cleared in the destructor; availability for the
    // other sheet code or another month is ignored.
    driver().simples().setAvailabilityListener(
        [this](const SimplesComputation::IndicatorAvailability& availability) {
            if (availability.sheetCode == sheetCode() && availability.month == currentMonth())
                applyAvailability(availability);
        });
    // The current availability is applied at once instead of waiting for the next change.
    applyAvailability(driver().simples().availability());
    connect(grid()->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &frm04ApuracaoSimples::columnsScrolled);
}

frm04ApuracaoSimples::~frm04ApuracaoSimples() {
    // Dropping the listener keeps the computation from calling into a destroyed window.
    driver().simples().setAvailabilityListener({});
}

void frm04ApuracaoSimples::addIndicator(QLayout* row, Indicator indicator, const QString& name,
                                        const QString& caption) {
    auto* box = new QCheckBox;
    box->setObjectName(name);
    // Each box stays disabled until the availability enables it.
    box->setEnabled(false);
    // The filter is installed on both box and label, so eventFilter can route their keys and
    // clicks.
    box->installEventFilter(this);
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("lblContribuinte"));
    label->setProperty("indicator", int(indicator));
    label->installEventFilter(this);
    row->addWidget(box);
    row->addWidget(label);
    // Slots are indexed by the indicator's value, so the indicators must convert to 0, 1 and 2;
    // at() throws otherwise.
    boxes_.at(int(indicator)) = box;
    labels_.at(int(indicator)) = label;
    // clicked fires on a user click or click(), not on setChecked, so loading a month's ticks
    // never calls changeIndicator.
    connect(box, &QCheckBox::clicked, this, [this, indicator](bool on) { indicatorClicked(indicator, on); });
}

int frm04ApuracaoSimples::currentColumn() const {
    // The column at the viewport's left edge; when it is not a period column (for example -1 on an
    // empty grid), the first period column stands in.
    const int column = grid()->columnAt(0);
    return model()->isPeriodColumn(column) ? column : CellGrid::FirstPeriodColumn;
}

int frm04ApuracaoSimples::currentMonth() const {
    return driver().grid().periods().monthOfColumn(currentColumn());
}

void frm04ApuracaoSimples::showMonthFirst(int month) {
    const int column = driver().grid().periods().columnOfPeriod(month);
    // A column of 0 is taken to mean the month has no column, and nothing scrolls.
    if (column == 0)
        return;
    // The month columns scroll a column at a time; the first period column is at 0.
    grid()->horizontalScrollBar()->setValue(column - CellGrid::FirstPeriodColumn);
    // Also called directly because valueChanged is not emitted when the value is unchanged; when
    // the signal did fire, the shownColumn_ check makes this call do nothing.
    columnsScrolled();
}

void frm04ApuracaoSimples::firstShown() {
    // The base class's first showing runs before the visible month is read.
    GridSheetWindow::firstShown();
    showCurrentMonth();
}

void frm04ApuracaoSimples::columnsScrolled() {
    // A scroll event that leaves the same first column visible reloads nothing.
    if (currentColumn() != shownColumn_)
        showCurrentMonth();
}

// The boxes take the indicators of the month now first, and which of them may be used. A sheet
// that could not be read keeps them all disabled.
void frm04ApuracaoSimples::showCurrentMonth() {
    if (!isLoaded())
        return;
    // Recorded before the refresh, so columnsScrolled compares later scrolls against this column.
    shownColumn_ = currentColumn();
    const int month = currentMonth();
    SimplesComputation& simples = driver().simples();
    // The loop casts 0 to 2 to Indicator, which relies on the three indicators having exactly
    // those values.
    for (int i = 0; i < 3; ++i)
        boxes_.at(i)->setChecked(simples.monthState().isOn(month, Indicator(i)));
    simples.forgetRememberedColumn();
    simples.RefreshMonthIndicators(sheetCode(), month, shownColumn_);
}

void frm04ApuracaoSimples::indicatorClicked(Indicator indicator, bool on) {
    // The month and column are read at click time, so they are the ones the boxes currently show.
    driver().simples().changeIndicator(sheetCode(), currentMonth(), currentColumn(), indicator, on);
}

void frm04ApuracaoSimples::applyAvailability(const SimplesComputation::IndicatorAvailability& availability) {
    boxes_.at(int(Indicator::Ipi))->setEnabled(availability.ipi);
    boxes_.at(int(Indicator::Icms))->setEnabled(availability.icms);
    boxes_.at(int(Indicator::Iss))->setEnabled(availability.iss);
}

void frm04ApuracaoSimples::focusGridFromBox() {
    grid()->setFocus();
    // The grid takes the focus first; the cursor then goes to the first focus line in the shown
    // month's column.
    grid()->placeCursor(firstFocusLine(), currentColumn());
}

int frm04ApuracaoSimples::indexOfLabel(const QObject* object) const {
    for (int i = 0; i < 3; ++i)
        if (labels_.at(i) == object)
            return i;
    return -1;
}

int frm04ApuracaoSimples::indexOfBox(const QObject* object) const {
    for (int i = 0; i < 3; ++i)
        if (boxes_.at(i) == object)
            return i;
    return -1;
}

bool frm04ApuracaoSimples::eventFilter(QObject* object, QEvent* event) {
    // Labels are handled first: a left-button release clicks the box when it is enabled and is
    // eaten either way; the label's other events pass on.
    if (const int label = indexOfLabel(object); label >= 0) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (boxes_.at(label)->isEnabled())
                boxes_.at(label)->click();
            return true;
        }
        return false;
    }
    if (indexOfBox(object) < 0)
        return GridSheetWindow::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped, so Enter on the numeric keypad counts as a plain Enter.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter =
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
        // Only unmodified Tab is taken; Shift+Tab arrives as Key_Backtab and falls through to the
        // check below.
        if (enter || (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)) {
            focusGridFromBox();
            return true;
        }
        // Keys the grid's delegate ignores are swallowed, checked without the key's own modifiers;
        // F1 is spared so help still opens.
        return GridCellDelegate::isIgnoredKey(key->key(), Qt::NoModifier) && key->key() != Qt::Key_F1;
    }
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // Only the right button is eaten; left clicks still reach the box and tick it.
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    default:
        return false;
    }
}

} // namespace vora
