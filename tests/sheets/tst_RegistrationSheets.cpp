/*
 * Tests registration sheets 02 (RegistrationSheet) and 03 (RepresentativeSheet), their
 * SheetEntryField descriptions, and the summary of sheet 01 (InitialDataSheet). Each test runs on
 * a fresh TempDataFolder database with a declaration row inserted. Values go in through
 * enterValue, whose FieldVerdict is checked for message code and acceptance, along with the value
 * the sheet keeps and what reaches the DeclarationContext that StatusPanelTexts reads. The
 * DECLARACAO row changes only on save or close, so several tests compare the stored column before
 * and after. Look-ups, trees and field lengths are checked against the shipped code tables rather
 * than fixed counts.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "sheets/InitialDataSheet.h"
#include "sheets/RegistrationCodes.h"
#include "sheets/RegistrationSheet.h"
#include "sheets/RepresentativeSheet.h"
#include "shell/Session.h"
#include "store/DeclarationContext.h"
#include "store/StatusPanelTexts.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vora;

namespace {

// Column names come from the sheets' own constants, so the data rows below follow the sheets if a
// column is renamed.
const QString kNature = RegistrationSheet::LegalNature;
const QString kActivity = RegistrationSheet::Activity;
const QString kAddressUf = RegistrationSheet::AddressUf;
const QString kMunicipality = RegistrationSheet::Municipality;
const QString kBoxUf = RegistrationSheet::PostOfficeBoxUf;

// The expected texts of some lines of the summary, by line.
using LineTexts = QMap<int, QString>;

// The years given to StatusPanelTexts and InitialDataSheet; the summary rows expect either 2004 or
// 2005 depending on the declaration's columns.
const DeclarationYears kYears{QStringLiteral("2004"), QStringLiteral("2005")};

// A declaration open on sheet 02: its row with the given columns, its context and the sheet.
struct OpenRegistration {
    // Members are built in declaration order, so the database exists before sheet is constructed
    // on it. The body then inserts the row and sets context.key before load, so the sheet reads
    // that row.
    explicit OpenRegistration(const QVariantMap& columns = {}) {
        key = data.insertDeclaration(columns);
        context.key = key;
        sheet.load();
    }
    Database& db() { return data.database(); }
    // Reads one column straight from DECLARACAO, bypassing the sheet, to see what has actually
    // been written.
    QString stored(const QString& column) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM DECLARACAO WHERE In_Declaracao = ?").arg(column), {key})
            .toString();
    }

    test::TempDataFolder data;
    int key = 0;
    DeclarationContext context;
    RegistrationSheet sheet{data.database(), context};
};

// Gives "" when the verdict carries no message, so an empty code in a data table means "no
// message".
QString messageCode(const FieldVerdict& verdict) {
    return verdict.message ? verdict.message->code : QString();
}

// Counts the nodes exactly depth levels below the given list. Example: two groups with 3 and 4
// children give 2 at depth 0, 7 at depth 1 and 0 at depth 2 if the children have none.
int countNodes(const QList<SelectionTreeNode>& nodes, int depth) {
    int count = 0;
    for (const SelectionTreeNode& node : nodes)
        count += depth == 0 ? 1 : countNodes(node.children, depth - 1);
    return count;
}

// Walks the tree depth-first, parents before children, so keys from every level end up in one list
// for the uniqueness checks.
void collectKeys(const QList<SelectionTreeNode>& nodes, QStringList& keys) {
    for (const SelectionTreeNode& node : nodes) {
        keys.append(node.key);
        collectKeys(node.children, keys);
    }
}

// Returns the first node in depth-first order whose text starts with prefix, or nullptr if there
// is none. The pointer points into nodes and is valid only while that list lives.
const SelectionTreeNode* findByText(const QList<SelectionTreeNode>& nodes, const QString& prefix) {
    for (const SelectionTreeNode& node : nodes) {
        if (node.text.startsWith(prefix))
            return &node;
        if (const SelectionTreeNode* found = findByText(node.children, prefix))
            return found;
    }
    return nullptr;
}

} // namespace

class TestRegistrationSheets : public QObject {
    Q_OBJECT

private slots:
    // ---- sheet 02: checks on leaving a field --------------------------------------------

    void codeChecks_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name");

        // The name the sheet must keep when a refused entry leaves the stored 2062 in place.
        const QString limitada = "Sociedade Empresária Limitada";
        // stored is the column value before typing, typed the new entry, code the expected message
        // ("" for none), and value and name what the sheet then holds. A refused entry keeps the
        // old code and its name, and an emptied field clears both without a message.
        QTest::newRow("nature found") << kNature << "2062"
                                      << "2135"
                                      << ""
                                      << "2135"
                                      << "Empresário (Individual)";
        // The heading code 0000, an unknown code and an incomplete one are all refused with the
        // same code, 000200.
        QTest::newRow("nature heading 0000") << kNature << "2062"
                                             << "0000"
                                             << "000200"
                                             << "2062" << limitada;
        QTest::newRow("nature unknown") << kNature << "2062"
                                        << "9999"
                                        << "000200"
                                        << "2062" << limitada;
        QTest::newRow("nature incomplete") << kNature << "2062"
                                           << "213"
                                           << "000200"
                                           << "2062" << limitada;
        // When nothing was stored, a refusal leaves the field and its name empty.
        QTest::newRow("nature refused, none before") << kNature << ""
                                                     << "0000"
                                                     << "000200"
                                                     << ""
                                                     << "";
        QTest::newRow("nature emptied") << kNature << "2062"
                                        << ""
                                        << ""
                                        << ""
                                        << "";

        const QString cereais = "Cultivo de cereais para grãos";
        QTest::newRow("activity found") << kActivity << "0111200"
                                        << "0112000"
                                        << ""
                                        << "0112000"
                                        << "Cultivo de algodão herbáceo";
        // Activity codes follow the same rules as natures, with refusals reported as 000230.
        QTest::newRow("activity heading 0000000") << kActivity << "0111200"
                                                  << "0000000"
                                                  << "000230"
                                                  << "0111200" << cereais;
        QTest::newRow("activity unknown") << kActivity << "0111200"
                                          << "1234567"
                                          << "000230"
                                          << "0111200" << cereais;
        QTest::newRow("activity emptied") << kActivity << "0111200"
                                          << ""
                                          << ""
                                          << ""
                                          << "";
    }

    void codeChecks() {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, value);
        QFETCH(QString, name);

        // The row is created with the column already stored, so a refusal can be seen to keep the
        // old value.
        OpenRegistration open({{column, stored}});
        const FieldVerdict verdict = open.sheet.enterValue(column, typed);
        QCOMPARE(messageCode(verdict), code);
        QCOMPARE(verdict.accepted, code.isEmpty());
        // Every refusal message names the column it came from and uses the critical icon.
        if (verdict.message) {
            QCOMPARE(verdict.message->column, column);
            QCOMPARE(verdict.message->style().icon, Icon::Critical);
        }
        QCOMPARE(open.sheet.value(column), value);
        // The context copy of the code must match the sheet's value, so accepted entries reach
        // other readers of the context and refused ones do not.
        const bool nature = column == kNature;
        QCOMPARE(nature ? open.sheet.legalNatureName() : open.sheet.activityName(), name);
        QCOMPARE(nature ? open.context.legalNatureCode.trimmed() : open.context.activityCode.trimmed(),
                 value);
    }

    void ufChecks_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("value");

        // A UF typed in any case is kept in upper case; unknown UFs are refused with 000270 and
        // the previous value stays.
        QTest::newRow("address valid, typed in lower case") << kAddressUf << "SP"
                                                            << "rj"
                                                            << ""
                                                            << "RJ";
        QTest::newRow("address unknown") << kAddressUf << "SP"
                                         << "XX"
                                         << "000270"
                                         << "SP";
        QTest::newRow("address emptied") << kAddressUf << "SP"
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("box valid") << kBoxUf << "MG"
                                   << "BA"
                                   << ""
                                   << "BA";
        QTest::newRow("box unknown") << kBoxUf << "MG"
                                     << "ZZ"
                                     << "000270"
                                     << "MG";
        QTest::newRow("box unknown, none valid before") << kBoxUf << ""
                                                        << "ZZ"
                                                        << "000270"
                                                        << "";
        QTest::newRow("box emptied") << kBoxUf << "MG"
                                     << ""
                                     << ""
                                     << "";
    }

    void ufChecks() {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, value);

        OpenRegistration open({{column, stored}});
        const FieldVerdict verdict = open.sheet.enterValue(column, typed);
        QCOMPARE(messageCode(verdict), code);
        QCOMPARE(verdict.accepted, code.isEmpty());
        QCOMPARE(open.sheet.value(column), value);
        // Only the address UF is copied into the context, so only that column is checked there.
        if (column == kAddressUf)
            QCOMPARE(open.context.addressUf.trimmed(), value);
    }

    // On refusal the box UF falls back to the last accepted value in this session, PE, not the
    // value stored in the row, MG.
    void refusedBoxUfGoesBackToTheLastValidOne() {
        OpenRegistration open({{kBoxUf, "MG"}});
        QVERIFY(open.sheet.enterValue(kBoxUf, "PE").accepted);
        QCOMPARE(messageCode(open.sheet.enterValue(kBoxUf, "QQ")), QString("000270"));
        QCOMPARE(open.sheet.value(kBoxUf), QString("PE"));
    }

    // ---- sheet 02: UF and municipalities ------------------------------------------------

    void changingTheAddressUfListsItsMunicipalities() {
        // With a UF stored, the municipality list starts enabled and holds the stored
        // municipality.
        OpenRegistration open({{kAddressUf, "SP"}, {kMunicipality, "7107"}});
        QVERIFY(open.sheet.isMunicipalityListEnabled());
        QCOMPARE(open.sheet.value(kMunicipality), QString("7107"));

        // A different UF empties the municipality and limits the list to that UF's rows in
        // CB_MUNICIPIO, so its size must equal the table count.
        QVERIFY(open.sheet.enterValue(kAddressUf, "RJ").accepted);
        QCOMPARE(open.sheet.value(kMunicipality), QString());
        const QList<CodeName> listed = open.sheet.municipalities();
        const int inRj = open.db().scalar("SELECT COUNT(*) FROM CB_MUNICIPIO WHERE Co_UF = 'RJ'").toInt();
        QCOMPARE(listed.size(), inRj);
        QVERIFY(listed.contains(CodeName{"6001", "Rio de Janeiro"}));
        QVERIFY(!listed.contains(CodeName{"7107", "São Paulo"}));

        // A municipality from another UF is refused with 000280 and not kept; one from the listed
        // UF is accepted.
        QCOMPARE(messageCode(open.sheet.enterValue(kMunicipality, "7107")), QString("000280"));
        QCOMPARE(open.sheet.value(kMunicipality), QString());
        QVERIFY(open.sheet.enterValue(kMunicipality, "6001").accepted);
        QCOMPARE(open.sheet.value(kMunicipality), QString("6001"));
    }

    void theSameUfKeepsItsMunicipality() {
        OpenRegistration open({{kAddressUf, "SP"}, {kMunicipality, "7107"}});
        // The comparison ignores case, so "sp" counts as the same UF and the municipality
        // survives.
        QVERIFY(open.sheet.enterValue(kAddressUf, "sp").accepted);
        QCOMPARE(open.sheet.value(kMunicipality), QString("7107"));
    }

    // A refused UF leaves the list and municipality as they were. An empty UF is accepted but
    // disables and empties the list and clears the municipality, after which any municipality is
    // refused.
    void emptyOrRefusedAddressUf() {
        OpenRegistration open({{kAddressUf, "SP"}, {kMunicipality, "7107"}});
        QVERIFY(!open.sheet.enterValue(kAddressUf, "XY").accepted);
        QVERIFY(open.sheet.isMunicipalityListEnabled());
        QCOMPARE(open.sheet.value(kMunicipality), QString("7107"));

        QVERIFY(open.sheet.enterValue(kAddressUf, "").accepted);
        QVERIFY(!open.sheet.isMunicipalityListEnabled());
        QVERIFY(open.sheet.municipalities().isEmpty());
        QCOMPARE(open.sheet.value(kMunicipality), QString());
        QCOMPARE(messageCode(open.sheet.enterValue(kMunicipality, "7107")), QString("000280"));
    }

    // typeAddressUf is called once per keystroke with the text typed so far. A partial text gives
    // Disabled, a complete new UF gives Reloaded, and repeating the same text gives Unchanged.
    void typingTheAddressUf_data() {
        QTest::addColumn<QStringList>("keystrokes");
        QTest::addColumn<QList<int>>("outcomes");
        QTest::addColumn<QString>("municipality");

        using T = RegistrationSheet::UfTyping;
        QTest::newRow("another UF") << QStringList{"R", "RJ", "RJ"}
                                    << QList<int>{int(T::Disabled), int(T::Reloaded), int(T::Unchanged)}
                                    << "";
        // Returning to the starting UF after a partial one reloads the list, yet municipality 7107
        // remains.
        QTest::newRow("back to the same UF")
            << QStringList{"S", "SP"} << QList<int>{int(T::Disabled), int(T::Reloaded)} << "7107";
        // An unknown UF only disables the list; the municipality is not cleared.
        QTest::newRow("unknown UF") << QStringList{"XX"} << QList<int>{int(T::Disabled)} << "7107";
        QTest::newRow("unchanged") << QStringList{"SP"} << QList<int>{int(T::Unchanged)} << "7107";
    }

    void typingTheAddressUf() {
        QFETCH(QStringList, keystrokes);
        QFETCH(QList<int>, outcomes);
        QFETCH(QString, municipality);

        OpenRegistration open({{kAddressUf, "SP"}, {kMunicipality, "7107"}});
        // UfTyping travels through the data table as int, so QList<int> needs no extra metatype
        // registration.
        for (qsizetype i = 0; i < keystrokes.size(); ++i)
            QCOMPARE(int(open.sheet.typeAddressUf(keystrokes.at(i))), outcomes.at(i));
        QCOMPARE(open.sheet.value(kMunicipality), municipality);
    }

    // ufs() returns all 27 UFs, with AC first.
    void ufListInCodeOrder() {
        OpenRegistration open;
        const QStringList ufs = open.sheet.ufs();
        QCOMPARE(ufs.size(), 27);
        QCOMPARE(ufs.first(), QString("AC"));
        QVERIFY(ufs.contains("SP"));
    }

    // ---- sheet 02: look-ups and trees ---------------------------------------------------

    void lookUpsByCode_data() {
        QTest::addColumn<bool>("nature");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name"); // empty: not found

        // Look-ups trim blanks around the code; heading codes, unknown codes and empty codes all
        // count as not found.
        QTest::newRow("nature found") << true << "2062"
                                      << "Sociedade Empresária Limitada";
        QTest::newRow("nature with blanks") << true << " 2076 "
                                            << "Sociedade Empresária em Nome Coletivo";
        QTest::newRow("nature not found") << true << "9999"
                                          << "";
        QTest::newRow("nature heading") << true << "0000"
                                        << "";
        QTest::newRow("nature empty") << true << ""
                                      << "";
        QTest::newRow("activity found") << false << "0111200"
                                        << "Cultivo de cereais para grãos";
        QTest::newRow("activity not found") << false << "0111201"
                                            << "";
        QTest::newRow("activity heading") << false << "0000000"
                                          << "";
        QTest::newRow("activity empty") << false << ""
                                        << "";
    }

    void lookUpsByCode() {
        QFETCH(bool, nature);
        QFETCH(QString, code);
        QFETCH(QString, name);

        test::TempDataFolder data;
        const RegistrationCodes codes(data.database());
        // Both look-ups return std::optional, and nullopt means the code was not found.
        const std::optional<QString> found =
            nature ? codes.Busca_Natureza_Juridica(code) : codes.Busca_Atividade(code);
        QCOMPARE(found.has_value(), !name.isEmpty());
        if (found)
            QCOMPARE(*found, name);
    }

    // The tree has two levels: each 0000 row of CB_NATUREZA_JURIDICA is a group and every other
    // row is a leaf under a group, with nothing deeper.
    void legalNatureTreeFromTheShippedTable() {
        test::TempDataFolder data;
        Database& db = data.database();
        const QList<SelectionTreeNode> tree = RegistrationCodes(db).Monta_Arvore_NatJur();

        QCOMPARE(tree.size(),
                 db.scalar("SELECT COUNT(*) FROM CB_NATUREZA_JURIDICA WHERE Co_Natureza_Juridica = '0000'")
                     .toInt());
        QCOMPARE(countNodes(tree, 1),
                 db.scalar("SELECT COUNT(*) FROM CB_NATUREZA_JURIDICA WHERE Co_Natureza_Juridica <> '0000'")
                     .toInt());
        QCOMPARE(countNodes(tree, 2), 0);
        // The first group's key is NJ1, and its first leaf text is the code, " - " and the name.
        QCOMPARE(tree.first().key, QString("NJ1"));
        QCOMPARE(tree.first().text, QString("Administração Pública"));
        QCOMPARE(tree.first().children.first().text,
                 QString("1015 - Órgão Público do Poder Executivo Federal"));

        static const QRegularExpression leafText("^\\d{4} - \\S");
        for (const SelectionTreeNode& group : tree) {
            QVERIFY(!RegistrationCodes::isLegalNatureLeaf(group.key));
            QVERIFY(!group.children.isEmpty());
            QString previousCode;
            for (const SelectionTreeNode& nature : group.children) {
                QVERIFY2(leafText.match(nature.text).hasMatch(), qPrintable(nature.text));
                // A leaf key is "NJGR" followed by its group key without the "NJ" prefix; for
                // example, the leaves of group NJ1 begin NJGR1.
                QVERIFY(nature.key.startsWith("NJGR" + group.key.mid(2)));
                QVERIFY(RegistrationCodes::isLegalNatureLeaf(nature.key));
                // Leaf codes strictly increase within a group. Comparing the 4-digit code strings
                // gives the same order as comparing them as numbers.
                QVERIFY(nature.text.left(4) > previousCode);
                previousCode = nature.text.left(4);
            }
        }
        QStringList keys;
        collectKeys(tree, keys);
        // Keys are unique across the whole tree, so the set built from them has as many entries as
        // the list.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }

    // The tree has three levels: division rows (activity 0000000 and class 00), class rows
    // (activity 0000000 and any other class), and then every real activity.
    void activityTreeFromTheShippedTable() {
        test::TempDataFolder data;
        Database& db = data.database();
        const QList<SelectionTreeNode> tree = RegistrationCodes(db).Monta_Arvore_AtEcon();

        const auto count = [&db](const char* condition) {
            return db
                .scalar(QStringLiteral("SELECT COUNT(*) FROM CB_ATIVIDADE_ECONOMICA WHERE %1").arg(condition))
                .toInt();
        };
        QCOMPARE(tree.size(), count("Co_Atividade = '0000000' AND Co_Classe = '00'"));
        QCOMPARE(countNodes(tree, 1), count("Co_Atividade = '0000000' AND Co_Classe <> '00'"));
        QCOMPARE(countNodes(tree, 2), count("Co_Atividade <> '0000000'"));
        QCOMPARE(countNodes(tree, 3), 0);
        QVERIFY(tree.first().key.startsWith("AEGR01"));
        QVERIFY(tree.first().text.startsWith("Divisão 01 - "));

        static const QRegularExpression leafText("^\\d{7} - \\S");
        for (const SelectionTreeNode& group : tree) {
            QVERIFY(!RegistrationCodes::isActivityLeaf(group.key));
            for (const SelectionTreeNode& classNode : group.children) {
                QVERIFY(classNode.key.startsWith("AECL"));
                QVERIFY(!RegistrationCodes::isActivityLeaf(classNode.key));
                // A class key is "AECL" followed by a 5-character class code. Its first two
                // characters are the division digits at positions 4 and 5 of the group key, for
                // example 01 from AEGR01.
                const QString classCode = classNode.key.mid(4, 5);
                QCOMPARE(classCode.left(2), group.key.mid(4, 2));
                for (const SelectionTreeNode& activity : classNode.children) {
                    QVERIFY2(leafText.match(activity.text).hasMatch(), qPrintable(activity.text));
                    QVERIFY(RegistrationCodes::isActivityLeaf(activity.key));
                    // An activity's key carries its class code at the same position, and its text
                    // begins with it; text "0111200 - …" gives class 01112.
                    QCOMPARE(activity.key.mid(4, 5), classCode);
                    QCOMPARE(activity.text.left(5), classCode);
                }
            }
        }
        QStringList keys;
        collectKeys(tree, keys);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }

    void choosingALegalNatureLeaf() {
        OpenRegistration open({{kNature, "2062"}});
        const QList<SelectionTreeNode>& tree = open.sheet.legalNatureTree();
        // tree.at(1) is a group, and choosing it is refused without touching the stored code.
        QVERIFY(!open.sheet.chooseLegalNature(tree.at(1)));
        QCOMPARE(open.sheet.value(kNature), QString("2062"));

        const SelectionTreeNode* leaf = findByText(tree, "2135 - ");
        QVERIFY(leaf);
        // Choosing a leaf sets the sheet value, the name, and the context's code and description
        // together.
        QVERIFY(open.sheet.chooseLegalNature(*leaf));
        QCOMPARE(open.sheet.value(kNature), QString("2135"));
        QCOMPARE(open.sheet.legalNatureName(), QString("Empresário (Individual)"));
        QCOMPARE(open.context.legalNatureCode.trimmed(), QString("2135"));
        QCOMPARE(open.context.legalNatureDescription.trimmed(), QString("Empresário (Individual)"));
    }

    void choosingAnActivityLeafCutsItsName() {
        OpenRegistration open({{kActivity, "0111200"}});
        const QList<SelectionTreeNode>& tree = open.sheet.activityTree();
        // Both a division node and a class node are refused; only activity leaves can be chosen.
        QVERIFY(!open.sheet.chooseActivity(tree.first()));
        QVERIFY(!open.sheet.chooseActivity(tree.first().children.first()));
        QCOMPARE(open.sheet.value(kActivity), QString("0111200"));

        // Picks the activity with the longest name in the table, which must exceed 110 characters,
        // and expects activityName to equal that table name after choosing it.
        QSqlQuery longest =
            open.db().query("SELECT Co_Atividade, No_Atividade FROM CB_ATIVIDADE_ECONOMICA "
                            "WHERE Co_Atividade <> '0000000' ORDER BY length(No_Atividade) DESC");
        QVERIFY(longest.next());
        const QString code = longest.value(0).toString();
        const QString name = longest.value(1).toString();
        QVERIFY(name.size() > 110);

        const SelectionTreeNode* leaf = findByText(tree, code + " - ");
        QVERIFY(leaf);
        QVERIFY(open.sheet.chooseActivity(*leaf));
        QCOMPARE(open.sheet.value(kActivity), code);
        QCOMPARE(open.sheet.activityName(), name);
        QCOMPARE(open.context.activityCode.trimmed(), code);
    }

    // ---- sheet 02: context, load and save -----------------------------------------------

    void loadingNamesTheStoredCodes() {
        // Loading names the stored codes, and a lower-case stored UF reaches the context in upper
        // case and enables the municipality list.
        OpenRegistration open({{kNature, "2062"}, {kActivity, "0111200"}, {kAddressUf, "rj"}});
        QCOMPARE(open.sheet.legalNatureName(), QString("Sociedade Empresária Limitada"));
        QCOMPARE(open.sheet.activityName(), QString("Cultivo de cereais para grãos"));
        QCOMPARE(open.context.addressUf.trimmed(), QString("RJ"));
        QVERIFY(open.sheet.isMunicipalityListEnabled());
    }

    void companyNameReachesTheMainWindowThroughTheContext() {
        OpenRegistration open({{"No_Nome_Empresarial", "ANTIGA LTDA"}});
        QCOMPARE(StatusPanelTexts::of(open.context, kYears).companyToolTip, QString("ANTIGA LTDA"));
        // enterValue updates the context at once, so the status panel tooltip changes, but the row
        // keeps the old name until close writes it.
        QVERIFY(open.sheet.enterValue("No_Nome_Empresarial", "NOVA COMERCIO LTDA").accepted);
        QCOMPARE(StatusPanelTexts::of(open.context, kYears).companyToolTip, QString("NOVA COMERCIO LTDA"));
        QCOMPARE(open.stored("No_Nome_Empresarial"), QString("ANTIGA LTDA"));

        open.sheet.close();
        QCOMPARE(open.stored("No_Nome_Empresarial"), QString("NOVA COMERCIO LTDA"));
        QCOMPARE(open.context.companyName.trimmed(), QString("NOVA COMERCIO LTDA"));
    }

    void closingReloadsTheContextFromTheRow() {
        OpenRegistration open({{kNature, "2062"}});
        // An in-memory change to the context does not survive close, which reloads every context
        // field from the stored row.
        open.context.cnpj = QStringLiteral("00000000000000");
        open.sheet.close();
        QCOMPARE(open.context.cnpj.trimmed(), QString("12345678000195"));
        QCOMPARE(open.context.legalNatureDescription.trimmed(), QString("Sociedade Empresária Limitada"));
    }

    void registrationRoundTrip() {
        OpenRegistration open;
        const QList<QPair<QString, QString>> entries{
            {"No_Nome_Empresarial", "ALFA COMÉRCIO LTDA"},
            {kNature, "2062"},
            {kActivity, "0111200"},
            {"No_Logradouro", "Rua das Flores"},
            {"Nu_Numero", "12A"},
            {"No_Complemento", "sala 3"},
            {"No_Bairro", "Centro"},
            {kAddressUf, "SP"},
            {kMunicipality, "6291"},
            {"Nu_CEP_UF_Logradouro", "13010000"},
            {"Nu_DDD_Logradouro", "19"},
            {"Nu_Telefone", "32321000"},
            {"Nu_DDD_Fax", "19"},
            {"Nu_Fax", "32321001"},
            {"Nu_Caixa_Postal", "1234"},
            {kBoxUf, "SP"},
            {"Nu_CEP_Caixa_Postal", "13010970"},
            {"No_Email", "contato@alfa.com.br"},
        };
        // The entry list must cover every field of the sheet, so a new field without an entry here
        // makes this count fail.
        QCOMPARE(entries.size(), RegistrationSheet::fields().size());
        for (const auto& [column, value] : entries)
            QVERIFY2(open.sheet.enterValue(column, value).accepted, qPrintable(column));
        open.sheet.save();
        QCOMPARE(open.stored("Nu_CEP_UF_Logradouro"), QString("13010000"));
        // save also stores In_Operacao as "0" next to the entered fields.
        QCOMPARE(open.stored("In_Operacao"), QString("0"));

        // A new context and sheet read the saved row back; both the whole record and each value
        // must match what was entered.
        DeclarationContext reloaded;
        reloaded.key = open.key;
        RegistrationSheet again(open.db(), reloaded);
        QVERIFY(again.load());
        QCOMPARE(again.record(), open.sheet.record());
        for (const auto& [column, value] : entries)
            QCOMPARE(again.value(column), value);
    }

    // A sheet looked at and closed writes nothing: it closes on a database it may only read.
    void closingAnUnchangedSheetWritesNothing() {
        OpenRegistration open({{kNature, "2062"}});
        Database viewer;
        QVERIFY(viewer.open(open.data.folder().databasePath(), Database::Access::ReadOnly));
        DeclarationContext context;
        context.key = open.key;
        RegistrationSheet viewed(viewer, context);
        QVERIFY(viewed.load());
        viewed.close();
        QCOMPARE(context.legalNatureCode.trimmed(), QString("2062"));
        // The read-only database throws DatabaseError only once a change is saved, which shows
        // that the earlier close of the unchanged sheet did not try to write.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, {
            viewed.enterValue("No_Bairro", "Centro");
            viewed.save();
        });
    }

    void loadWithoutAnOpenDeclaration() {
        test::TempDataFolder data;
        DeclarationContext context;
        // load fails both without a key (0) and with a key that has no declaration row.
        QVERIFY(!RegistrationSheet(data.database(), context).load());
        context.key = 999;
        QVERIFY(!RegistrationSheet(data.database(), context).load());
    }

    // ---- sheet 03 -----------------------------------------------------------------------

    void cpfChecks_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("value");

        const QString rep = RepresentativeSheet::RepresentativeCpf;
        const QString acc = RepresentativeSheet::AccountantCpf;
        // Critica_CPF_Responsaveis is called directly with the column's tag. A wrong check digit,
        // all zeros or too few digits are refused with 000490 and keep the old value. Changing a
        // stored representative CPF is accepted with 000470, while the accountant's CPF changes
        // silently.
        QTest::newRow("representative emptied") << rep << "12345678909"
                                                << ""
                                                << "" << true << "";
        QTest::newRow("representative check digit wrong") << rep << "12345678909"
                                                          << "12345678900"
                                                          << "000490" << false << "12345678909";
        QTest::newRow("representative all zeros") << rep << ""
                                                  << "00000000000"
                                                  << "000490" << false << "";
        QTest::newRow("representative too short") << rep << ""
                                                  << "1234567890"
                                                  << "000490" << false << "";
        QTest::newRow("representative repeated ones, first entry") << rep << ""
                                                                   << "11111111111"
                                                                   << "" << true << "11111111111";
        QTest::newRow("representative changed") << rep << "12345678909"
                                                << "11111111111"
                                                << "000470" << true << "11111111111";
        QTest::newRow("representative unchanged") << rep << "12345678909"
                                                  << "12345678909"
                                                  << "" << true << "12345678909";
        QTest::newRow("accountant changed") << acc << "12345678909"
                                            << "11111111111"
                                            << "" << true << "11111111111";
        QTest::newRow("accountant check digit wrong") << acc << "11111111111"
                                                      << "11111111112"
                                                      << "000490" << false << "11111111111";
    }

    void cpfChecks() {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(bool, accepted);
        QFETCH(QString, value);

        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        // The REPRESENTANTE_RESPONSAVEL row holds only the declaration key and the column under
        // test.
        data.database().execute(
            QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, %1) VALUES (?, ?)")
                .arg(column),
            {key, stored});
        RepresentativeSheet sheet(data.database(), key);
        sheet.load();
        const FieldVerdict verdict =
            sheet.Critica_CPF_Responsaveis(RepresentativeSheet::cpfTag(column), typed);
        QCOMPARE(messageCode(verdict), code);
        QCOMPARE(verdict.accepted, accepted);
        // A message is marked as information exactly when the value was accepted, so refusals are
        // never informational.
        if (verdict.message)
            QCOMPARE(verdict.message->information, accepted);
        QCOMPARE(sheet.value(column), value);
    }

    void representativeCpfChangeIsAnnouncedOnce() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        data.database().execute("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, Nu_CPF_Representante) "
                                "VALUES (?, '12345678909')",
                                {key});
        RepresentativeSheet sheet(data.database(), key);
        sheet.load();
        const QString rep = RepresentativeSheet::RepresentativeCpf;
        // The 000470 notice appears once: entering the same new CPF again gives no message.
        QCOMPARE(messageCode(sheet.enterValue(rep, "11111111111")), QString("000470"));
        QCOMPARE(messageCode(sheet.enterValue(rep, "11111111111")), QString());
    }

    void crcUfCheck() {
        test::TempDataFolder data;
        const int key = data.insertDeclaration();
        RepresentativeSheet sheet(data.database(), key);
        sheet.load();
        const QString crcUf = RepresentativeSheet::CrcUf;
        // The CRC UF is upper-cased when accepted, and an unknown UF is refused with 000270 while
        // PR stays.
        QVERIFY(sheet.enterValue(crcUf, "pr").accepted);
        QCOMPARE(sheet.value(crcUf), QString("PR"));
        const FieldVerdict refused = sheet.enterValue(crcUf, "ZZ");
        QCOMPARE(messageCode(refused), QString("000270"));
        QVERIFY(!refused.accepted);
        QCOMPARE(sheet.value(crcUf), QString("PR"));
    }

    // Looking at the sheet of a declaration without its row writes nothing; the first change
    // saved adds the row.
    void representativeRowIsCreatedOnTheFirstChangeAndRoundTrips() {
        test::TempDataFolder data;
        Database& db = data.database();
        const int key = data.insertDeclaration();
        // Counts this declaration's rows in REPRESENTANTE_RESPONSAVEL, to see when save inserts
        // one.
        const auto rows = [&] {
            return db.scalar("SELECT COUNT(*) FROM REPRESENTANTE_RESPONSAVEL WHERE In_Declaracao = ?", {key})
                .toInt();
        };
        RepresentativeSheet sheet(db, key);
        sheet.load();
        // Saving right after load, with nothing changed, must leave the table without a row.
        sheet.save();
        QCOMPARE(rows(), 0);

        const QList<QPair<QString, QString>> entries{
            {"No_Representante", "JOSÉ DA SILVA"},   {"Nu_CPF_Representante", "12345678909"},
            {"Nu_DDD_Telefone_Representante", "11"}, {"Nu_Telefone_Representante", "55550000"},
            {"Nu_Ramal_Representante", "123"},       {"Nu_DDD_Fax_Representante", "11"},
            {"Nu_Fax_Representante", "55550001"},    {"No_Email_Representante", "jose@alfa.com.br"},
            {"No_Responsavel", "MARIA SOUZA"},       {"Nu_CPF_Responsavel", "11111111111"},
            {"Nu_CRC_Responsavel", "SP-123456/O-7"}, {"Co_UF_CRC_Responsavel", "SP"},
            {"Nu_DDD_Telefone_Responsavel", "21"},   {"Nu_Telefone_Responsavel", "22220000"},
            {"Nu_Ramal_Responsavel", "9"},           {"Nu_DDD_Fax_Responsavel", "21"},
            {"Nu_Fax_Responsavel", "22220001"},      {"No_Email_Responsavel", "maria@contab.com.br"},
        };
        // The entry list must cover every field of sheet 03.
        QCOMPARE(entries.size(), RepresentativeSheet::fields().size());
        for (const auto& [column, value] : entries)
            QVERIFY2(sheet.enterValue(column, value).accepted, qPrintable(column));
        sheet.save();
        QCOMPARE(rows(), 1);

        RepresentativeSheet again(db, key);
        again.load();
        // Loading again must not add a second row.
        QCOMPARE(rows(), 1);
        QCOMPARE(again.record(), sheet.record());
        for (const auto& [column, value] : entries)
            QCOMPARE(again.value(column), value);
    }

    // ---- fields: key filters, masks, lengths --------------------------------------------

    void keyFilters_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<QChar>("received"); // null: refused

        // A null QChar as the expected result means the filter refuses the key.
        const QChar refused;
        // Each column filters keys by its kind: digits only, upper-cased letters for UFs, accented
        // text that takes ç but refuses ñ and *, and e-mail characters that take @ but refuse ç.
        QTest::newRow("digits take a digit") << "Nu_Telefone" << QChar('7') << QChar('7');
        QTest::newRow("digits refuse a letter") << "Nu_Telefone" << QChar('a') << refused;
        QTest::newRow("digits refuse a blank") << "Nu_DDD_Fax" << QChar(' ') << refused;
        QTest::newRow("masked code refuses its literal") << kNature << QChar('-') << refused;
        QTest::newRow("CPF takes only digits") << "Nu_CPF_Responsavel" << QChar('.') << refused;
        QTest::newRow("UF upper-cases") << kAddressUf << QChar('s') << QChar('S');
        QTest::newRow("UF refuses a digit") << "Co_UF_CRC_Responsavel" << QChar('1') << refused;
        QTest::newRow("text takes ç") << "No_Logradouro" << QChar(u'ç') << QChar(u'ç');
        QTest::newRow("text refuses *") << "No_Nome_Empresarial" << QChar('*') << refused;
        QTest::newRow("text refuses ñ") << "No_Bairro" << QChar(u'ñ') << refused;
        QTest::newRow("e-mail takes @") << "No_Email" << QChar('@') << QChar('@');
        QTest::newRow("e-mail refuses ç") << "No_Email_Representante" << QChar(u'ç') << refused;
        // Backspace (8) passes every filter, while delete (127) and tab (9) are refused.
        QTest::newRow("backspace passes") << "Nu_Fax" << QChar(8) << QChar(8);
        QTest::newRow("delete is discarded") << "No_Complemento" << QChar(127) << refused;
        QTest::newRow("tab is discarded") << "No_Complemento" << QChar(9) << refused;
        // The municipality is picked from its list, so any typed key is refused.
        QTest::newRow("municipality is not typed") << kMunicipality << QChar('7') << refused;
    }

    void keyFilters() {
        QFETCH(QString, column);
        QFETCH(QChar, typed);
        QFETCH(QChar, received);

        // The column is looked up on sheet 02 first and then on sheet 03.
        const SheetEntryField* field = RegistrationSheet::field(column);
        if (!field)
            field = RepresentativeSheet::field(column);
        QVERIFY(field);
        QCOMPARE(field->filter(typed), received);
    }

    void masks_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("qtMask");

        // Values are stored as bare digits, shown with the mask's literals, and edited through a
        // Qt input mask of '0' digits with '_' as the blank.
        QTest::newRow("legal nature") << kNature << "2062"
                                      << "206-2"
                                      << "000-0;_";
        QTest::newRow("activity") << kActivity << "0111200"
                                  << "01.11-2/00"
                                  << "00.00-0/00;_";
        QTest::newRow("CEP") << "Nu_CEP_Caixa_Postal"
                             << "01310100"
                             << "01310-100"
                             << "00000-000;_";
        QTest::newRow("CPF") << "Nu_CPF_Representante"
                             << "12345678909"
                             << "123.456.789-09"
                             << "000.000.000-00;_";
    }

    void masks() {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, qtMask);

        const SheetEntryField* field = RegistrationSheet::field(column);
        if (!field)
            field = RepresentativeSheet::field(column);
        QVERIFY(field);
        QCOMPARE(field->display(stored), shown);
        QCOMPARE(field->stored(shown), stored);
        // A shown value whose last digit is replaced by the '_' blank stores one digit fewer; for
        // example, "206-_" stores "206".
        QCOMPARE(field->stored(QString(shown).replace(QRegularExpression("\\d$"), "_")), stored.chopped(1));
        // acceptTyped takes the masked form and gives back the stored digits.
        QCOMPARE(field->acceptTyped(shown), std::optional<QString>(stored));
        QCOMPARE(field->qtInputMask(), qtMask);
    }

    void typedValues_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted"); // "<refused>" when refused

        const QString refused = "<refused>";
        // Typed UFs are trimmed and upper-cased. A hyphen in a telephone is refused, and Nu_Numero
        // takes at most 6 characters. A municipality is accepted only as a code, not a name, and
        // an empty entry is accepted as empty.
        QTest::newRow("UF upper-cased") << kBoxUf << " mg "
                                        << "MG";
        QTest::newRow("letters in a telephone") << "Nu_Telefone"
                                                << "3232-1000" << refused;
        QTest::newRow("too long for the column") << "Nu_Numero"
                                                 << "1234567" << refused;
        QTest::newRow("as long as the column") << "Nu_Numero"
                                               << "123456"
                                               << "123456";
        QTest::newRow("CPF digits") << "Nu_CPF_Responsavel"
                                    << "12345678909"
                                    << "12345678909";
        QTest::newRow("municipality code") << kMunicipality << "7107"
                                           << "7107";
        QTest::newRow("municipality name") << kMunicipality << "Campinas" << refused;
        QTest::newRow("empty") << "No_Email"
                               << ""
                               << "";
    }

    void typedValues() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, accepted);

        const SheetEntryField* field = RegistrationSheet::field(column);
        if (!field)
            field = RepresentativeSheet::field(column);
        QVERIFY(field);
        const std::optional<QString> result = field->acceptTyped(typed);
        // A refusal is turned into the "<refused>" string so it can be compared with the data
        // column.
        QCOMPARE(result.value_or("<refused>"), accepted);
    }

    void fieldLengthsFollowTheColumns() {
        test::TempDataFolder data;
        const auto check = [&data](const QString& table, const QList<SheetEntryField>& fields) {
            QHash<QString, int> sizes;
            QSqlQuery info = data.database().query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            static const QRegularExpression varchar("VARCHAR\\((\\d+)\\)");
            while (info.next())
                sizes.insert(info.value("name").toString(),
                             varchar.match(info.value("type").toString()).captured(1).toInt());
            for (const SheetEntryField& field : fields) {
                QVERIFY2(sizes.contains(field.column), qPrintable(field.column));
                QCOMPARE(field.maxLength, sizes.value(field.column));
            }
        };
        check(RegistrationSheet::Table, RegistrationSheet::fields());
        check(RepresentativeSheet::Table, RepresentativeSheet::fields());
    }

    // ---- sheet 01 -----------------------------------------------------------------------

    void initialDataSummary_data() {
        // lines lists which summary lines appear and in which order; texts checks the wording of
        // some of those lines.
        QTest::addColumn<QVariantMap>("columns");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<LineTexts>("texts");

        QTest::newRow("original of the calendar year")
            << QVariantMap{{"In_Enquadramento", "1"},
                           {"In_IPI", "1"},
                           {"Nu_ReciboRetificadora", "000000000000"}}
            << QList<int>{0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 17}
            << LineTexts{{0, "Ano-calendário:  2004"},
                         {2, "Retificadora:  NÃO"},
                         {4, "Período:  01/01/2004   a   31/12/2004"},
                         {5, "Declaração Simplificada da Pessoa Jurídica - Simples "},
                         {6, "CNPJ:  12.345.678/0001-95"},
                         {11, "Contribuinte do IPI:  SIM"},
                         {12, "Condição de Enquadramento:  Microempresa"}};

        QTest::newRow("special situation, rectifying")
            << QVariantMap{{"In_SituacaoDeclaracao", "1"}, {"In_Evento", "1"},
                           {"Da_Evento", "15032005"},      {"Da_PeriodoFinal", "1503"},
                           {"In_Retificadora", "1"},       {"Nu_ReciboRetificadora", "123456789012"},
                           {"In_ExclusaoSimples", "1"},    {"Da_ExclusaoSimples", "2802"}}
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 22, 23}
            << LineTexts{{0, "Ano-calendário:  2005"},
                         {1, "Situação Especial:  Extinção"},
                         {2, "Retificadora:  SIM"},
                         {4, "Período:  01/01/2005   a   15/03/2005"},
                         {7, "Data do Evento:  15/03/2005"},
                         {8, "Exclusão do Simples:  SIM"},
                         {22, "Número do Recibo:  1234567890-12"},
                         {23, "Data  da Exclusão:  28/02/2005"}};

        const QString limit =
            "O Limite de Empresa de Pequeno Porte estabelecido pelo Convênio é diferente do "
            "Limite estabelecido para a União:   ";
        QTest::newRow("state convênio")
            << QVariantMap{{"In_ICMS", "1"},
                           {"In_ConvenioEstado", "1"},
                           {"Da_MesInicioConvenioEstado", "03"},
                           {"In_LimiteConvenioEstado", "1"},
                           {"In_ISS", "1"}}
            << QList<int>{0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21}
            << LineTexts{{15, "Convênio com Unidade Federada:  SIM"},
                         {16, "Convênio Vigente desde:  Março"},
                         {17, "Contribuinte do ISS:  SIM"},
                         {18, "Convênio com Município ou Distrito Federal:  NÃO"},
                         {21, limit + "SIM"}};

        QTest::newRow("municipal convênio without its month")
            << QVariantMap{{"In_ISS", "1"},
                           {"In_ConvenioMunicipio", "1"},
                           {"In_LimiteConvenioMunicipio", "0"},
                           {"In_ConvenioEstado", "1"}}
            << QList<int>{0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 17, 18, 20}
            << LineTexts{{14, "Contribuinte do ICMS:  NÃO"},
                         {18, "Convênio com Município ou Distrito Federal:  SIM"},
                         {20, limit + "NÃO"}};

        QTest::newRow("exclusion without its date")
            << QVariantMap{{"In_ExclusaoSimples", "1"}}
            << QList<int>{0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 17}
            << LineTexts{{8, "Exclusão do Simples:  SIM"}};
    }

    void initialDataSummary() {
        QFETCH(QVariantMap, columns);
        QFETCH(QList<int>, lines);
        QFETCH(LineTexts, texts);

        test::TempDataFolder data;
        DeclarationContext context;
        // The sheet is built on a context loaded by key from the inserted row; a failed load stops
        // the test there.
        QVERIFY(context.loadByKey(data.database(), data.insertDeclaration(columns)));
        InitialDataSheet sheet(data.database(), context, kYears);
        const QList<SummaryText> summary = sheet.summary();

        QList<int> shown;
        for (const SummaryText& text : summary)
            shown.append(text.line);
        // Comparing whole lists checks both which lines appear and their order.
        QCOMPARE(shown, lines);
        for (const SummaryText& text : summary) {
            if (texts.contains(text.line))
                QCOMPARE(text.text(), texts.value(text.line));
        }
    }

    void initialDataFooter() {
        const QString footer = InitialDataSheet::footer();
        // The footer starts with a fixed text, and every emphasised word it reports must appear
        // somewhere in that footer.
        QVERIFY(footer.startsWith(
            "Para alterar dados desta ficha, selecionar a função Nova   do Menu Declaração     e "));
        for (const QString& word : InitialDataSheet::footerEmphasis())
            QVERIFY(footer.contains(word));
    }
};

VORA_TEST_GUILESS_MAIN(TestRegistrationSheets)
#include "tst_RegistrationSheets.moc"
