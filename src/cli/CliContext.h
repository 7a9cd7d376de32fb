#pragma once

#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"

#include <QTextStream>
#include <memory>

namespace vora::cli {

// What every command works with: the data folder's session, the scripted answers to the
// engine's questions, and the two output streams. Messages go to standard error as
// "CODE: text", or the bare text when the message has no code.
class CliContext {
public:
    CliContext(const QString& dataDir, QTextStream& out, QTextStream& err);

    // Runs the start-up checks on the data folder; false when they refused (already said why).
    bool startSession();
    Session& session() { return *session_; }
    Database& database() { return session_->database(); }
    bool databaseCreated() const { return databaseCreated_; }

    ScriptedPrompter& prompter() { return prompter_; }
    QTextStream& out() { return out_; }
    QTextStream& err() { return err_; }

    // Reports a usage or lookup problem of the command line itself.
    void complain(const QString& text);
    // True once an error message (critical icon) reached the user.
    bool failureShown() const { return failureShown_; }

private:
    void echo(const Prompt& prompt);

    ScriptedPrompter prompter_;
    std::unique_ptr<Session> session_;
    QTextStream& out_;
    QTextStream& err_;
    bool databaseCreated_ = false;
    bool failureShown_ = false;
};

} // namespace vora::cli
