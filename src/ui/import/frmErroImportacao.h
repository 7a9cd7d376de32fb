#pragma once

#include "import/ImportErrors.h"
#include "import/ImportIssue.h"
#include "shell/DialogRunner.h"
#include "store/DeclarationIdentification.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vora {

class Session;

// "Relação de Pendências da Importação": the error list of one imported file, read-only, under
// the identification of the declaration the file gave, a legend and the counts of errors and
// warnings. "&Imprimir" prints the report (printer, or PDF without one); closing the list, by
// "&Fechar", Esc or the close box, empties the import error list.
class frmErroImportacao : public QDialog {
    Q_OBJECT

public:
    static const QString kErrorsLegend; // "ERROS:"
    static const QString kR01Legend;    // "NO REGISTRO TIPO R01 -  IMPEDEM a importação da declaração."
    static const QString
        kOtherRecordsLegend; // "NOS DEMAIS REGISTROS -  IMPEDEM a importação do registro indicado."

    enum Column { RecordColumn, RecordTypeColumn, KindColumn, FieldColumn, DescriptionColumn };

    // run: how the dialogs of the printing run (modally by default; tests answer them).
    frmErroImportacao(Session& session, QList<ImportIssue> issues, const ImportErrorTotals& totals,
                      const DeclarationIdentification& declaration, DialogRunner run = execDialog,
                      QWidget* parent = nullptr);

    QTableWidget* list() const { return list_; }
    QLabel* cnpjBox() const { return cnpj_; }
    QLabel* yearBox() const { return year_; }
    QLabel* typeBox() const { return type_; }
    QLabel* errorsBox() const { return errors_; }
    QLabel* warningsBox() const { return warnings_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }

    void done(int result) override;

private:
    QLayout* createIdentification();
    QLayout* createLegend();
    void createList();
    QLayout* createButtons();
    void fillList();
    void printErrors();

    Session& session_;
    QList<ImportIssue> issues_;
    ImportErrorTotals totals_;
    DeclarationIdentification declaration_;
    DialogRunner run_;

    QLabel* cnpj_ = nullptr;
    QLabel* year_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* errors_ = nullptr;
    QLabel* warnings_ = nullptr;
    QTableWidget* list_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace vora
