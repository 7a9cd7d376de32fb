#include "backup/AutomaticCopyRetention.h"

#include <QSet>
#include <algorithm>

namespace vora::AutomaticCopyRetention {

namespace {

constexpr int kDaysInWeek = 7;
constexpr int kLastDayKept = kDaysKeptWhole + kWeeksKeptByNewest * kDaysInWeek - 1;

} // namespace

QList<AutomaticCopyName> expired(const QList<AutomaticCopyName>& copies, const QDate& today) {
    QList<AutomaticCopyName> newestFirst = copies;
    std::sort(newestFirst.begin(), newestFirst.end(),
              [](const AutomaticCopyName& a, const AutomaticCopyName& b) { return b < a; });
    QList<AutomaticCopyName> removed;
    QSet<int> weeksWithTheirNewest; // weeks counted back from the last day kept whole, from 0
    for (const AutomaticCopyName& copy : newestFirst) {
        const qint64 age = copy.takenAt().date().daysTo(today);
        if (age < kDaysKeptWhole)
            continue;
        const int week = int((age - kDaysKeptWhole) / kDaysInWeek);
        if (age <= kLastDayKept && !weeksWithTheirNewest.contains(week)) {
            weeksWithTheirNewest.insert(week);
            continue;
        }
        removed.append(copy);
    }
    return removed;
}

} // namespace vora::AutomaticCopyRetention
