#pragma once

#include "sheets/NavigationFolder.h"
#include "sheets/SheetList.h"

#include <QList>

namespace vora {

class Dictionary;
struct DeclarationContext;

// Which folders and sheets a declaration has by its profile, and the sheet list that the other
// subsystems read, in navigation order.
class SheetListBuilder {
public:
    // The folders of a declaration: "Cadastro" with 01, 02 and 03; "Simples" with 04A, or 04B
    // when the declaration has majorated percentages; "Informações" with 05 only when it has
    // foreign assets, 06, 07, 08, 09, and 10 only when it opted for Refis.
    static QList<NavigationFolder> folders(const DeclarationContext& declaration);

    // The sheet list of the folders, in folder and node order, with each sheet's dictionary
    // values. Ordinals count from 1. A code the dictionary lacks keeps its code and has
    // the dictionary's values empty.
    static SheetList sheetList(const QList<NavigationFolder>& folders, const Dictionary& dictionary);

    // BuildSheetList: the sheet list of a declaration's profile.
    static SheetList build(const DeclarationContext& declaration, const Dictionary& dictionary);
};

} // namespace vora
