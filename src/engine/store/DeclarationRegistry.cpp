#include "store/DeclarationRegistry.h"

#include "sheets/SheetListBuilder.h"
#include "shell/Session.h"
#include "store/DeclarationTables.h"

namespace vora {

DeclarationRegistry::DeclarationRegistry(Session& session)
    : session_(session) {}

bool DeclarationRegistry::open(int declarationKey) {
    DeclarationContext& context = session_.declaration().current();
    if (!context.loadByKey(session_.database(), declarationKey))
        return false;
    session_.sheetList() = SheetListBuilder::build(context, session_.dictionary());
    return true;
}

bool DeclarationRegistry::reopen() {
    const int key = session_.declaration().current().key;
    return key != 0 && open(key);
}

void DeclarationRegistry::close() {
    session_.declaration().current().clear();
    session_.sheetList().clear();
}

bool DeclarationRegistry::isOpen() const {
    return session_.declaration().current().isOpen();
}

void DeclarationRegistry::deleteDeclaration(int declarationKey) {
    deleteDeclarations({declarationKey});
}

void DeclarationRegistry::deleteDeclarations(const QList<int>& declarationKeys) {
    Transaction transaction(session_.database());
    const DeclarationTables tables(session_.database());
    for (const int key : declarationKeys)
        tables.deleteDeclaration(key);
    transaction.commit();
    if (declarationKeys.contains(session_.declaration().current().key))
        close();
}

int DeclarationRegistry::countListable() const {
    return DeclarationTables(session_.database()).countListable();
}

StatusPanelTexts DeclarationRegistry::statusPanels() const {
    return StatusPanelTexts::of(session_.declaration().current(), session_.years());
}

} // namespace vora
