/*
 * Keeps the print dialog's folder list and its checked folders in the TabImpress table, keyed by
 * the declaration's key. MontaGridPastas fills the table from the declaration's sheet list only
 * when that declaration has no rows yet, then reads them back. Verifica_Selecao sets In_Selec on
 * the chosen positions and returns every marked folder. clearMarks resets the marks, and clear
 * empties the table for all declarations. Marks stay until clearMarks or clear runs, so a second
 * Verifica_Selecao also returns the folders marked by the first.
 */
#include "print/PrintFolderChoice.h"

#include "sheets/SheetListBuilder.h"
#include "shell/Session.h"
#include "store/Database.h"
#include "store/DeclarationContext.h"

namespace vora {

PrintFolderChoice::PrintFolderChoice(Session& session)
    : session_(session) {}

QList<PrintFolder> PrintFolderChoice::MontaGridPastas(int declarationKey) {
    // Rows once made are not rebuilt, so later calls return the same folders as the first.
    if (!hasRows(declarationKey))
        addRows(declarationKey);
    return folders(declarationKey);
}

bool PrintFolderChoice::hasRows(int declarationKey) const {
    return session_.database()
        .scalar(QStringLiteral("SELECT 1 FROM TabImpress WHERE DeclaSelec = ? LIMIT 1"), {declarationKey})
        .isValid();
}

// One row per folder, at the position of its first sheet; a blank folder name gets no row.
void PrintFolderChoice::addRows(int declarationKey) {
    DeclarationContext declaration;
    // An unloadable declaration gets no rows, so folders() returns an empty list and the next call
    // tries again.
    if (!declaration.loadByKey(session_.database(), declarationKey))
        return;
    const SheetList sheets = SheetListBuilder::build(declaration, session_.dictionary());
    Transaction transaction(session_.database());
    QString previousFolder;
    for (const SheetListEntry& entry : sheets) {
        // Only a change from the previous entry starts a row, so the folders A, A, B, A give three
        // rows: A, B and A again. A blank entry still becomes previousFolder, so A, blank, A also
        // gives two A rows.
        if (entry.folder != previousFolder && !entry.folder.trimmed().isEmpty())
            session_.database().execute(
                QStringLiteral(
                    "INSERT INTO TabImpress (DeclaSelec, Nu_Pasta, Pasta, In_Selec) VALUES (?, ?, ?, 0)"),
                {declarationKey, entry.ordinal, entry.folder});
        previousFolder = entry.folder;
    }
    transaction.commit();
}

QList<PrintFolder> PrintFolderChoice::folders(int declarationKey) const {
    QSqlQuery rows = session_.database().query(
        QStringLiteral("SELECT Nu_Pasta, Pasta FROM TabImpress WHERE DeclaSelec = ? ORDER BY Nu_Pasta"),
        {declarationKey});
    QList<PrintFolder> found;
    while (nextRow(rows))
        found.append({rows.value(0).toInt(), rows.value(1).toString()});
    return found;
}

QStringList PrintFolderChoice::Verifica_Selecao(int declarationKey, const QList<int>& chosenPositions) {
    Transaction transaction(session_.database());
    // A position with no row matches nothing, and a repeated position only sets the same mark
    // again.
    for (const int position : chosenPositions)
        session_.database().execute(
            QStringLiteral("UPDATE TabImpress SET In_Selec = 1 WHERE DeclaSelec = ? AND Nu_Pasta = ?"),
            {declarationKey, position});
    transaction.commit();

    // Read after the commit, so the names include marks left by earlier calls for this
    // declaration.
    QSqlQuery rows = session_.database().query(
        QStringLiteral(
            "SELECT Pasta FROM TabImpress WHERE DeclaSelec = ? AND In_Selec = 1 ORDER BY Nu_Pasta"),
        {declarationKey});
    QStringList names;
    while (nextRow(rows))
        names.append(rows.value(0).toString());
    return names;
}

void PrintFolderChoice::clearMarks(int declarationKey) {
    Transaction transaction(session_.database());
    session_.database().execute(QStringLiteral("UPDATE TabImpress SET In_Selec = 0 WHERE DeclaSelec = ?"),
                                {declarationKey});
    transaction.commit();
}

void PrintFolderChoice::clear() {
    Transaction transaction(session_.database());
    // No WHERE clause: the rows of every declaration are deleted.
    session_.database().execute(QStringLiteral("DELETE FROM TabImpress"));
    transaction.commit();
}

} // namespace vora
