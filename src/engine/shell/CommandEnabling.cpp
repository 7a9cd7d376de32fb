#include "shell/CommandEnabling.h"

namespace vora {

namespace {

// Commands that need a stored declaration to work on.
bool needsListedDeclaration(MainCommand command) {
    switch (command) {
    case MainCommand::Abrir:
    case MainCommand::Excluir:
    case MainCommand::GravarEntrega:
    case MainCommand::ImprimirDeclaracao:
    case MainCommand::GravarCopia:
        return true;
    default:
        return false;
    }
}

// Commands that work on the open declaration.
bool needsOpenDeclaration(MainCommand command) {
    switch (command) {
    case MainCommand::Fechar:
    case MainCommand::VerificarPendencias:
    case MainCommand::ImprimirFicha:
        return true;
    default:
        return false;
    }
}

bool enabledByDeclarations(MainCommand command, const EnablingState& state) {
    if (state.readOnly && changesDeclarations(command))
        return false;
    if (needsOpenDeclaration(command))
        return state.declarationOpen;
    if (needsListedDeclaration(command))
        return state.declarationOpen || state.listableDeclarations > 0;
    return true;
}

} // namespace

bool changesDeclarations(MainCommand command) {
    switch (command) {
    case MainCommand::Nova:
    case MainCommand::Importar:
    case MainCommand::Excluir:
    case MainCommand::RecuperarCopia:
    case MainCommand::CopiasAutomaticas:
        return true;
    default:
        return false;
    }
}

bool menusEnabled(const EnablingState& state) {
    return !state.commandRunning && !state.editingMessage;
}

bool menuItemEnabled(MainCommand command, const EnablingState& state) {
    return menusEnabled(state) && enabledByDeclarations(command, state);
}

bool toolButtonEnabled(MainCommand command, const EnablingState& state) {
    if (state.commandRunning)
        return false;
    if (state.editingMessage)
        return command == MainCommand::Ajuda;
    // The toolbar's Gravar and Imprimir work on the open declaration only.
    if (command == MainCommand::GravarEntrega || command == MainCommand::ImprimirFicha)
        return state.declarationOpen;
    return enabledByDeclarations(command, state);
}

bool navigationVisible(const EnablingState& state) {
    return state.declarationOpen;
}

bool navigationEnabled(const EnablingState& state) {
    return state.declarationOpen && !state.editingMessage;
}

} // namespace vora
