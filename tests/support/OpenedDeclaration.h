#pragma once

#include "TempDataFolder.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DeclarationRegistry.h"
#include "store/SheetRows.h"

#include <QVariantMap>

namespace vora::test {

// A session over a fresh database with the shipped dictionary and one declaration of the
// given DECLARACAO columns, opened as the main window opens one: context and sheet list set,
// its empty sheet rows created. Messages are answered by script.
struct OpenedDeclaration {
    ScriptedPrompter prompter;
    TempDataFolder data;
    Session session;
    int key = 0;

    explicit OpenedDeclaration(const QVariantMap& columns = {})
        : session(data.folder(), prompter) {
        if (!session.database().open(data.folder().databasePath()))
            qFatal("the test database did not open");
        session.setYears({"2004", "2005"});
        session.dictionary().LoadDictionary();
        key = data.insertDeclaration(columns);
        DeclarationRegistry(session).open(key);
        SheetRows(session.database())
            .createForNewDeclaration(session.declaration().current(), session.sheetList());
    }
};

} // namespace vora::test
