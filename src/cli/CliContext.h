#pragma once

#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "shell/StartupReport.h"

#include <QTextStream>
#include <chrono>
#include <memory>

namespace vora::cli {

// What every command works with: the data folder's session, the scripted answers to the
// engine's questions, and the two output streams. Messages go to standard error as
// "CODE: text", or the bare text when the message has no code.
class CliContext {
public:
    CliContext(const QString& dataDir, QTextStream& out, QTextStream& err);

    // How long the start waits for another program that holds the data folder (--wait).
    void setLockWait(std::chrono::seconds wait) { lockWait_ = wait; }
    // The command to run changes the database: a database opened read-only refuses it when the
    // session starts.
    void setWritingCommand(const QString& name) { writingCommand_ = name; }

    // A command that starts the program proper (init) takes the day's automatic copy of the
    // database, as the windows' start does.
    enum class Start { Command, Program };

    // Runs the start-up checks on the data folder; false when they refused (already said why).
    bool startSession(Start start = Start::Command);
    Session& session() { return *session_; }
    Database& database() { return session_->database(); }
    bool databaseCreated() const { return databaseCreated_; }
    // What the start mended and settled.
    const StartupReport& startupReport() const { return startupReport_; }

    ScriptedPrompter& prompter() { return prompter_; }
    QTextStream& out() { return out_; }
    QTextStream& err() { return err_; }

    // Reports a usage or lookup problem of the command line itself.
    void complain(const QString& text);
    // True once an error message (critical icon) reached the user.
    bool failureShown() const { return failureShown_; }

private:
    void echo(const Prompt& prompt);
    bool refuseWriting();

    ScriptedPrompter prompter_;
    std::unique_ptr<Session> session_;
    QTextStream& out_;
    QTextStream& err_;
    std::chrono::seconds lockWait_{0};
    QString writingCommand_;
    bool databaseCreated_ = false;
    StartupReport startupReport_;
    bool failureShown_ = false;
};

} // namespace vora::cli
