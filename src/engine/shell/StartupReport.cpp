#include "shell/StartupReport.h"

#include "shell/ProgramInfo.h"

namespace vora {

Prompt StartupReport::notice() const {
    Prompt prompt;
    prompt.title = program::kTitle;
    QString text = QStringLiteral("Na abertura, o programa verificou o Banco de Dados e fez o seguinte:\n");
    for (const QString& line : mended + leftUndone)
        text += QStringLiteral("\n• ") + line;
    prompt.text = text;
    prompt.style = MessageStyle{Buttons::Ok, leftUndone.isEmpty() ? Icon::Information : Icon::Exclamation};
    return prompt;
}

} // namespace vora
