#pragma once

#include "ListSheetWindow.h"
#include "sheets/AssetTypeTree.h"

class QPushButton;

namespace vora {

class AssetTypePanel;
class ForeignAssetSheet;

// Sheet 05 "Ativos no Exterior": the assets held abroad. Beside the type code, the "..."
// button opens the asset-type tree and the type's name is shown; the sums of the two values
// stand at the foot of their columns.
class frmBE_RelBensExterior final : public ListSheetWindow {
    Q_OBJECT

public:
    frmBE_RelBensExterior(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);

    QPushButton* typeButton() const { return typeButton_; }
    AssetTypePanel* typePanel() const { return typePanel_; }

protected:
    QWidget* detailCell(const QString& column) override;
    bool hasColumnFooter() const override { return true; }
    QString columnFooter(const QString& column) const override;
    void editStarted() override;
    void refreshed() override;

private:
    ForeignAssetSheet& assets() const;
    void openTypeTree();
    void chooseType(const AssetTypeNode& node);

    QPushButton* typeButton_ = nullptr;
    AssetTypePanel* typePanel_ = nullptr;
};

} // namespace vora
