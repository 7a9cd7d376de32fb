#include "sheets/FieldVerdict.h"

#include "shell/MessageService.h"

namespace vora {

MessageStyle FieldMessage::style() const {
    return MessageStyle{Buttons::Ok, information ? Icon::Information : Icon::Critical};
}

Answer FieldMessage::show(MessageService& messages) const {
    messages.setValidationEnabled(true);
    return messages.Mensagem(code, style()).answer;
}

} // namespace vora
