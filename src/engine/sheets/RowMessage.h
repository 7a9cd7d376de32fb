#pragma once

#include "shell/Prompter.h"

#include <QString>

namespace vora {

class MessageService;

// A message that a list sheet wants shown: a coded message or a literal text, its buttons and
// icon, and the detail field that takes the focus afterwards (empty when none). The sheets
// return these as data; the window or the command line shows them.
struct RowMessage {
    QString code; // six-digit message code; empty for a literal text
    QString text; // the literal text when there is no code
    MessageStyle style{Buttons::Ok, Icon::Critical};
    QString field;
    // Shown under the program's title instead of the sheet's title.
    bool underProgramTitle = false;

    static RowMessage error(const QString& code, const QString& field);
    static RowMessage literalError(const QString& text, const QString& field);
    static RowMessage information(const QString& code);

    bool operator==(const RowMessage&) const = default;
};

// Shows a row message through the message service as the list sheets do, under the sheet's
// title unless the message asks for the program's: a coded message by `Mensagem` with the
// sheet's editing mode (the navigation stays off while a row is added or changed); a literal
// text by `Mensagem_Edicao` while a sheet is edited, or in a plain box otherwise (menu
// commands, the command line).
Answer showRowMessage(MessageService& messages, const RowMessage& message, const QString& editModeText,
                      const QString& sheetTitle = {});

} // namespace vora
