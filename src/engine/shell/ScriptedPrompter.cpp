#include "shell/ScriptedPrompter.h"

namespace vora {

Answer ScriptedPrompter::ask(const Prompt& prompt) {
    asked_.append(prompt);
    if (echo_)
        echo_(prompt);
    const QString key = prompt.code.isEmpty() ? prompt.text : prompt.code;
    const Answer scripted = answers_.value(key, Answer::None);
    if (scripted != Answer::None && prompt.style.answers().contains(scripted))
        return scripted;
    return prompt.style.defaultAnswer();
}

QStringList ScriptedPrompter::askedCodes() const {
    QStringList codes;
    for (const Prompt& prompt : asked_)
        codes.append(prompt.code);
    return codes;
}

} // namespace vora
