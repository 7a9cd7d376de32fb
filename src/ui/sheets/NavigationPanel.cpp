#include "NavigationPanel.h"

#include "SheetArea.h"
#include "SheetWindow.h"
#include "SheetWindows.h"
#include "sheets/SheetListBuilder.h"
#include "shell/Session.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vora {

namespace {

constexpr int kPanelWidth = 250;
constexpr int kNodeKeyRole = Qt::UserRole;
constexpr int kSheetCodeRole = Qt::UserRole + 1;

} // namespace

const QString NavigationPanel::kFreshStart = QStringLiteral("Dados Cadastrais");

NavigationPanel::NavigationPanel(Session& session, SheetArea* sheetArea, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , sheetArea_(sheetArea) {
    setObjectName(QStringLiteral("NavigationPanel"));
    setFixedWidth(kPanelWidth);

    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("trvFichas"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setWordWrap(true);
    tree_->setUniformRowHeights(false);
    tree_->setTextElideMode(Qt::ElideNone);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree_->header()->setSectionResizeMode(QHeaderView::Stretch);
    // Long sheet names wrap: the rows are measured again whenever the column changes width.
    connect(tree_->header(), &QHeaderView::sectionResized, this, &NavigationPanel::fitRows);
    tree_->hide();
    connect(tree_, &QTreeWidget::itemClicked, this, &NavigationPanel::nodeChosen);
    connect(tree_, &QTreeWidget::itemActivated, this, &NavigationPanel::nodeChosen);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
    arrange(-1);
    HidePanel();
}

QPushButton* NavigationPanel::buttonFor(int folderIndex) {
    while (buttons_.size() <= folderIndex) {
        const int index = int(buttons_.size());
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdPasta%1").arg(index));
        button->setMinimumHeight(28);
        button->setAutoDefault(true); // Enter on a folder button opens the folder
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QPushButton::clicked, this, [this, index] { OpenFolder(index); });
        buttons_.append(button);
    }
    return buttons_.at(folderIndex);
}

void NavigationPanel::BuildSheetList() {
    folders_ = SheetListBuilder::folders(session_.declaration().current());
    session_.sheetList() = SheetListBuilder::sheetList(folders_, session_.dictionary());
    for (const NavigationFolder& folder : folders_) {
        QPushButton* button = buttonFor(folder.index);
        button->setText(folder.name);
        button->setVisible(true);
        button->setEnabled(true);
    }
    for (int index = int(folders_.size()); index < buttons_.size(); ++index) {
        buttons_.at(index)->setVisible(false);
        buttons_.at(index)->setEnabled(false);
    }
    arrange(treeFolder_);
}

// Buttons of the folders up to the open one at the top, its tree below them filling the
// space, the buttons of the folders after it at the bottom.
void NavigationPanel::arrange(int openIndex) {
    while (layout_->count() > 0)
        delete layout_->takeAt(0);
    for (int index = 0; index < buttons_.size(); ++index) {
        layout_->addWidget(buttons_.at(index));
        if (index == openIndex)
            layout_->addWidget(tree_, 1);
    }
    if (openIndex < 0)
        layout_->addStretch(1);
}

void NavigationPanel::ShowPanel(bool keep) {
    if (!keep)
        ForgetSelection();
    ClearTrees();
    show();
    setEnabled(true);
    if (folders_.isEmpty())
        return;
    if (rememberedFolder_ < 0 || rememberedFolder_ >= folders_.size())
        ForgetSelection();
    buttonFor(rememberedFolder_)->setFocus();
    // A fresh start opens the folder as its button would; otherwise the remembered sheet.
    openFolderAt(rememberedFolder_, rememberedNodeText_ == kFreshStart ? QString() : rememberedNodeText_);
}

void NavigationPanel::RememberSelection() {
    if (!sheetArea_->hasSheetWindows() || treeFolder_ < 0)
        return;
    const QList<NavigationNode>& nodes = folders_.value(openFolder_).nodes;
    if (selectedNode_ < 0 || selectedNode_ >= nodes.size())
        return;
    rememberedFolder_ = openFolder_;
    rememberedNodeText_ = nodes.at(selectedNode_).text.toUpper();
}

void NavigationPanel::ForgetSelection() {
    rememberedFolder_ = 0;
    rememberedNodeText_ = kFreshStart;
    currentSheet_.clear();
}

void NavigationPanel::HidePanel() {
    hide();
    setEnabled(false);
}

void NavigationPanel::ClearTrees() {
    tree_->clear();
    tree_->hide();
    tree_->setEnabled(false);
    treeFolder_ = -1;
    arrange(-1);
}

void NavigationPanel::ResetState() {
    openFolder_ = 0;
    selectedNode_ = 0;
    currentSheet_.clear();
}

void NavigationPanel::OpenFolder(int folderIndex) {
    openFolderAt(folderIndex, QString());
}

// Opens a folder with the node of a text selected (compared in capitals), or its first node.
void NavigationPanel::openFolderAt(int folderIndex, const QString& nodeText) {
    if (isMessageOnScreen() || folderIndex < 0 || folderIndex >= folders_.size())
        return;
    if (!tree_->isHidden() && treeFolder_ == folderIndex)
        return;
    if (!sheetArea_->releasePendingEdit(session_.messages())) {
        sheetArea_->focusSheetWindow();
        return;
    }
    sheetArea_->closeSheetWindows();
    ClearTrees();
    const NavigationFolder& folder = folders_.at(folderIndex);
    int selected = 0;
    for (const NavigationNode& node : folder.nodes) {
        auto* item = new QTreeWidgetItem(tree_, {node.text});
        item->setData(0, kNodeKeyRole, node.key);
        item->setData(0, kSheetCodeRole, node.sheetCode);
        if (!nodeText.isEmpty() && node.text.toUpper() == nodeText.toUpper())
            selected = node.treeIndex;
    }
    treeFolder_ = folderIndex;
    openFolder_ = folderIndex;
    arrange(folderIndex);
    tree_->show();
    tree_->setEnabled(true);
    fitRows();
    if (tree_->topLevelItemCount() > 0)
        tree_->setCurrentItem(tree_->topLevelItem(selected));
    tree_->setFocus();
    OpenSelectedSheet(folderIndex);
}

// Each node as tall as its text wrapped to the tree's width.
void NavigationPanel::fitRows() {
    const int width =
        tree_->header()->sectionSize(0) - 2 * tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 4;
    if (width <= 0)
        return;
    const QFontMetrics metrics(tree_->font());
    for (int row = 0; row < tree_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = tree_->topLevelItem(row);
        const QRect text = metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, item->text(0));
        item->setSizeHint(0, QSize(width, text.height() + 8));
    }
}

