#pragma once

#include "shell/Prompter.h"

#include <QHash>
#include <QList>
#include <functional>

namespace vora {

// Answers questions from a script: a fixed answer per message code (or per text when the
// message has no code), otherwise the question's default button. Remembers what it was asked,
// and can echo each prompt (the command line prints them on standard error).
class ScriptedPrompter : public Prompter {
public:
    void setAnswer(const QString& codeOrText, Answer answer) { answers_.insert(codeOrText, answer); }
    void setEcho(std::function<void(const Prompt&)> echo) { echo_ = std::move(echo); }

    Answer ask(const Prompt& prompt) override;

    const QList<Prompt>& asked() const { return asked_; }
    QStringList askedCodes() const;
    void clear() { asked_.clear(); }

private:
    QHash<QString, Answer> answers_;
    QList<Prompt> asked_;
    std::function<void(const Prompt&)> echo_;
};

} // namespace vora
