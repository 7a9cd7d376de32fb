/*
 * Checks that showRowMessage, run during sheet editing with validation on, raises exactly one
 * prompt, and that the prompt's title matches the one each data row expects. The rows cover a
 * coded error, the same kind of coded error flagged underProgramTitle, and a literal error.
 */
#include "TempDataFolder.h"
#include "TestMain.h"
#include "sheets/RowMessage.h"
#include "shell/MessageService.h"
#include "shell/ScriptedPrompter.h"

#include <QTest>

using namespace vora;

class TestRowMessage : public QObject {
    Q_OBJECT

private slots:
    // A row refused while a sheet is edited: its message box carries the sheet's title, except
    // for the messages the sheets show under the program's title.
    void shownUnderTheSheetsTitle_data() {
        QTest::addColumn<RowMessage>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("coded") << RowMessage::error("001140", "Nu_CPF") << "Sócios VORA 2005";
        RowMessage programs = RowMessage::error("001175", "Co_Tipo_Bem");
        // Only this row sets the flag, so it alone expects the bare program title instead of the
        // sheet-prefixed one.
        programs.underProgramTitle = true;
        QTest::newRow("coded, under the program's title") << programs << "VORA 2005";
        QTest::newRow("literal") << RowMessage::literalError("Texto", "No_PF") << "Sócios VORA 2005";
    }
    void shownUnderTheSheetsTitle() {
        QFETCH(RowMessage, message);
        // Each row builds its own temporary data folder and scripted prompter, so the single
        // prompt counted below comes from this row's call alone.
        test::TempDataFolder data;
        ScriptedPrompter prompter;
        MessageService messages(data.database(), prompter);
        messages.setActionOrigin(ActionOrigin::Edicao);
        messages.setValidationEnabled(true);

        showRowMessage(messages, message, QStringLiteral("INCLUIR"), QStringLiteral("Sócios"));

        QCOMPARE(prompter.asked().size(), 1);
        QTEST(prompter.asked().constFirst().title, "title");
    }
};

VORA_TEST_GUILESS_MAIN(TestRowMessage)
#include "tst_RowMessage.moc"