void NavigationPanel::OpenSelectedSheet(int folderIndex) {
    if (isMessageOnScreen() || folderIndex != treeFolder_)
        return;
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return;
    const QString code = item->data(0, kSheetCodeRole).toString();
    if (code == currentSheet_ && sheetArea_->hasSheetWindows()) {
        selectedNode_ = tree_->indexOfTopLevelItem(item);
        sheetArea_->focusSheetWindow();
        return;
    }
    // The sheet on screen stays, with its node selected, when the user keeps an edit that
    // could not be saved.
    if (!sheetArea_->releasePendingEdit(session_.messages())) {
        tree_->setCurrentItem(tree_->topLevelItem(selectedNode_));
        sheetArea_->focusSheetWindow();
        return;
    }
    selectedNode_ = tree_->indexOfTopLevelItem(item);
    sheetArea_->closeSheetWindows();
    currentSheet_ = code;
    showSheet(code, item->text(0));
}

void NavigationPanel::chooseNode(int nodeIndex) {
    QTreeWidgetItem* item = tree_->topLevelItem(nodeIndex);
    if (!item)
        return;
    tree_->setCurrentItem(item);
    nodeChosen(item);
}

bool NavigationPanel::ShowSheet(const QString& sheetCode) {
    for (int folder = 0; folder < folders_.size(); ++folder) {
        for (const NavigationNode& node : folders_.at(folder).nodes) {
            if (node.sheetCode != sheetCode)
                continue;
            if (treeFolder_ == folder && !tree_->isHidden())
                chooseNode(node.treeIndex);
            else
                openFolderAt(folder, node.text);
            SheetWindow* shown = sheetArea_->currentSheetWindow();
            return shown && shown->sheetCode() == sheetCode;
        }
    }
    return false;
}

void NavigationPanel::nodeChosen(QTreeWidgetItem* item) {
    if (item && item == tree_->currentItem())
        OpenSelectedSheet(treeFolder_);
}

// A window that cannot be made is reported, a store failure by its cause, and the panel goes
// on without it.
void NavigationPanel::showSheet(const QString& code, const QString& nodeText) {
    try {
        sheetArea_->showSheetWindow(SheetWindows::create(session_, entryFor(code, nodeText)));
    } catch (const DatabaseError& failure) {
        session_.errors().Trata_Erro(failure);
    } catch (const std::exception& failure) {
        session_.messages().showText(QString::fromUtf8(failure.what()),
                                     MessageStyle{Buttons::Ok, Icon::Critical});
    }
}

// The sheet list's entry of a code; a sheet the dictionary lacks is titled by its node.
SheetListEntry NavigationPanel::entryFor(const QString& code, const QString& nodeText) const {
    SheetListEntry found;
    found.code = code;
    for (const SheetListEntry& entry : session_.sheetList()) {
        if (entry.code == code)
            found = entry;
    }
    if (found.description.isEmpty())
        found.description = nodeText;
    return found;
}

void NavigationPanel::FocusOpenFolder() {
    if (tree_->isHidden() || treeFolder_ < 0)
        return;
    openFolder_ = treeFolder_;
    if (isMessageOnScreen() || session_.messages().actionOrigin() != ActionOrigin::Edicao)
        return;
    buttonFor(openFolder_)->setFocus();
    tree_->setFocus();
}

bool NavigationPanel::isMessageOnScreen() const {
    return session_.messages().isMessageOnScreen();
}

} // namespace vora
