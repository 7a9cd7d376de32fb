#pragma once

namespace vora {

// What the message service needs from the main window while a sheet is edited: the
// navigation area (folder buttons, tree panel, declaration toolbar buttons and the menus
// Declaração, Ferramentas and Ajuda) switched off while a message is up, and the focus put
// back on the open folder of the tree afterwards.
class EditingHost {
public:
    virtual ~EditingHost() = default;
    virtual void setNavigationEnabled(bool enabled) = 0;
    virtual void focusOpenFolder() = 0;
};

} // namespace vora
