#pragma once

#include "sheets/NavigationFolder.h"
#include "sheets/SheetList.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace vora {

class Session;
class SheetArea;

// The left panel of the main window: a column of folder buttons, and below the open folder's
// button the tree of its sheets. Choosing a sheet closes the other sheet windows and shows the
// sheet's window in the sheet area. Which folders and sheets there are depends on the open
// declaration's profile.
class NavigationPanel : public QWidget {
    Q_OBJECT

public:
    // The remembered node text of a declaration opened afresh.
    static const QString kFreshStart; // "Dados Cadastrais"

    NavigationPanel(Session& session, SheetArea* sheetArea, QWidget* parent = nullptr);

    // Rebuilds the folders and the session's sheet list from the declaration context, and
    // captions the folder buttons.
    void BuildSheetList();
    // Shows the panel and opens a sheet: without the keep flag (a declaration opened afresh)
    // the first sheet of the first folder, with it the sheet remembered at the last close.
    void ShowPanel(bool keep);
    // Remembers the open folder and the text of its selected node while a sheet is shown.
    void RememberSelection();
    // Forgets the remembered sheet: the next ShowPanel starts afresh whatever its flag.
    void ForgetSelection();
    void HidePanel();
    // Empties the tree and hides it.
    void ClearTrees();
    // The open folder, selected node and current sheet return to nothing open.
    void ResetState();
    // A folder button's action: closes the sheet windows, shows the folder's tree and opens
    // its first sheet. Nothing happens while a message is on screen or when the folder is
    // open already.
    void OpenFolder(int folderIndex);
    // The tree's action: shows the window of the selected node's sheet, or only brings it to
    // the front when it is on screen already.
    void OpenSelectedSheet(int folderIndex);
    // Records the folder whose tree is visible as the open one; while the user edits and no
    // message is on screen, also puts the focus on it.
    void FocusOpenFolder();

    const QList<NavigationFolder>& folders() const { return folders_; }
    QPushButton* folderButton(int folderIndex) const { return buttons_.value(folderIndex); }
    QTreeWidget* tree() const { return tree_; }
    // The folder whose tree is visible; -1 when none is.
    int visibleFolder() const { return treeFolder_; }
    int openFolder() const { return openFolder_; }
    int selectedNode() const { return selectedNode_; }
    const QString& currentSheetCode() const { return currentSheet_; }
    int rememberedFolder() const { return rememberedFolder_; }
    const QString& rememberedNodeText() const { return rememberedNodeText_; }

    // Selects a node of the visible tree and opens its sheet, as a click on it does.
    void chooseNode(int nodeIndex);
    // Shows a sheet of the declaration as the tree does: its folder opened, its node chosen.
    // False when no folder holds the sheet or its window is not on screen afterwards (an edit
    // the store refused was kept, or the window could not be made).
    bool ShowSheet(const QString& sheetCode);

private:
    QPushButton* buttonFor(int folderIndex);
    void arrange(int openIndex);
    void fitRows();
    void openFolderAt(int folderIndex, const QString& nodeText);
    void nodeChosen(QTreeWidgetItem* item);
    void showSheet(const QString& code, const QString& nodeText);
    SheetListEntry entryFor(const QString& code, const QString& nodeText) const;
    bool isMessageOnScreen() const;

    Session& session_;
    SheetArea* sheetArea_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QList<QPushButton*> buttons_;
    QTreeWidget* tree_ = nullptr;
    QList<NavigationFolder> folders_;

    int treeFolder_ = -1;
    int openFolder_ = 0;
    int selectedNode_ = 0;
    QString currentSheet_;
    int rememberedFolder_ = 0;
    QString rememberedNodeText_ = kFreshStart;
};

} // namespace vora
