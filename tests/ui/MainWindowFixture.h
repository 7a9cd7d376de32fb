#pragma once

// Shared by the main-window tests: a session over a fresh database with the shipped
// dictionary, the main window over it, and the command dialogs answered by script.

#include "TempDataFolder.h"
#include "sheets/NavigationPanel.h"
#include "sheets/SheetArea.h"
#include "sheets/SheetWindow.h"
#include "shell/MDIVORA.h"
#include "shell/ScriptedPrompter.h"
#include "shell/Session.h"
#include "store/DeclarationListView.h"
#include "store/frmAbrir.h"
#include "store/frmConfirmaExclusao.h"
#include "store/frmExcluir.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace vora::test {

// Plays the part of the user in the command dialogs: each kind of dialog has its script;
// a dialog without one is cancelled. The deletion pause is left out.
struct ScriptedDialogs {
    std::function<int(frmAbrir&)> open;
    std::function<int(frmExcluir&)> remove;
    std::function<int(frmConfirmaExclusao&)> confirm;
    std::function<int(QDialog&)> other;
    QStringList run; // object names of the dialogs run, in order

    DialogRunner runner() {
        return [this](QDialog& dialog) {
            run.append(dialog.objectName());
            if (auto* d = qobject_cast<frmAbrir*>(&dialog); d && open)
                return open(*d);
            if (auto* d = qobject_cast<frmExcluir*>(&dialog); d && remove)
                return remove(*d);
            if (auto* d = qobject_cast<frmConfirmaExclusao*>(&dialog); d && confirm) {
                d->setHalfPauseMilliseconds(0);
                return confirm(*d);
            }
            if (other)
                return other(dialog);
            dialog.reject();
            return dialog.result();
        };
    }
};

inline void click(QDialog& dialog, const char* buttonName) {
    QPushButton* button = dialog.findChild<QPushButton*>(QLatin1String(buttonName));
    if (button && button->isEnabled())
        button->click();
}

// Chooses the line of a key in the open dialog and presses Ok.
inline std::function<int(frmAbrir&)> chooseKey(int key) {
    return [key](frmAbrir& dialog) {
        dialog.list()->setCurrentKey(key);
        click(dialog, "cmdOk");
        return dialog.result();
    };
}

class MainWindowFixture {
public:
    MainWindowFixture()
        : session(data.folder(), prompter) {
        session.database().open(data.folder().databasePath());
        session.setYears({"2004", "2005"});
        session.dictionary().LoadDictionary();
    }

    // The main window, made once the declarations of the test are stored.
    MDIVORA& window() {
        if (!window_) {
            window_ = std::make_unique<MDIVORA>(session);
            window_->setDialogRunner(dialogs.runner());
            window_->resize(1024, 700);
            window_->show();
        }
        return *window_;
    }

    int declaration(const QString& name, const QVariantMap& columns = {}) {
        QVariantMap all = columns;
        all.insert("No_Nome_Empresarial", name);
        return data.insertDeclaration(all);
    }

    void trigger(MainCommand command) { window().action(command)->trigger(); }
    void triggerAbout() { window().findChild<QAction*>("mnuSobre")->trigger(); }
    void openDeclaration(int key) {
        dialogs.open = chooseKey(key);
        trigger(MainCommand::Abrir);
    }

    NavigationPanel& panel() { return *window().navigationPanel(); }
    SheetWindow* sheetWindow() { return window().sheetArea()->currentSheetWindow(); }
    QString shownSheet() {
        SheetWindow* sheet = sheetWindow();
        return sheet ? sheet->sheetCode() : QString();
    }
    int openKey() { return session.declaration().current().key; }
    QStringList statusTexts() {
        QStringList texts;
        for (QLabel* panel : window().statusPanels())
            texts.append(panel->text());
        return texts;
    }
    QStringList nodeTexts() {
        QStringList texts;
        for (int row = 0; row < panel().tree()->topLevelItemCount(); ++row)
            texts.append(panel().tree()->topLevelItem(row)->text(0));
        return texts;
    }
    QStringList listableNames() {
        QStringList names;
        for (const ListedDeclaration& declaration : listableDeclarations(session.database()))
            names.append(declaration.name);
        return names;
    }
    bool menusEnabled() {
        for (QAction* menu : window().menuBar()->actions()) {
            if (!menu->menu()->isEnabled())
                return false;
        }
        return true;
    }

    TempDataFolder data;
    ScriptedPrompter prompter;
    Session session;
    ScriptedDialogs dialogs;

private:
    std::unique_ptr<MDIVORA> window_;
};

} // namespace vora::test
