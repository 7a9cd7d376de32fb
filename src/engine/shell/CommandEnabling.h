#pragma once

namespace vora {

// The commands of the main window that change state together.
enum class MainCommand {
    Nova,
    Abrir,
    Importar,
    Fechar,
    Excluir,
    VerificarPendencias,
    GravarEntrega,
    Transmitir,
    ImprimirDeclaracao,
    ImprimirFicha,
    Recibo,
    ConfigurarImpressao,
    Sair,
    GravarCopia,
    RecuperarCopia,
    CopiasAutomaticas,
    Ajuda, // the items of the Ajuda menu and its toolbar button
};

// What the enabling of the menus, the toolbar and the navigation panel depends on.
struct EnablingState {
    bool declarationOpen = false;
    int listableDeclarations = 0;
    bool commandRunning = false; // a command's dialog is on screen
    bool editingMessage = false; // a message of an edited sheet is on screen
    bool readOnly = false;       // the database is opened for viewing and printing only
};

// The commands that create, replace or delete stored declarations; off while the database is
// opened read-only.
bool changesDeclarations(MainCommand command);

// The menus Declaração, Ferramentas and Ajuda as a whole.
bool menusEnabled(const EnablingState& state);
// A menu item, inside an enabled menu.
bool menuItemEnabled(MainCommand command, const EnablingState& state);
// A toolbar button (the toolbar knows Nova, Abrir, Fechar, Verificar, Gravar, Imprimir,
// Transmitir, Ajuda and Sair).
bool toolButtonEnabled(MainCommand command, const EnablingState& state);
// The folder buttons and sheet trees exist only while a declaration is open.
bool navigationVisible(const EnablingState& state);
bool navigationEnabled(const EnablingState& state);

} // namespace vora
