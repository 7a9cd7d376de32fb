/*
 * Tests sheets 01 to 03 of the Cadastro folder: the frmDadContr summary, frmDadPJ company data and
 * frmDadRepre representatives. OpenDeclaration opens a declaration made from base columns plus a
 * row's own, and activates the main window so focus moves the way it does for the user. Tests edit
 * fields with the keyboard (typeInto), tab out with leave, then check the prompter's message codes
 * and icons, where focus went, the field's text, and what the database holds, read back through
 * stored and storedIn. Data rows vary the column, typed text and expected outcome.
 */
#include "MainWindowFixture.h"
#include "TestMain.h"
#include "sheets/EntryFieldCombo.h"
#include "sheets/EntryFieldEdit.h"
#include "sheets/SelectionTreePopup.h"
#include "sheets/frmDadContr.h"
#include "sheets/frmDadPJ.h"
#include "sheets/frmDadRepre.h"

#include <QApplication>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

using namespace vora;

namespace {

// The nodes of the "Cadastro" folder.
constexpr int kSheet01 = 0;
// The index of sheet 02, company data, within the folder's nodes.
constexpr int kSheet02 = 1;
// The index of sheet 03, representatives, within the folder's nodes.
constexpr int kSheet03 = 2;

// A declaration open in the main window, with the window active so that focus moves as the
// user moves it.
class OpenDeclaration : public test::MainWindowFixture {
public:
    // A row's columns go into the defaults, replacing a default with the same key, e.g. {"In_IPI",
    // "1"} is simply added to the six base columns.
    explicit OpenDeclaration(const QVariantMap& columns = {}) {
        QVariantMap all{{"Nu_CNPJ", "12345678000195"},
                        {"Co_Natureza_Juridica", "2062"},
                        {"Co_Atividade_Economica", "0111200"},
                        {"Co_UF_Logradouro", "SP"},
                        {"Co_Municipio", "7107"},
                        {"Co_UF_Caixa_Postal", "MG"}};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            all.insert(it.key(), it.value());
        key = declaration("Padaria Central", all);
        openDeclaration(key);
        // active records whether the window really became active. Tests verify it first, because
        // focus checks mean nothing otherwise.
        window().activateWindow();
        active = QTest::qWaitForWindowActive(&window());
    }

    // Returns null when the sheet shown is not a Window, which callers check with QVERIFY.
    template <class Window> Window* showSheet(int node) {
        panel().chooseNode(node);
        return qobject_cast<Window*>(sheetWindow());
    }

    // Table and column are written into the SQL text, and only the declaration key is bound. A
    // missing row or a null value reads as an empty string.
    QString stored(const QString& table, const QString& column) {
        return session.database()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE In_Declaracao = ?").arg(column, table), {key})
            .toString();
    }
    QString storedIn(const QString& column) {
        // A column that RegistrationSheet::field knows is read from the registration table, and
        // any other column from the representatives table.
        const QString table =
            RegistrationSheet::field(column) ? RegistrationSheet::Table : RepresentativeSheet::Table;
        return stored(table, column);
    }

