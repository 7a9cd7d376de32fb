#include "frmDadPJ.h"

#include "EntryFieldCombo.h"
#include "EntryFieldEdit.h"
#include "SelectionTreePopup.h"
#include "shell/MDIVORA.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vora {

namespace {

using R = RegistrationSheet;

// Widths of the short fields, in characters of the field's font.
struct FieldWidth {
    const char* column;
    int characters;
};
constexpr FieldWidth kFieldWidths[] = {
    {"Co_Natureza_Juridica", 8},
    {"Co_Atividade_Economica", 13},
    {"Nu_Numero", 9},
    {"Co_UF_Logradouro", 6},
    {"Nu_CEP_UF_Logradouro", 12},
    {"Nu_DDD_Logradouro", 6},
    {"Nu_Telefone", 12},
    {"Nu_DDD_Fax", 6},
    {"Nu_Fax", 12},
    {"Nu_Caixa_Postal", 10},
    {"Co_UF_Caixa_Postal", 6},
    {"Nu_CEP_Caixa_Postal", 12},
};

QList<CodeName> ufEntries(const QStringList& ufs) {
    QList<CodeName> entries;
    for (const QString& uf : ufs)
        entries.append(CodeName{uf, QString()});
    return entries;
}

} // namespace

frmDadPJ::frmDadPJ(Session& session, const SheetListEntry& sheet, QWidget* parent)
    : EntrySheetWindow(session, sheet, parent)
    , sheet_(session.database(), session.declaration().current()) {
    setObjectName(QStringLiteral("frmDadPJ"));
    for (const SheetEntryField& field : R::fields())
        makeField(field);
    for (const FieldWidth& width : kFieldWidths)
        setWidthInCharacters(fieldWidget(QLatin1String(width.column)), width.characters);

    auto* page = new QVBoxLayout;
    page->setContentsMargins(16, 12, 16, 12);
    page->setSpacing(12);
    page->addWidget(buildCodes());
    page->addWidget(buildAddress());
    page->addStretch(1);
    setPage(page);

    connect(combo(R::AddressUf)->entryEdit(), &QLineEdit::textEdited, this, &frmDadPJ::addressUfTyped);
    connect(combo(R::AddressUf), &QComboBox::activated, this,
            [this] { addressUfTyped(combo(R::AddressUf)->currentText()); });
    connect(combo(R::Municipality), &QComboBox::activated, this, [this] { fieldLeft(R::Municipality); });

    guarded([this] {
        sheet_.load();
        const QList<CodeName> ufs = ufEntries(sheet_.ufs());
        combo(R::AddressUf)->setEntries(ufs);
        combo(R::PostOfficeBoxUf)->setEntries(ufs);
        showMunicipalities();
    });
    showRecordValues();
    showNames();
}

QWidget* frmDadPJ::buildCodes() {
    auto* codes = new QWidget;
    auto* grid = new QGridLayout(codes);
    grid->setContentsMargins(0, 0, 0, 0);
    addToGrid(grid, R::CompanyName, 0, 0, 2);
    grid->addWidget(captionOf(R::LegalNature), 1, 0);
    grid->addWidget(codeRow(R::LegalNature, legalNatureButton_, R::LegalNatureTreeTip, legalNatureName_), 1,
                    1, 1, 2);
    grid->addWidget(captionOf(R::Activity), 2, 0);
    grid->addWidget(codeRow(R::Activity, activityButton_, R::ActivityTreeTip, activityName_), 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    connect(legalNatureButton_, &QToolButton::clicked, this, &frmDadPJ::showLegalNatureTree);
    connect(activityButton_, &QToolButton::clicked, this, &frmDadPJ::showActivityTree);
    return codes;
}

// A code field, its "..." button and the name beside them.
QWidget* frmDadPJ::codeRow(const QString& column, QToolButton*& button, const QString& toolTip,
                           QLabel*& name) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fieldWidget(column));
    button = new QToolButton;
    button->setObjectName(QStringLiteral("cmd") + column);
    button->setText(QStringLiteral("..."));
    button->setToolTip(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    name = new QLabel;
    name->setObjectName(QStringLiteral("lblNome") + column);
    name->setWordWrap(true);
    name->setMinimumWidth(200);
    layout->addWidget(name, 1);
    return row;
}

