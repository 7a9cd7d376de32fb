#include "shell/StartupReport.h"

#include "shell/ProgramInfo.h"

namespace vora {

Prompt StartupReport::notice() const {
    Prompt prompt;
    prompt.title = program::kTitle;
    prompt.text = QStringLiteral("Na abertura, o programa verificou o Banco de Dados e fez o seguinte:\n\n") +
                  (mended + leftUndone).join(u'\n');
    prompt.style = MessageStyle{Buttons::Ok, leftUndone.isEmpty() ? Icon::Information : Icon::Exclamation};
    return prompt;
}

} // namespace vora
