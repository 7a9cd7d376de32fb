#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vora {

class Session;

// One folder the print dialog offers: a row of TabImpress.
struct PrintFolder {
    int position = 0; // Nu_Pasta: the position of the folder's first sheet in the sheet list
    QString name;     // Pasta

    bool operator==(const PrintFolder&) const = default;
};

// The folder choice of the print dialog, kept in TabImpress: a declaration's folder rows are
// made the first time its folders are shown and outlive each printing; Cancelar of the dialog
// deletes them all. Every change runs in one transaction.
class PrintFolderChoice {
public:
    explicit PrintFolderChoice(Session& session);

    // MontaGridPastas: the folders of a declaration in folder order, its rows added first when
    // it has none. The folders come from the declaration's profile; none when it is not stored.
    QList<PrintFolder> MontaGridPastas(int declarationKey);

    // Verifica_Selecao: marks the chosen folders (by position) as being printed and gives the
    // names of every marked folder of the declaration in folder order.
    QStringList Verifica_Selecao(int declarationKey, const QList<int>& chosenPositions);

    // After the printing no folder of the declaration is marked any more.
    void clearMarks(int declarationKey);

    // Cancelar of the dialog: every row goes.
    void clear();

private:
    bool hasRows(int declarationKey) const;
    void addRows(int declarationKey);
    QList<PrintFolder> folders(int declarationKey) const;

    Session& session_;
};

} // namespace vora
