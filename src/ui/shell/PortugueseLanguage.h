#pragma once

class QCoreApplication;
class QFileDialog;

namespace vora {

// The program speaks Portuguese whatever the system's language: the default locale is
// Brazilian Portuguese, and Qt's own dialogs and buttons take Qt's Portuguese translations
// (qtbase_pt_BR) when they are installed.
void usePortuguese(QCoreApplication& application);

// A file or folder chooser in Portuguese whatever the desktop's language: Qt's own dialog
// rather than the desktop's, its captions from Qt's translations ("Pasta:", "Procurar em:"),
// its dates as dd/mm/aaaa, a folder's type "Pasta" and sizes with a decimal comma.
void choosePortugueseFileDialog(QFileDialog& dialog);

} // namespace vora
