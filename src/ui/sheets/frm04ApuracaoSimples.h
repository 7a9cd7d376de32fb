#pragma once

#include "GridSheetWindow.h"
#include "calc/SimplesComputation.h"
#include "calc/SimplesMonthState.h"

#include <array>

class QCheckBox;
class QLabel;

namespace vora {

// The window of sheets "04A" and "04B" (Demonstração das Receitas e do Simples a Pagar): the
// grid of the months and, above it, the check boxes of the month the window shows (the first
// month column visible): "Contribuinte do IPI", "Contribuinte do ICMS" and "Contribuinte do
// ISS". Which boxes may be used for the month comes from the Simples computation; ticking one
// recomputes the month's percentages and taxes at once.
class frm04ApuracaoSimples : public GridSheetWindow {
    Q_OBJECT

public:
    using Indicator = SimplesMonthState::Indicator;

    frm04ApuracaoSimples(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);
    ~frm04ApuracaoSimples() override;

    // chkIn_IPI, chkIn_ICMS, chkIn_ISS and their labels lblContribuinte.
    QCheckBox* indicatorBox(Indicator indicator) const { return boxes_.at(int(indicator)); }
    QLabel* indicatorLabel(Indicator indicator) const { return labels_.at(int(indicator)); }

    // The month the window shows: the month of the first month column visible.
    int currentColumn() const;
    int currentMonth() const;
    // Scrolls the month columns so that a month's column comes first, as far as they scroll.
    void showMonthFirst(int month);

protected:
    void firstShown() override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void addIndicator(QLayout* row, Indicator indicator, const QString& name, const QString& caption);
    void columnsScrolled();
    void showCurrentMonth();
    void indicatorClicked(Indicator indicator, bool on);
    void applyAvailability(const SimplesComputation::IndicatorAvailability& availability);
    void focusGridFromBox();
    int indexOfLabel(const QObject* object) const;
    int indexOfBox(const QObject* object) const;

    std::array<QCheckBox*, 3> boxes_{};
    std::array<QLabel*, 3> labels_{};
    int shownColumn_ = 0;
};

} // namespace vora
