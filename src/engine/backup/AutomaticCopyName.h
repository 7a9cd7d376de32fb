#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vora {

// The name of an automatic copy of the database, "VORA2005-AAAAMMDD-HHMMSS.db", the local time
// it was taken to the second; the second copy taken in the same second ends in "-2.db", the
// third in "-3.db" and so on. The name is all there is to know a copy by: where it is listed,
// named on the command line and restored.
class AutomaticCopyName {
public:
    // The time to the second (milliseconds are dropped) and the place among the copies of that
    // second, from 1.
    explicit AutomaticCopyName(const QDateTime& takenAt, int sequence = 1);

    // A copy's name as text, or nothing for any other text: a path, a name with something
    // before or after it, a date that does not exist, a sequence written otherwise than the
    // program writes it.
    static std::optional<AutomaticCopyName> parse(const QString& text);

    QString text() const;
    const QDateTime& takenAt() const { return takenAt_; }
    int sequence() const { return sequence_; }

    // The order in which the copies were taken.
    bool operator<(const AutomaticCopyName& other) const;
    bool operator==(const AutomaticCopyName& other) const = default;

private:
    QDateTime takenAt_;
    int sequence_ = 1;
};

} // namespace vora
