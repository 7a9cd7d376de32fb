#pragma once

#include "verify/PendingIssues.h"

#include <QDialog>
#include <QSet>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vora {

class Session;

// "Relação de Pendências": the pending issues of the last verification, read-only, under the
// open declaration's identification and its counts of errors and warnings. "&Imprimir" prints
// the report; "&Fechar" closes. A double-click or Enter on an issue of one of the declaration's
// sheets closes the list with that issue chosen, so that its sheet can be shown; an issue of
// any other sheet is only listed. F1 asks for the help of the verification.
class frmVerifica : public QDialog {
    Q_OBJECT

public:
    static const QString kErrorLegend;   // "ERRO  -  IMPEDE a gravação da declaração."
    static const QString kWarningLegend; // "AVISO  -  NÃO IMPEDE a gravação da declaração. ..."

    enum Column { IdentificationColumn, KindColumn, DescriptionColumn };

    frmVerifica(Session& session, QList<PendingIssue> issues, const PendingIssueTotals& totals,
                QWidget* parent = nullptr);

    QTableWidget* list() const { return list_; }
    QLabel* cnpjBox() const { return cnpj_; }
    QLabel* yearBox() const { return year_; }
    QLabel* typeBox() const { return type_; }
    QLabel* errorsBox() const { return errors_; }
    QLabel* warningsBox() const { return warnings_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }

    // The issue whose sheet the user asked for; none when the list was closed otherwise.
    const std::optional<PendingIssue>& chosenIssue() const { return chosen_; }

signals:
    // F1: the help of the verification.
    void helpRequested(int topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* createIdentification();
    QLayout* createLegend();
    void createList();
    QLayout* createButtons();
    void fillList();
    void issueActivated(int row);
    void printReport();

    Session& session_;
    QList<PendingIssue> issues_;
    PendingIssueTotals totals_;
    QSet<QString> declarationSheets_;
    std::optional<PendingIssue> chosen_;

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
