#pragma once

#include "store/StatusPanelTexts.h"

#include <QList>

namespace vora {

class Session;

// The declarations as a set: opening one (its context and sheet list), closing it, deleting
// one, and what the main window shows of the open one. The dialogs that list, confirm and
// show progress are the windows'; these are the store's side of them.
class DeclarationRegistry {
public:
    explicit DeclarationRegistry(Session& session);

    // Loads the declaration's context from its DECLARACAO row and rebuilds its sheet list.
    // Returns false, leaving context and sheet list as they were, when the row does not exist.
    bool open(int declarationKey);
    // Opens again the declaration whose key the context holds (after a dialog was cancelled or
    // a command on other declarations ended); false when the context holds none.
    bool reopen();
    // Clears the context and the sheet list: no declaration is open afterwards.
    void close();
    bool isOpen() const;

    // Deletes a declaration with all its rows, in one transaction. When it is the open
    // declaration, the context is cleared, so it is not opened again. Store failures throw
    // DatabaseError and leave the declaration, and the context, as they were.
    void deleteDeclaration(int declarationKey);
    // Deletes several declarations with all their rows, all in one transaction: a store
    // failure deletes none of them. The context is cleared when one of them was open.
    void deleteDeclarations(const QList<int>& declarationKeys);

    // The number of listable declarations, which sets the menus.
    int countListable() const;

    // The status panels of the open declaration.
    StatusPanelTexts statusPanels() const;

private:
    Session& session_;
};

} // namespace vora
