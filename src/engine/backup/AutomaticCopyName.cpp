#include "backup/AutomaticCopyName.h"

#include <QRegularExpression>

namespace vora {

namespace {

const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

// The sequence has no leading zero and starts at 2: the first copy of a second has none.
const QRegularExpression
    kNamePattern(QStringLiteral("^VORA2005-([0-9]{8}-[0-9]{6})(?:-([2-9]|[1-9][0-9]{1,3}))?\\.db$"));

QDateTime toTheSecond(const QDateTime& time) {
    return QDateTime(time.date(), QTime(time.time().hour(), time.time().minute(), time.time().second()),
                     Qt::LocalTime);
}

} // namespace

AutomaticCopyName::AutomaticCopyName(const QDateTime& takenAt, int sequence)
    : takenAt_(toTheSecond(takenAt.toLocalTime()))
    , sequence_(sequence) {}

std::optional<AutomaticCopyName> AutomaticCopyName::parse(const QString& text) {
    const QRegularExpressionMatch match = kNamePattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime takenAt = QDateTime::fromString(match.captured(1), kTimeFormat);
    if (!takenAt.isValid())
        return std::nullopt;
    const int sequence = match.hasCaptured(2) ? match.captured(2).toInt() : 1;
    AutomaticCopyName name(takenAt, sequence);
    // A time the clock skips (the hour a change to summer time leaves out) does not come back
    // as written: such a name is not one the program writes.
    if (name.text() != text)
        return std::nullopt;
    return name;
}

QString AutomaticCopyName::text() const {
    const QString suffix = sequence_ > 1 ? QStringLiteral("-%1").arg(sequence_) : QString();
    return QStringLiteral("VORA2005-") + takenAt_.toString(kTimeFormat) + suffix + QStringLiteral(".db");
}

bool AutomaticCopyName::operator<(const AutomaticCopyName& other) const {
    if (takenAt_ != other.takenAt_)
        return takenAt_ < other.takenAt_;
    return sequence_ < other.sequence_;
}

} // namespace vora
