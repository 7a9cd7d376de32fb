/*
 * Lays out sheet 05's detail fields through the list-sheet base and wires the asset-type popup
 * panel. The type code, a "..." button and the type name share one detail cell. The button opens
 * the panel, a chosen node goes to the sheet, and when the panel finishes the focus returns to the
 * code field. The panel is cleared whenever an edit starts.
 */
#include "frmBE_RelBensExterior.h"

#include "AssetTypePanel.h"
#include "sheets/ForeignAssetSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vora {

namespace {

// The code field's width, in widths of the digit '0'.
constexpr int kCodeWidthInCharacters = 6;

} // namespace

frmBE_RelBensExterior::frmBE_RelBensExterior(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : ListSheetWindow(session, sheet, parent) {
    setObjectName(QStringLiteral("frmBE_RelBensExterior"));
    typePanel_ = new AssetTypePanel(this);
    connect(typePanel_, &AssetTypePanel::chosen, this, &frmBE_RelBensExterior::chooseType);
    connect(typePanel_, &AssetTypePanel::finished, this,
            [this] { fieldWidget(ForeignAssetSheet::TypeCode)->setFocus(Qt::PopupFocusReason); });
    // The columns are given in four groups; StartValue and EndValue share the last one.
    initialise({{ForeignAssetSheet::TypeCode},
                {ForeignAssetSheet::Country},
                {ForeignAssetSheet::Description},
                {ForeignAssetSheet::StartValue, ForeignAssetSheet::EndValue}});
}

ForeignAssetSheet& frmBE_RelBensExterior::assets() const {
    // Unchecked cast: this relies on the editor of this window being a ForeignAssetSheet.
    return static_cast<ForeignAssetSheet&>(editor());
}

// The type code, the "..." button of the tree and the type's name beside them.
QWidget* frmBE_RelBensExterior::detailCell(const QString& column) {
    if (column != ForeignAssetSheet::TypeCode)
        return ListSheetWindow::detailCell(column);
    QWidget* code = fieldWidget(ForeignAssetSheet::TypeCode);
    // If '0' is 7 pixels wide, the field is 7 × 6 + 12 = 54 pixels wide.
    code->setFixedWidth(code->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kCodeWidthInCharacters +
                        12);
    typeButton_ = new QPushButton(QStringLiteral("..."));
    typeButton_->setObjectName(QStringLiteral("cmdTipoBem"));
    // The button takes no focus, so Tab moves between fields past it and only the mouse opens the
    // tree.
    typeButton_->setFocusPolicy(Qt::NoFocus);
    typeButton_->setFixedWidth(typeButton_->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    connect(typeButton_, &QPushButton::clicked, this, &frmBE_RelBensExterior::openTypeTree);
    QWidget* name = fieldWidget(ForeignAssetSheet::TypeName);
    name->show();

    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(code);
    layout->addWidget(typeButton_);
    // Stretch 1 gives the name all the width left over after the code and the button.
    layout->addWidget(name, 1);
    return cell;
}

QString frmBE_RelBensExterior::columnFooter(const QString& column) const {
    return assets().footerText(column);
}

void frmBE_RelBensExterior::editStarted() {
    typePanel_->clear();
}

void frmBE_RelBensExterior::refreshed() {
    // The button works only during an edit in which the code field is enabled.
    const bool editingType = editor().isEditing() && editor().isFieldEnabled(ForeignAssetSheet::TypeCode);
    // typeButton_ exists only after detailCell has built the type cell, so that must have run
    // first.
    typeButton_->setEnabled(editingType);
    fieldWidget(ForeignAssetSheet::TypeName)->setToolTip(assets().typeNameToolTip());
}

// The tree is built at its first opening after "&Incluir" or "Al&terar".
void frmBE_RelBensExterior::openTypeTree() {
    // Outside an add or change, the button does nothing.
    if (!editor().isEditing())
        return;
    guardedRefreshing([this] {
        if (!typePanel_->isBuilt())
            typePanel_->build(assets().Monta_Arvore_TipoBem());
        QWidget* code = fieldWidget(ForeignAssetSheet::TypeCode);
        QWidget* name = fieldWidget(ForeignAssetSheet::TypeName);
        // The width runs from the code field's left edge to the name's right edge, so the panel
        // spans code, button and name.
        typePanel_->popUpUnder(code, name->geometry().right() - code->geometry().left());
    });
}

// A class node changes nothing; a type goes to the code field with its name beside it.
void frmBE_RelBensExterior::chooseType(const AssetTypeNode& node) {
    // The node is captured by value, so the step keeps its own copy.
    guardedRefreshing([this, node] {
        // The detail is redrawn only when chooseAssetType reports a change.
        if (assets().chooseAssetType(node))
            refreshDetail();
    });
}

} // namespace vora