QWidget* frmDadPJ::buildAddress() {
    auto* group = new QGroupBox(R::AddressGroup);
    group->setObjectName(QStringLiteral("fraEndereco"));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    addToGrid(grid, QStringLiteral("No_Logradouro"), 0, 0, 5);
    addToGrid(grid, QStringLiteral("Nu_Numero"), 0, 6);
    addToGrid(grid, QStringLiteral("No_Complemento"), 1, 0, 3);
    addToGrid(grid, QStringLiteral("No_Bairro"), 1, 4, 3);
    addToGrid(grid, R::AddressUf, 2, 0);
    addToGrid(grid, R::Municipality, 2, 2, 3);
    addToGrid(grid, QStringLiteral("Nu_CEP_UF_Logradouro"), 2, 6);
    addToGrid(grid, QStringLiteral("Nu_DDD_Logradouro"), 3, 0);
    addToGrid(grid, QStringLiteral("Nu_Telefone"), 3, 2);
    addToGrid(grid, QStringLiteral("Nu_DDD_Fax"), 3, 4);
    addToGrid(grid, QStringLiteral("Nu_Fax"), 3, 6);
    addToGrid(grid, QStringLiteral("Nu_Caixa_Postal"), 4, 0);
    addToGrid(grid, R::PostOfficeBoxUf, 4, 2);
    addToGrid(grid, QStringLiteral("Nu_CEP_Caixa_Postal"), 4, 4);
    addToGrid(grid, QStringLiteral("No_Email"), 5, 0, 7);
    for (int column : {1, 3, 5, 7})
        grid->setColumnStretch(column, 1);
    return group;
}

FieldVerdict frmDadPJ::enterValue(const QString& column, const QString& text) {
    return sheet_.enterValue(column, text);
}

void frmDadPJ::closeSheet() {
    if (!session().declaration().current().isOpen())
        return;
    sheet_.close();
    refreshStatusPanels();
}

// The context goes back to what is stored, and with it the company name on the status panel.
void frmDadPJ::discardRecord() {
    sheet_.load();
    refreshStatusPanels();
}

void frmDadPJ::fieldEntered(const QString& column) {
    if (column == R::LegalNature || column == R::Activity)
        showNames();
    else if (column == R::AddressUf)
        guarded([this] { showMunicipalities(); });
    else if (column == R::CompanyName)
        refreshStatusPanels();
}

void frmDadPJ::showNames() {
    legalNatureName_->setText(sheet_.legalNatureName());
    activityName_->setText(sheet_.activityName());
}

void frmDadPJ::showMunicipalities() {
    EntryFieldCombo* list = combo(R::Municipality);
    list->setEntries(sheet_.municipalities());
    list->setStoredValue(sheet_.value(R::Municipality));
    list->setEnabled(sheet_.isMunicipalityListEnabled());
}

void frmDadPJ::addressUfTyped(const QString& text) {
    const RegistrationSheet::UfTyping outcome = sheet_.typeAddressUf(text);
    if (outcome != RegistrationSheet::UfTyping::Unchanged)
        guarded([this] { showMunicipalities(); });
}

void frmDadPJ::showLegalNatureTree() {
    showTree(legalNatureTree_, QStringLiteral("trvNatJur"), true);
}

void frmDadPJ::showActivityTree() {
    showTree(activityTree_, QStringLiteral("trvAtEcon"), false);
}

// A tree is built on its first use, then shown as a drop-down panel below its code field.
void frmDadPJ::showTree(SelectionTreePopup*& tree, const QString& name, bool legalNature) {
    if (!tree) {
        guarded([&] {
            tree =
                new SelectionTreePopup(legalNature ? sheet_.legalNatureTree() : sheet_.activityTree(), this);
        });
        if (!tree)
            return;
        tree->setObjectName(name);
        connect(tree, &SelectionTreePopup::nodeClicked, this,
                [this, legalNature](const QString& key, const QString& text) {
                    treeNodeClicked(legalNature, {key, text, {}}, false);
                });
        connect(tree, &SelectionTreePopup::nodeChosen, this,
                [this, legalNature](const QString& key, const QString& text) {
                    treeNodeClicked(legalNature, {key, text, {}}, true);
                });
    }
    tree->showBelow(fieldWidget(legalNature ? R::LegalNature : R::Activity));
}

// A leaf puts its code and name in place and the record is saved; a group or class node
// changes nothing. Choosing a leaf (double-click, Enter) also closes the tree.
void frmDadPJ::treeNodeClicked(bool legalNature, const SelectionTreeNode& node, bool close) {
    const bool leaf = legalNature ? sheet_.chooseLegalNature(node) : sheet_.chooseActivity(node);
    if (!leaf)
        return;
    const QString& column = legalNature ? R::LegalNature : R::Activity;
    showRecordValue(column);
    showNames();
    saveRetrying();
    if (!close)
        return;
    (legalNature ? legalNatureTree_ : activityTree_)->close();
    fieldWidget(column)->setFocus(Qt::PopupFocusReason);
}

void frmDadPJ::refreshStatusPanels() {
    if (auto* main = qobject_cast<MDIVORA*>(window()))
        main->refreshStatusPanels();
}

} // namespace vora
