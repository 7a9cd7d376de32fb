#pragma once

#include <QString>
#include <QStringList>

namespace vora {

// Button sets and icons of a message, with the numeric values that callers combine
// (buttons + icon), as in "Retry/Cancel, question (37)". The last two are the buttons of the
// comparison dialog of a new declaration (Abrir, Incluir or Alterar, Cancelar).
enum class Buttons {
    Ok = 0,
    OkCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    OpenIncludeCancel = 6,
    OpenChangeCancel = 7,
};
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };

// The button pressed; 0 when nothing was shown. Open, Include and Change are the buttons of the
// comparison dialog of a new declaration, All the "Todas" of the delete confirmation.
enum class Answer {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    Open = 8,
    Include = 9,
    Change = 10,
    All = 11,
};

struct MessageStyle {
    // Added to the code of a style whose second button is the default one.
    static constexpr int SecondButtonDefault = 256;

    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool secondButtonDefault = false;

    static MessageStyle fromCode(int code);
    int code() const { return int(buttons) + int(icon) + (secondButtonDefault ? SecondButtonDefault : 0); }
    // The button that Enter presses: the second one when the style says so. Otherwise a
    // Retry/Cancel question defaults to Cancel so that an unattended answer never repeats a
    // failing step for ever, and the comparison dialog to Cancel so that it never changes a
    // stored declaration unasked.
    Answer defaultAnswer() const;
    QList<Answer> answers() const;
};

// One message or question for the user.
struct Prompt {
    QString code; // six-digit message code; empty for a literal text
    QString title;
    QString text;
    MessageStyle style;
    bool systemModal = false;
};

// The one way the engine reaches the user. The GUI answers with a message box, the command
// line and the tests by script; the engine never knows which.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const Prompt& prompt) = 0;
};

// Shows a literal text (a message without a code) and returns the button pressed.
Answer showText(Prompter& prompter, const QString& title, const QString& text, MessageStyle style);

QString answerName(Answer answer);          // "Ok", "Cancelar", "Sim", "Nao", "Repetir", "Abrir", ...
Answer answerFromName(const QString& name); // Answer::None when the name is unknown

} // namespace vora
