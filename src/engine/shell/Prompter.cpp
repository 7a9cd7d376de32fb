#include "shell/Prompter.h"

#include <array>
#include <utility>

namespace vora {

namespace {
constexpr std::array<std::pair<Answer, const char*>, 11> kAnswerNames{{
    {Answer::Ok, "Ok"},
    {Answer::Cancel, "Cancelar"},
    {Answer::Abort, "Anular"},
    {Answer::Retry, "Repetir"},
    {Answer::Ignore, "Ignorar"},
    {Answer::Yes, "Sim"},
    {Answer::No, "Nao"},
    {Answer::Open, "Abrir"},
    {Answer::Include, "Incluir"},
    {Answer::Change, "Alterar"},
    {Answer::All, "Todas"},
}};
} // namespace

MessageStyle MessageStyle::fromCode(int code) {
    MessageStyle style;
    style.icon = Icon(code & 0x70);
    style.buttons = Buttons(code & 0x0F);
    style.secondButtonDefault = (code & SecondButtonDefault) != 0;
    return style;
}

QList<Answer> MessageStyle::answers() const {
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    case Buttons::OpenIncludeCancel:
        return {Answer::Open, Answer::Include, Answer::Cancel};
    case Buttons::OpenChangeCancel:
        return {Answer::Open, Answer::Change, Answer::Cancel};
    }
    return {Answer::Ok};
}

Answer MessageStyle::defaultAnswer() const {
    const QList<Answer> all = answers();
    if (secondButtonDefault && all.size() > 1)
        return all.at(1);
    switch (buttons) {
    case Buttons::RetryCancel:
    case Buttons::OpenIncludeCancel:
    case Buttons::OpenChangeCancel:
        return Answer::Cancel;
    default:
        return all.constFirst();
    }
}

Answer showText(Prompter& prompter, const QString& title, const QString& text, MessageStyle style) {
    return prompter.ask(Prompt{QString(), title, text, style});
}

QString answerName(Answer answer) {
    for (const auto& [value, name] : kAnswerNames) {
        if (value == answer)
            return QString::fromLatin1(name);
    }
    return {};
}

Answer answerFromName(const QString& name) {
    for (const auto& [value, text] : kAnswerNames) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return value;
    }
    return Answer::None;
}

} // namespace vora
