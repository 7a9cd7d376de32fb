#pragma once

#include "backup/AutomaticCopyName.h"

#include <QDate>
#include <QList>

namespace vora {

// How long automatic copies are kept, by the calendar: every copy of the last seven days (today
// and the six days before), then the newest copy of each of the four weeks before those; older
// copies go. A copy dated after today (the clock was set back) is kept.
namespace AutomaticCopyRetention {

constexpr int kDaysKeptWhole = 7;
constexpr int kWeeksKeptByNewest = 4;

// The copies the rule removes, of those given.
QList<AutomaticCopyName> expired(const QList<AutomaticCopyName>& copies, const QDate& today);

} // namespace AutomaticCopyRetention
} // namespace vora
