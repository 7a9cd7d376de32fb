#include "calc/SimplesLines.h"

namespace vora {

std::optional<SimplesLines::Sheet> SimplesLines::sheetOfFunction(const QString& name) {
    if (name == u"F04A")
        return Sheet::A;
    if (name == u"F04B")
        return Sheet::B;
    return std::nullopt;
}

int SimplesLines::accumulatedRevenueItem(Sheet sheet) {
    return sheet == Sheet::A ? 5 : 4;
}

int SimplesLines::netDueItem(Sheet sheet) {
    return sheet == Sheet::A ? 22 : 40;
}

int SimplesLines::firstNetDueInput(Sheet sheet) {
    return sheet == Sheet::A ? 19 : 37;
}

std::optional<SimplesLines::Accumulation> SimplesLines::accumulation(Sheet sheet, int item) {
    if (sheet == Sheet::A) {
        if (item == 4)
            return Accumulation{1, true};
        if (item == 5)
            return Accumulation{MonthRevenueItem, false};
        return std::nullopt;
    }
    if (item == 4)
        return Accumulation{MonthRevenueItem, false};
    return std::nullopt;
}

std::optional<SimplesLines::BandLine> SimplesLines::bandLine(Sheet sheet, int item) {
    if (sheet == Sheet::A) {
        switch (item) {
        case 7:
            return BandLine{BandKind::Me};
        case 10:
            return BandLine{BandKind::Agreement};
        case 13:
            return BandLine{BandKind::Epp};
        case 16:
            return BandLine{BandKind::Excess};
        default:
            return std::nullopt;
        }
    }
    switch (item) {
    case 5:
        return BandLine{BandKind::Me, 6, 9};
    case 13:
        return BandLine{BandKind::Agreement, 14, 17};
    case 21:
        return BandLine{BandKind::Epp, 22, 25};
    case 29:
        return BandLine{BandKind::Excess, 30, 33};
    default:
        return std::nullopt;
    }
}

std::optional<SimplesLines::RateLine> SimplesLines::rateLine(Sheet sheet, int item) {
    constexpr RateColumn me = RateColumn::ME;
    constexpr RateColumn epp = RateColumn::EPP;
    if (sheet == Sheet::A) {
        switch (item) {
        case 8:
            return RateLine{7, me, 0, Weighting::Plain};
        case 11:
            return RateLine{10, epp, 0, Weighting::Plain};
        case 14:
            return RateLine{13, epp, 0, Weighting::AgreementLimit};
        case 17:
            return RateLine{16, epp, 0, Weighting::Majorated};
        default:
            return std::nullopt;
        }
    }
    switch (item) {
    case 7:
        return RateLine{6, me, 10, Weighting::Plain};
    case 10:
        return RateLine{9, me, 40, Weighting::Plain};
    case 15:
        return RateLine{14, epp, 10, Weighting::Plain};
    case 18:
        return RateLine{17, epp, 40, Weighting::Plain};
    case 23:
        return RateLine{22, epp, 10, Weighting::AgreementLimit};
    case 26:
        return RateLine{25, epp, 40, Weighting::AgreementLimit};
    case 31:
        return RateLine{30, epp, 10, Weighting::Majorated};
    case 34:
        return RateLine{33, epp, 40, Weighting::Majorated};
    default:
        return std::nullopt;
    }
}

std::optional<SimplesLines::AmountLine> SimplesLines::amountLine(Sheet sheet, int item) {
    if (sheet == Sheet::A) {
        switch (item) {
        case 9:
        case 12:
        case 15:
        case 18:
            return AmountLine{item - 2, item - 1};
        default:
            return std::nullopt;
        }
    }
    switch (item) {
    case 8:
    case 11:
    case 16:
    case 19:
    case 24:
    case 27:
    case 32:
    case 35:
        return AmountLine{item - 2, item - 1};
    default:
        return std::nullopt;
    }
}

} // namespace vora
