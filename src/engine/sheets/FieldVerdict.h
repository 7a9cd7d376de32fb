#pragma once

#include "shell/Prompter.h"

#include <QString>
#include <optional>

namespace vora {

class MessageService;

// A coded message that a field check of a sheet asks its caller to show.
struct FieldMessage {
    QString code;             // six-digit code of CB_MENSAGENS
    QString column;           // the field it is about
    bool information = false; // true for a notice (the entry was accepted); false for a refusal

    bool operator==(const FieldMessage&) const = default;

    // Ok with the error icon for a refusal, with the information icon for a notice.
    MessageStyle style() const;
    // Shows the message through the message service: the validation flag is raised first, as
    // every field check of the sheets does, so that it shows while a sheet is edited.
    Answer show(MessageService& messages) const;
};

// What a field check decided. A refused entry has already gone back to the field's last
// accepted value in the sheet's record; the window puts that value in the field and keeps the
// focus there.
struct FieldVerdict {
    bool accepted = true;
    std::optional<FieldMessage> message;

    static FieldVerdict accept() { return {}; }
    static FieldVerdict refuse(const QString& code, const QString& column) {
        return {false, FieldMessage{code, column, false}};
    }
    static FieldVerdict inform(const QString& code, const QString& column) {
        return {true, FieldMessage{code, column, true}};
    }

    bool operator==(const FieldVerdict&) const = default;
};

} // namespace vora
