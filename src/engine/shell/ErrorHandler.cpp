#include "shell/ErrorHandler.h"

#include "shell/MessageService.h"
#include "store/Database.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <array>

namespace vora {

namespace {

const MessageStyle kRetryQuestion{Buttons::RetryCancel, Icon::Question};
const MessageStyle kRetryError{Buttons::RetryCancel, Icon::Critical};
const MessageStyle kOkError{Buttons::Ok, Icon::Critical};

// One row of the handler's table: the numbers it covers, the code it shows (empty: the
// number's own code) and whether the answer is fixed.
struct ErrorRow {
    QList<int> numbers;
    const char* code;
    MessageStyle style;
    int fixedAnswer; // 0: the button pressed
};

const std::array<ErrorRow, 5> kErrorRows{{
    {{52, 68, 71, 75}, "", kRetryQuestion, 0},
    {{57, 61, 64, 1000}, "", kRetryError, 0},
    {{55, 482, 3163}, "", kOkError, ErrorHandler::kGivenUp},
    {{62}, "999993", kOkError, 0},
    {{76, 419}, "991070", kOkError, 0},
}};

constexpr int kPermissionDenied = 70;

const ErrorRow* rowOf(int number) {
    for (const ErrorRow& row : kErrorRows) {
        if (row.numbers.contains(number))
            return &row;
    }
    return nullptr;
}

// The code of the message a failure shows. A permission failure names the write-protected
// floppy when the target is on a removable unit, otherwise the folder.
QString codeOf(int number, bool removableTarget) {
    if (number == kPermissionDenied && !removableTarget)
        return QStringLiteral("991070");
    const ErrorRow* row = rowOf(number);
    return row && *row->code ? QString::fromLatin1(row->code) : ErrorHandler::messageCode(number);
}

void restorePointer() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

ErrorHandler::ErrorHandler(MessageService& messages, FailureLog log)
    : messages_(messages)
    , log_(std::move(log)) {}

QString ErrorHandler::messageCode(int number) {
    return QString::number(990000LL + number).left(6);
}

bool ErrorHandler::isRetryAnswer(int answer) {
    return answer == int(Answer::Ok) || answer == int(Answer::Retry) || answer == int(Answer::Yes);
}

int ErrorHandler::Trata_Erro(int number, const QString& description, bool removableTarget) {
    const QString code = codeOf(number, removableTarget);
    if (number == kPermissionDenied)
        return int(messages_.showFailure(code, kRetryError).answer);
    const ErrorRow* row = rowOf(number);
    if (!row)
        return showUnknownError(number, description);
    const Answer pressed = messages_.showFailure(code, row->style).answer;
    return row->fixedAnswer ? row->fixedAnswer : int(pressed);
}

int ErrorHandler::Trata_Erro(FailureKind kind, const QString& description, bool removableTarget) {
    return Trata_Erro(errorNumber(kind), description, removableTarget);
}

int ErrorHandler::Trata_Erro(const DatabaseError& error) {
    log(QString::fromUtf8(error.what()));
    return Trata_Erro(error.failureKind(), QString());
}

QString ErrorHandler::describe(const DatabaseError& error) const {
    return messages_.Texto_Mensagem(codeOf(errorNumber(error.failureKind()), false));
}

bool ErrorHandler::runRetrying(const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const DatabaseError& error) {
            if (Trata_Erro(error) != int(Answer::Retry))
                return false;
        }
    }
}

void ErrorHandler::Intercepta_Erro(bool& reported, int number, const QString& description) {
    if (!reported) {
        reported = true;
        Trata_Erro(number, description);
    }
    restorePointer();
}

int ErrorHandler::showUnknownError(int number, const QString& description) {
    const QString code = messageCode(number);
    const int value = code.toInt();
    if (value >= 3625 || (value >= 2420 && code.size() == 4))
        return kComponentError;
    const QString boxTitle = messages_.operationTitle() + QStringLiteral(" - ") + messages_.errorContext();
    messages_.showText(description + QStringLiteral(" - ") + QString::number(number), kOkError, boxTitle);
    return kUnknownError;
}

} // namespace vora