    // The open declaration's key, set by the constructor.
    int key = 0;
    bool active = false;
};

// The plain texts expected in some lines of the summary, by line; an empty text: not shown.
using LineTexts = QMap<int, QString>;

// Labels hold HTML, so the text is rendered to plain text before comparing, e.g. "<b>Nova</b>"
// reads as "Nova".
QString plainText(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Empties a field as the user does (select all, delete), then types into it.
void typeInto(QWidget* field, const QString& text) {
    // End, then Shift+Home, selects all of the text. Delete empties it, and Home puts the cursor
    // at the start so the typed text is not appended to anything.
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, text);
}

// Tabs out of a field; a field's message shows once the focus change is over.
void leave(QWidget* field) {
    QTest::keyClick(field, Qt::Key_Tab);
    // Work queued by the focus change, such as a field's message, runs here before the test checks
    // anything.
    QCoreApplication::processEvents();
}

QString shownText(QWidget* field) {
    if (auto* list = qobject_cast<QComboBox*>(field))
        return list->currentText();
    return qobject_cast<QLineEdit*>(field)->text();
}

// The window's widget of a column.
QWidget* fieldOf(SheetWindow* window, const QString& column) {
    // Null when the sheet is not an EntrySheetWindow, e.g. the sheet 01 summary.
    auto* entries = qobject_cast<EntrySheetWindow*>(window);
    return entries ? entries->fieldWidget(column) : nullptr;
}

// The codes a list holds, in code order.
QStringList comboCodes(const QComboBox* list) {
    QStringList codes;
    for (int i = 0; i < list->count(); ++i)
        codes.append(list->itemData(i).toString());
    // Sorting makes the comparison ignore the order in which the list shows its names.
    codes.sort();
    return codes;
}

void clickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Scrolling first puts the item inside the viewport, so the click at its rectangle's centre
    // lands on it.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

} // namespace

class TestRegistrationWindows : public QObject {
    Q_OBJECT

private slots:
    // ---- sheet 01 ----------------------------------------------------------------------

    void summaryShowsTheDeclaration_data() {
        QTest::addColumn<QVariantMap>("columns");
        // Keys are the N of the lblTextoN labels.
        QTest::addColumn<LineTexts>("lines"); // line → plain text; empty: not shown

        QTest::newRow("original") << QVariantMap{{"In_IPI", "1"}}
                                  << LineTexts{{0, "Ano-calendário:  2004"},
                                               {1, ""},
                                               {6, "CNPJ:  12.345.678/0001-95"},
                                               {7, ""},
                                               {11, "Contribuinte do IPI:  SIM"}};
        // Every column here is added to the base columns, and the test checks that the event date
        // 15032005 is shown as 15/03/2005.
        QTest::newRow("special situation")
            << QVariantMap{{"In_SituacaoDeclaracao", "1"}, {"In_Evento", "1"}, {"Da_Evento", "15032005"}}
            << LineTexts{{0, "Ano-calendário:  2005"},
                         {1, "Situação Especial:  Extinção"},
                         {7, "Data do Evento:  15/03/2005"},
                         {11, "Contribuinte do IPI:  NÃO"}};
    }

