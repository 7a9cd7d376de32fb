#include "CliContext.h"

#include "shell/ProgramInfo.h"
#include "shell/StartupSequence.h"

#include <QCoreApplication>
#include <QDir>

namespace vora::cli {

CliContext::CliContext(const QString& dataDir, QTextStream& out, QTextStream& err)
    : session_(std::make_unique<Session>(DataFolder::resolve(dataDir), prompter_))
    , out_(out)
    , err_(err) {
    prompter_.setEcho([this](const Prompt& prompt) { echo(prompt); });
}

bool CliContext::startSession(Start start) {
    StartupSequence startup(*session_, StartupEnvironment{.programFolder = QCoreApplication::applicationDirPath(),
                                                          .lockWait = lockWait_,
                                                          .dailyCopy = start == Start::Program});
    const bool started = startup.runAll();
    databaseCreated_ = startup.databaseCreated();
    startupReport_ = startup.report();
    if (started && !writingCommand_.isEmpty() && database().isReadOnly())
        return refuseWriting();
    return started;
}

bool CliContext::refuseWriting() {
    showText(prompter_, program::kTitle,
             QStringLiteral("O comando %1 não foi executado: ele altera o Banco de Dados %2, que está "
                            "protegido contra gravação (aberto somente para leitura).")
                 .arg(writingCommand_, QDir::toNativeSeparators(session_->folder().databasePath())),
             MessageStyle{Buttons::Ok, Icon::Critical});
    return false;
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
