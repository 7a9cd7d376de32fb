#include "CliContext.h"

#include "shell/StartupSequence.h"

#include <QCoreApplication>

namespace vora::cli {

CliContext::CliContext(const QString& dataDir, QTextStream& out, QTextStream& err)
    : session_(std::make_unique<Session>(DataFolder::resolve(dataDir), prompter_))
    , out_(out)
    , err_(err) {
    prompter_.setEcho([this](const Prompt& prompt) { echo(prompt); });
}

bool CliContext::startSession() {
    StartupSequence startup(*session_, StartupEnvironment{QCoreApplication::applicationDirPath(), false, 0});
    const bool started = startup.runAll();
    databaseCreated_ = startup.databaseCreated();
    return started;
}

void CliContext::complain(const QString& text) {
    err_ << text << Qt::endl;
}

void CliContext::echo(const Prompt& prompt) {
    if (prompt.style.icon == Icon::Critical)
        failureShown_ = true;
    QString text = prompt.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (prompt.code.isEmpty())
        err_ << text << Qt::endl;
    else
        err_ << prompt.code << ": " << text << Qt::endl;
}

} // namespace vora::cli
