#pragma once

#include "shell/FailureKind.h"
#include "shell/FailureLog.h"

#include <QString>
#include <functional>

namespace vora {

class DatabaseError;
class MessageService;

// The common error handler: turns a failure into its message and tells the caller whether to
// repeat the failed step (answers 1, 4 and 6) or give the operation up.
class ErrorHandler {
public:
    // Given up after a one-button message whatever was pressed (errors 55, 482, 3163).
    static constexpr int kGivenUp = 7;
    // An unknown error whose code falls in the component range: nothing is shown.
    static constexpr int kComponentError = 2010;
    // An unknown error shown in the generic box.
    static constexpr int kUnknownError = 2003;

    explicit ErrorHandler(MessageService& messages, FailureLog log = {});

    // The first six characters of 990000 + number ("990052" for 52).
    static QString messageCode(int number);
    static bool isRetryAnswer(int answer);

    // Shows the message of an error number and returns the answer of its table row; the
    // message is shown also while a sheet is edited with the validation flag down. A
    // permission failure (70) names the write-protected floppy when the target is on a
    // removable unit, otherwise the folder.
    int Trata_Erro(int number, const QString& description, bool removableTarget = false);
    int Trata_Erro(FailureKind kind, const QString& description, bool removableTarget = false);
    // A store failure, told by its cause (disk full, write-protected, in use, damaged); the
    // store's own text and statement go to the log, never to the screen.
    int Trata_Erro(const DatabaseError& error);
    // The text Trata_Erro shows for a store failure, for a report that lists it among others.
    QString describe(const DatabaseError& error) const;

    // Runs a step of the store until it succeeds or the user gives it up: each failure is
    // told by its cause, and only an answer of Retry runs the step again (a one-button box
    // ends it). False when the step was given up.
    bool runRetrying(const std::function<void()>& step);

    // Writes a failure's technical text to the log only.
    void log(const QString& text) const { log_.append(text); }

    // Reports the failure once: when the flag is not set yet it is set and the failure goes to
    // Trata_Erro. In every case the mouse pointer returns to normal.
    void Intercepta_Erro(bool& reported, int number, const QString& description);

private:
    int showUnknownError(int number, const QString& description);

    MessageService& messages_;
    FailureLog log_;
};

} // namespace vora
