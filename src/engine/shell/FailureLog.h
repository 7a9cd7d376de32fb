#pragma once

#include <QString>

namespace vora {

// The technical side of the failures the user is told about in plain Portuguese: the store's
// own text and the statement it refused, appended to a log file in the data folder for
// whoever supports the user. Never shown on screen.
class FailureLog {
public:
    FailureLog() = default;
    explicit FailureLog(const QString& path)
        : path_(path) {}

    const QString& path() const { return path_; }
    // Appends one dated line; a log that cannot be written is left alone (the user has
    // already been told about the failure itself).
    void append(const QString& text) const;

private:
    QString path_;
};

} // namespace vora
