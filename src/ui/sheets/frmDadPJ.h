#pragma once

#include "EntrySheetWindow.h"
#include "sheets/RegistrationSheet.h"

class QLabel;
class QToolButton;

namespace vora {

class SelectionTreePopup;

// Sheet 02 "Dados Cadastrais": the company's registration data in the declaration's row. The
// legal-nature and activity codes show their names beside them and are chosen from drop-down
// trees too; the municipality list holds the municipalities of the address UF and follows it as
// it is typed. The company name reaches the main window's status panel as soon as it is left.
class frmDadPJ : public EntrySheetWindow {
    Q_OBJECT

public:
    frmDadPJ(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);

    QLabel* legalNatureName() const { return legalNatureName_; }
    QLabel* activityName() const { return activityName_; }
    QToolButton* legalNatureButton() const { return legalNatureButton_; }
    QToolButton* activityButton() const { return activityButton_; }
    // The drop-down trees; nullptr until their button was first pressed.
    SelectionTreePopup* legalNatureTree() const { return legalNatureTree_; }
    SelectionTreePopup* activityTree() const { return activityTree_; }

    // The "..." buttons' actions: the tree, built on first use, dropped down below its field.
    void showLegalNatureTree();
    void showActivityTree();

protected:
    const QList<SheetEntryField>& sheetFields() const override { return RegistrationSheet::fields(); }
    FieldVerdict enterValue(const QString& column, const QString& text) override;
    QString recordValue(const QString& column) const override { return sheet_.value(column); }
    void saveRecord() override { sheet_.save(); }
    void closeSheet() override;
    void discardRecord() override;
    void fieldEntered(const QString& column) override;

private:
    QWidget* buildCodes();
    QWidget* buildAddress();
    QWidget* codeRow(const QString& column, QToolButton*& button, const QString& toolTip, QLabel*& name);
    void showNames();
    void showMunicipalities();
    void addressUfTyped(const QString& text);
    void showTree(SelectionTreePopup*& tree, const QString& name, bool legalNature);
    void treeNodeClicked(bool legalNature, const SelectionTreeNode& node, bool close);
    void refreshStatusPanels();

    RegistrationSheet sheet_;
    QLabel* legalNatureName_ = nullptr;
    QLabel* activityName_ = nullptr;
    QToolButton* legalNatureButton_ = nullptr;
    QToolButton* activityButton_ = nullptr;
    SelectionTreePopup* legalNatureTree_ = nullptr;
    SelectionTreePopup* activityTree_ = nullptr;
};

} // namespace vora
