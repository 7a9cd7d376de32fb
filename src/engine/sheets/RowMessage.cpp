#include "sheets/RowMessage.h"

#include "shell/MessageService.h"

namespace vora {

RowMessage RowMessage::error(const QString& code, const QString& field) {
    RowMessage message;
    message.code = code;
    message.field = field;
    return message;
}

RowMessage RowMessage::literalError(const QString& text, const QString& field) {
    RowMessage message;
    message.text = text;
    message.field = field;
    return message;
}

RowMessage RowMessage::information(const QString& code) {
    RowMessage message;
    message.code = code;
    message.style = MessageStyle{Buttons::Ok, Icon::Information};
    return message;
}

Answer showRowMessage(MessageService& messages, const RowMessage& message, const QString& editModeText,
                      const QString& sheetTitle) {
    const QString titleSuffix = message.underProgramTitle ? QString() : sheetTitle;
    if (!message.code.isEmpty())
        return messages.Mensagem(message.code, message.style, {}, editModeText, titleSuffix).answer;
    if (messages.actionOrigin() == ActionOrigin::Edicao)
        return messages.Mensagem_Edicao(message.text, message.style, titleSuffix);
    return messages.showText(message.text, message.style);
}

} // namespace vora
