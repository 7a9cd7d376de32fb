#include "store/StatusPanelTexts.h"

#include "shell/Masks.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"

namespace vora {

StatusPanelTexts StatusPanelTexts::of(const DeclarationContext& declaration, const DeclarationYears& years) {
    StatusPanelTexts texts;
    texts.cnpj = maskCnpj(declaration.cnpj.trimmed());
    texts.situation = Ano_Declaracao(declaration.situation.trimmed(), years.calendar, years.exercise);
    const QString name = declaration.companyName.trimmed();
    texts.company = name.size() > kNameLength
                        ? QStringLiteral(" ") + name.left(kNameLength) + QStringLiteral(" ...")
                        : QStringLiteral(" ") + name;
    texts.companyToolTip = name;
    return texts;
}

} // namespace vora
