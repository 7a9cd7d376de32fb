#include "sheets/SheetListBuilder.h"

#include "sheets/Dictionary.h"
#include "store/DeclarationContext.h"
#include "store/Indicator.h"

namespace vora {

namespace {

// A sheet of a folder: its code and its node text.
struct FolderSheet {
    QString code;
    QString text;
};

NavigationFolder folderOf(int index, const QString& name, const QList<FolderSheet>& sheets) {
    NavigationFolder folder;
    folder.index = index;
    folder.name = name;
    for (const FolderSheet& sheet : sheets) {
        const int treeIndex = int(folder.nodes.size());
        folder.nodes.append(
            NavigationNode{QStringLiteral("n%1").arg(treeIndex + 1), sheet.text, sheet.code, treeIndex});
    }
    return folder;
}

QList<FolderSheet> registrationSheets() {
    return {{QStringLiteral("01"), QStringLiteral("Dados Iniciais - F01")},
            {QStringLiteral("02"), QStringLiteral("Dados Cadastrais - F02")},
            {QStringLiteral("03"),
             QStringLiteral("Dados do Representante e do Responsável pela Pessoa Jurídica - F03")}};
}

QList<FolderSheet> simplesSheets(const DeclarationContext& declaration) {
    const QString code =
        isOn(declaration.majoratedPercentages.text()) ? QStringLiteral("04B") : QStringLiteral("04A");
    return {{code, QStringLiteral("Demonstração das Receitas e do Simples a Pagar - F") + code}};
}

QList<FolderSheet> informationSheets(const DeclarationContext& declaration) {
    QList<FolderSheet> sheets;
    if (isOn(declaration.foreignAssets.text()))
        sheets.append({QStringLiteral("05"), QStringLiteral("Ativos no Exterior - F05")});
    sheets.append({QStringLiteral("06"), QStringLiteral("Identificação e Rendimentos dos Sócios - F06")});
    sheets.append({QStringLiteral("07"), QStringLiteral("Informações Gerais - F07")});
    sheets.append({QStringLiteral("08"), QStringLiteral("Compensações - F08")});
    sheets.append({QStringLiteral("09"), QStringLiteral("Exigibilidade Suspensa - F09")});
    if (isOn(declaration.refis.text()))
        sheets.append({QStringLiteral("10"), QStringLiteral("Refis - F10")});
    return sheets;
}

} // namespace

QList<NavigationFolder> SheetListBuilder::folders(const DeclarationContext& declaration) {
    return {folderOf(0, QStringLiteral("Cadastro"), registrationSheets()),
            folderOf(1, QStringLiteral("Simples"), simplesSheets(declaration)),
            folderOf(2, QStringLiteral("Informações"), informationSheets(declaration))};
}

SheetList SheetListBuilder::sheetList(const QList<NavigationFolder>& folders, const Dictionary& dictionary) {
    SheetList list;
    for (const NavigationFolder& folder : folders) {
        for (const NavigationNode& node : folder.nodes) {
            SheetListEntry entry;
            entry.code = node.sheetCode;
            entry.ordinal = int(list.size()) + 1;
            if (const SheetDefinition* sheet = dictionary.findSheet(node.sheetCode)) {
                entry.maxColumns = sheet->maxColumns;
                entry.table = sheet->table;
                entry.periodicity = sheet->periodKind;
                entry.description = sheet->description;
                entry.folder = sheet->folder;
            }
            list.append(entry);
        }
    }
    return list;
}

SheetList SheetListBuilder::build(const DeclarationContext& declaration, const Dictionary& dictionary) {
    return sheetList(folders(declaration), dictionary);
}

} // namespace vora