    void summaryShowsTheDeclaration() {
        QFETCH(QVariantMap, columns);
        QFETCH(LineTexts, lines);

        OpenDeclaration d(columns);
        auto* summary = qobject_cast<frmDadContr*>(d.sheetWindow());
        QVERIFY(summary);
        QCOMPARE(summary->titleLabel()->text(), QString("Dados Iniciais"));
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            const auto* line = summary->findChild<QLabel*>(QString("lblTexto%1").arg(it.key()));
            // A label that does not exist compares as an empty text, which is what an empty
            // expected line means.
            QCOMPARE(line ? plainText(line) : QString(), it.value());
        }
        const auto* footer = summary->findChild<QLabel*>("lblRodape");
        QVERIFY(footer);
        QVERIFY(plainText(footer).startsWith(
            "Para alterar dados desta ficha, selecionar a função Nova   do Menu"));
        // The words Nova and Declaração must be bold in the footer's HTML, beyond reading right as
        // plain text.
        QVERIFY(footer->text().contains("<b>Nova</b>"));
        QVERIFY(footer->text().contains("<b>Declaração</b>"));
    }

    // ---- sheet 02 ----------------------------------------------------------------------

    void municipalitiesFollowTheUf() {
        OpenDeclaration d;
        QVERIFY(d.active);
        auto* sheet = d.showSheet<frmDadPJ>(kSheet02);
        QVERIFY(sheet);
        auto* uf = qobject_cast<EntryFieldCombo*>(sheet->fieldWidget(RegistrationSheet::AddressUf));
        auto* municipality =
            qobject_cast<EntryFieldCombo*>(sheet->fieldWidget(RegistrationSheet::Municipality));
        QVERIFY(uf && municipality);
        // The codes of a UF's municipalities, in code order.
        const auto municipalitiesOf = [&d](const QString& code) {
            QStringList codes;
            QSqlQuery query = d.session.database().query(
                "SELECT Co_Municipio FROM CB_MUNICIPIO WHERE Co_UF = ? ORDER BY Co_Municipio", {code});
            while (query.next())
                codes.append(query.value(0).toString());
            return codes;
        };
        // Every UF is offered, 27 in all. The municipalities start as SP's, with São Paulo chosen
        // from the stored code.
        QCOMPARE(uf->count(), 27);
        QCOMPARE(comboCodes(municipality), municipalitiesOf("SP"));
        QCOMPARE(municipality->currentText(), QString("São Paulo"));

        // Typing a UF: the list empties while the text is no UF and follows as soon as it is one.
        typeInto(uf, "r");
        // The typed letter is shown in upper case.
        QCOMPARE(uf->currentText(), QString("R"));
        QVERIFY(!municipality->isEnabled());
        // Once the text reads RJ, a valid UF, the municipalities come back as RJ's with none
        // chosen (index -1).
        QTest::keyClicks(uf, "j");
        QVERIFY(municipality->isEnabled());
        QCOMPARE(comboCodes(municipality), municipalitiesOf("RJ"));
        QCOMPARE(municipality->currentIndex(), -1);
        leave(uf);
        // Tab goes from the UF straight to the municipality list.
        QCOMPARE(QApplication::focusWidget(), municipality);

        // Choosing with the keyboard stores the code of the chosen name.
        QTest::keyClick(municipality, Qt::Key_Down);
        // Whichever item Down reaches, its code must be one of RJ's, and both UF and municipality
        // are already stored.
        const QString chosen = municipality->currentData().toString();
        QVERIFY(municipalitiesOf("RJ").contains(chosen));
        QCOMPARE(d.storedIn(RegistrationSheet::AddressUf), QString("RJ"));
        QCOMPARE(d.storedIn(RegistrationSheet::Municipality), chosen);
        QVERIFY(d.prompter.asked().isEmpty());
    }

    void refusedEntryKeepsTheFocus_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("shown");   // the field's text afterwards
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name"); // the name beside a code field

        const QString limitada = "Sociedade Empresária Limitada";
        // An unknown code and a group heading are both refused with the same message. The field
        // shows the previous 206-2, with the stored 2062 and its name kept.
        QTest::newRow("legal nature unknown") << RegistrationSheet::LegalNature << "9999"
                                              << "000200"
                                              << "206-2"
                                              << "2062" << limitada;
        QTest::newRow("legal nature heading") << RegistrationSheet::LegalNature << "0000"
                                              << "000200"
                                              << "206-2"
                                              << "2062" << limitada;
        // An accepted code is shown formatted with a check-digit dash, 2135 as 213-5, and its name
        // is shown beside it.
        QTest::newRow("legal nature found") << RegistrationSheet::LegalNature << "2135"
                                            << ""
                                            << "213-5"
                                            << "2135"
                                            << "Empresário (Individual)";
        QTest::newRow("activity unknown") << RegistrationSheet::Activity << "1234567"
                                          << "000230"
                                          << "01.11-2/00"
                                          << "0111200"
                                          << "Cultivo de cereais para grãos";
        // An activity code is formatted as 0112000 to 01.12-0/00.
        QTest::newRow("activity found") << RegistrationSheet::Activity << "0112000"
                                        << ""
                                        << "01.12-0/00"
                                        << "0112000"
                                        << "Cultivo de algodão herbáceo";
        // An unknown UF is refused, and the field puts back the stored SP.
        QTest::newRow("address UF unknown") << RegistrationSheet::AddressUf << "XX"
                                            << "000270"
                                            << "SP"
                                            << "SP"
                                            << "";
        QTest::newRow("box UF unknown") << RegistrationSheet::PostOfficeBoxUf << "ZZ"
                                        << "000270"
                                        << "MG"
                                        << "MG"
                                        << "";
        // Lower-case input is accepted and stored in upper case.
        QTest::newRow("box UF typed in lower case") << RegistrationSheet::PostOfficeBoxUf << "ba"
                                                    << ""
                                                    << "BA"
                                                    << "BA"
                                                    << "";
        // Letters never get into the field, so 32a3b2 becomes 3232.
        QTest::newRow("letters refused in a telephone") << "Nu_Telefone"
                                                        << "32a3b2"
                                                        << ""
                                                        << "3232"
                                                        << "3232"
                                                        << "";
    }

    void refusedEntryKeepsTheFocus() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, name);

        OpenDeclaration d;
        QVERIFY(d.active);
        auto* sheet = d.showSheet<frmDadPJ>(kSheet02);
        QVERIFY(sheet);
        QWidget* field = sheet->fieldWidget(column);
        typeInto(field, typed);
        leave(field);

        // Exactly the one expected code is asked, or nothing at all.
        QCOMPARE(d.prompter.askedCodes(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            // A refusal shows a critical message and keeps the focus in the field. An accepted
            // entry lets Tab move the focus on.
            QCOMPARE(d.prompter.asked().constFirst().style.icon, Icon::Critical);
            QCOMPARE(QApplication::focusWidget(), field);
        } else {
            QVERIFY(QApplication::focusWidget() != field);
        }
        QCOMPARE(shownText(field), shown);
        QCOMPARE(d.storedIn(column), stored);
        // Only the two code fields have a name label to check.
        if (column == RegistrationSheet::LegalNature)
            QCOMPARE(sheet->legalNatureName()->text(), name);
        if (column == RegistrationSheet::Activity)
            QCOMPARE(sheet->activityName()->text(), name);
    }

    void companyNameReachesTheStatusPanel() {
        OpenDeclaration d;
        QVERIFY(d.active);
        auto* sheet = d.showSheet<frmDadPJ>(kSheet02);
        QVERIFY(sheet);
        // The status panel's third text holds the company name with a leading space.
        QCOMPARE(d.statusTexts().at(2), QString(" Padaria Central"));
        QWidget* name = sheet->fieldWidget(RegistrationSheet::CompanyName);
        typeInto(name, "Padaria Nova Esperanca");
        // Typing alone does not reach the panel. Only leaving the field updates it and stores the
        // name.
        QCOMPARE(d.statusTexts().at(2), QString(" Padaria Central"));
        leave(name);
        QCOMPARE(d.statusTexts().at(2), QString(" Padaria Nova Esperanca"));
        QCOMPARE(d.storedIn(RegistrationSheet::CompanyName), QString("Padaria Nova Esperanca"));
        QVERIFY(d.prompter.asked().isEmpty());
    }

    void choosingInTheLegalNatureTree() {
        OpenDeclaration d;
        QVERIFY(d.active);
        auto* sheet = d.showSheet<frmDadPJ>(kSheet02);
        QVERIFY(sheet);
        QCOMPARE(sheet->legalNatureButton()->toolTip(), QString("Seleção de Natureza Jurídica"));
        QCOMPARE(sheet->activityButton()->toolTip(), QString("Seleção de Atividade Econômica"));
        QTest::mouseClick(sheet->legalNatureButton(), Qt::LeftButton);
        SelectionTreePopup* tree = sheet->legalNatureTree();
        QVERIFY(tree && tree->isVisible());

        // A group changes nothing.
        QTreeWidgetItem* group = tree->findItem("Entidades Empresariais");
        QVERIFY(group);
        clickItem(tree, group);
        // Clicking a group leaves the code as it was.
        QCOMPARE(shownText(sheet->fieldWidget(RegistrationSheet::LegalNature)), QString("206-2"));

        // A leaf puts its code and name in place; Enter closes the tree.
        QTreeWidgetItem* leaf = tree->findItem("2135 - ");
        QVERIFY(leaf);
        clickItem(tree, leaf);
        // Clicking a leaf fills the field and the name label and stores the code at once, before
        // the tree closes.
        QCOMPARE(shownText(sheet->fieldWidget(RegistrationSheet::LegalNature)), QString("213-5"));
        QCOMPARE(sheet->legalNatureName()->text(), QString("Empresário (Individual)"));
        QCOMPARE(d.storedIn(RegistrationSheet::LegalNature), QString("2135"));
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(!tree->isVisible());
        // Return closes the tree and hands the focus back to the code field.
        QCOMPARE(QApplication::focusWidget(), sheet->fieldWidget(RegistrationSheet::LegalNature));
    }

    // The long lists find what is typed without regard to accents and case.
    void municipalityFoundAsTyped() {
        OpenDeclaration d;
        QVERIFY(d.active);
        auto* sheet = d.showSheet<frmDadPJ>(kSheet02);
        QVERIFY(sheet);
        auto* list = qobject_cast<QComboBox*>(sheet->fieldWidget(RegistrationSheet::Municipality));
        QVERIFY(list);
        // Focus is given directly, without typeInto, because the list is searched by typing rather
        // than edited.
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(list, "sabino");
        QCOMPARE(list->currentText(), QString("Sabino"));
        QCOMPARE(d.storedIn(RegistrationSheet::Municipality), QString("6993"));

        // Waiting longer than the keyboard input interval ends the typed search, so "SAO" starts a
        // new one instead of extending "sabino".
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        QTest::keyClicks(list, "SAO");
        // Upper-case "SAO" finds an accented "São ". Several names may start that way, so only the
        // prefix is checked until " PAULO" narrows it.
        QVERIFY2(list->currentText().startsWith("São "), qPrintable(list->currentText()));
        QTest::keyClicks(list, " PAULO");
        QCOMPARE(list->currentText(), QString("São Paulo"));
        QCOMPARE(d.storedIn(RegistrationSheet::Municipality), QString("7107"));
        QVERIFY(d.prompter.asked().isEmpty());
    }

    void activityFoundAsTypedAndShownWhole() {
        OpenDeclaration d;
        QVERIFY(d.active);
        auto* sheet = d.showSheet<frmDadPJ>(kSheet02);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->activityButton(), Qt::LeftButton);
        SelectionTreePopup* tree = sheet->activityTree();
        QVERIFY(tree && tree->isVisible());

        // A word of a description inside a closed group, then a code.
        QTest::keyClicks(tree, "SUPERMERC");
        // Typing a word of a description reaches a leaf even inside a closed group.
        QVERIFY2(tree->currentItem()->text(0).endsWith("supermercados"),
                 qPrintable(tree->currentItem()->text(0)));
        // The wait ends the word search, so the code is searched on its own.
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        QTest::keyClicks(tree, "5212400");
        QTreeWidgetItem* leaf = tree->currentItem();
        QVERIFY(leaf->text(0).startsWith("5212400 - "));
        // The description longer than the panel is wrapped, not cut.
        QVERIFY(tree->visualItemRect(leaf).height() > 3 * tree->fontMetrics().height() / 2);

        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(!tree->isVisible());
        // The name is the leaf text after its "5212400 - " prefix. It must be over 110 characters
        // for the wrapping checks to mean something.
        const QString name = leaf->text(0).mid(QString("5212400 - ").size());
        QVERIFY(name.size() > 110);
        QCOMPARE(sheet->activityName()->text(), name);
        // The name label also wraps, to more than one and a half lines.
        QVERIFY(sheet->activityName()->height() > 3 * sheet->activityName()->fontMetrics().height() / 2);
        QCOMPARE(d.storedIn(RegistrationSheet::Activity), QString("5212400"));
    }

    void legalNatureFoundAsTyped() {
        OpenDeclaration d;
        QVERIFY(d.active);
        auto* sheet = d.showSheet<frmDadPJ>(kSheet02);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->legalNatureButton(), Qt::LeftButton);
        SelectionTreePopup* tree = sheet->legalNatureTree();
        QVERIFY(tree && tree->isVisible());
        // Upper-case text without accents finds "Empresário".
        QTest::keyClicks(tree, "EMPRESARIO");
        QCOMPARE(tree->currentItem()->text(0), QString("2135 - Empresário (Individual)"));
    }

    // ---- sheet 03 ----------------------------------------------------------------------

    void cpfChecks_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refused");
        // stored is the value expected in the database afterwards, whereas before is the value put
        // there before the sheet opens.
        QTest::addColumn<QString>("stored");

        const QString rep = RepresentativeSheet::RepresentativeCpf;
        const QString acc = RepresentativeSheet::AccountantCpf;
        // An invalid CPF is refused, and nothing was stored before, so nothing is stored now.
        QTest::newRow("representative invalid") << rep << ""
                                                << "12345678900"
                                                << "000490" << true << "";
        QTest::newRow("accountant invalid, stored kept") << acc << "12345678909"
                                                         << "12345678901"
                                                         << "000490" << true << "12345678909";
        // Replacing a stored CPF with a valid one gives a message of its own, but the entry is
        // accepted and stored.
        QTest::newRow("representative changed") << rep << "12345678909"
                                                << "11144477735"
                                                << "000470" << false << "11144477735";
        // A valid first entry is stored without any message.
        QTest::newRow("representative first entry") << rep << ""
                                                    << "11144477735"
                                                    << "" << false << "11144477735";
        QTest::newRow("CRC UF unknown") << RepresentativeSheet::CrcUf << "RS"
                                        << "QQ"
                                        << "000270" << true << "RS";
    }

    void cpfChecks() {
        QFETCH(QString, column);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, refused);
        QFETCH(QString, stored);

        OpenDeclaration d;
        QVERIFY(d.active);
        // The row is inserted before the sheet is shown, so the sheet opens with before in the
        // column. The column name goes into the SQL text, and the values are bound.
        d.session.database().execute(
            QString("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, %1) VALUES (?, ?)").arg(column),
            {d.key, before});
        auto* sheet = d.showSheet<frmDadRepre>(kSheet03);
        QVERIFY(sheet);
        QWidget* field = sheet->fieldWidget(column);
        typeInto(field, typed);
        leave(field);

        QCOMPARE(d.prompter.askedCodes(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refusal is shown as critical, and an accepted entry's message as information.
        if (!message.isEmpty())
            QCOMPARE(d.prompter.asked().constFirst().style.icon,
                     refused ? Icon::Critical : Icon::Information);
        // The focus stays in the field exactly when the entry was refused.
        QCOMPARE(QApplication::focusWidget() == field, refused);
        QCOMPARE(d.stored(RepresentativeSheet::Table, column), stored);

        // Leaving it again shows nothing more.
        d.prompter.clear();
        // Leaving again without typing anything must not repeat the message, whether the entry was
        // refused or accepted.
        field->setFocus();
        leave(field);
        QVERIFY(d.prompter.asked().isEmpty());
    }

    // ---- nothing typed is lost ---------------------------------------------------------

    void typedValueStoredOnLeavingTheSheet_data() {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("stored");

        const QString street = "No_Logradouro";
        QTest::newRow("02, another sheet") << kSheet02 << street << "Rua das Flores"
                                           << "sheet"
                                           << "Rua das Flores";
        QTest::newRow("02, Fechar") << kSheet02 << street << "Rua das Flores"
                                    << "Fechar"
                                    << "Rua das Flores";
        QTest::newRow("02, Ctrl+F in the field") << kSheet02 << street << "Rua das Flores"
                                                 << "Ctrl+F"
                                                 << "Rua das Flores";
        QTest::newRow("02, Sair") << kSheet02 << "Nu_CEP_UF_Logradouro"
                                  << "01310100"
                                  << "Sair"
                                  << "01310100";
        // A refused code is not stored when the declaration closes. The earlier 2062 stays, and no
        // message is shown.
        QTest::newRow("02, unknown code put back silently")
            << kSheet02 << RegistrationSheet::LegalNature << "9999"
            << "Fechar"
            << "2062";
        QTest::newRow("03, another sheet") << kSheet03 << "No_Representante"
                                           << "Maria da Silva"
                                           << "sheet"
                                           << "Maria da Silva";
        QTest::newRow("03, Fechar") << kSheet03 << "Nu_CPF_Responsavel"
                                    << "11144477735"
                                    << "Fechar"
                                    << "11144477735";
        // An invalid CPF is dropped without a word, and the column stays empty.
        QTest::newRow("03, invalid CPF put back silently") << kSheet03 << "Nu_CPF_Representante"
                                                           << "12345678900"
                                                           << "Fechar"
                                                           << "";
    }

    void typedValueStoredOnLeavingTheSheet() {
        QFETCH(int, node);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, stored);

        OpenDeclaration d;
        QVERIFY(d.active);
        d.panel().chooseNode(node);
        QWidget* field = fieldOf(d.sheetWindow(), column);
        QVERIFY(field);
        typeInto(field, typed);
        // The typed value is still in the focused field, with no Tab to commit it.
        QCOMPARE(QApplication::focusWidget(), field);

        // Leaves the field by choosing sheet 01, by the Fechar or Sair commands, or by Ctrl+F
        // typed in the field itself.
        if (how == "sheet")
            d.panel().chooseNode(kSheet01);
        else if (how == "Fechar")
            d.trigger(MainCommand::Fechar);
        else if (how == "Ctrl+F")
            QTest::keyClick(field, Qt::Key_F, Qt::ControlModifier);
        else
            d.trigger(MainCommand::Sair);

        // Each way of leaving stores the pending value or puts back a refused one, and no way asks
        // anything.
        QCOMPARE(d.storedIn(column), stored);
        QVERIFY(d.prompter.asked().isEmpty());
        // Fechar and Ctrl+F also close the declaration.
        if (how == "Fechar" || how == "Ctrl+F")
            QVERIFY(!d.session.declaration().current().isOpen());
    }

    // The database can no longer be written: going to another sheet tells why and asks before
    // the typed value goes; No keeps the sheet on screen with its node selected.
    void anotherSheetAsksWhenTheEditCannotBeSaved_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("kept") << Answer::No;
        QTest::newRow("dropped") << Answer::Yes;
    }
    void anotherSheetAsksWhenTheEditCannotBeSaved() {
        QFETCH(Answer, answer);
        OpenDeclaration d;
        QVERIFY(d.active);
        auto* sheet = d.showSheet<frmDadRepre>(kSheet03);
        QVERIFY(sheet);
        QWidget* field = sheet->fieldWidget("No_Representante");
        typeInto(field, "Maria da Silva");
        // Reopening the database read-only makes the pending value fail to save when the sheet is
        // left.
        d.session.database().close();
        d.session.database().open(d.data.folder().databasePath(), Database::Access::ReadOnly);
        // Only the second question, 001165, takes the row's answer. The test expects 991070 to be
        // shown before it.
        d.prompter.setAnswer("001165", answer);

        d.panel().chooseNode(kSheet01);
        QCOMPARE(d.prompter.askedCodes(), QStringList({"991070", "001165"}));
        // Whatever the answer, nothing was stored.
        QCOMPARE(d.storedIn("No_Representante"), QString());
        if (answer == Answer::Yes) {
            QVERIFY(qobject_cast<frmDadContr*>(d.sheetWindow()));
            return;
        }
        // With No, the same window stays with the typed text, and both the panel's node and the
        // tree's current item remain on sheet 03.
        QCOMPARE(d.sheetWindow(), sheet);
        QCOMPARE(shownText(field), QString("Maria da Silva"));
        QCOMPARE(d.panel().selectedNode(), kSheet03);
        QCOMPARE(d.panel().tree()->currentItem(), d.panel().tree()->topLevelItem(kSheet03));
    }
};

VORA_TEST_MAIN(TestRegistrationWindows)
#include "tst_RegistrationWindows.moc"
