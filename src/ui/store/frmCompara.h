#pragma once

#include "store/NewDeclarationComparison.h"

#include <QDialog>

class QPushButton;

namespace vora {

// The comparison dialog "Nova Declaração": the profile typed and the stored declaration's side
// by side, between the two message texts, with the buttons Abrir, Incluir or Alterar, and
// Cancelar.
class frmCompara : public QDialog {
    Q_OBJECT

public:
    explicit frmCompara(const NewDeclarationComparison& comparison, QWidget* parent = nullptr);

    // Shows the dialog modally and gives back the button pressed; closing it is Cancelar.
    static ComparisonAnswer choose(const NewDeclarationComparison& comparison, QWidget* parent = nullptr);

    ComparisonAnswer answer() const { return answer_; }
    QPushButton* openButton() const { return cmdAbrir; }
    QPushButton* middleButton() const { return cmdMeio; }
    QPushButton* cancelButton() const { return cmdCancelar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createColumn(const QString& title, const QString& heading, const QStringList& lines);
    void answerWith(ComparisonAnswer answer);

    ComparisonAnswer answer_ = ComparisonAnswer::Cancel;
    QPushButton* cmdAbrir = nullptr;
    QPushButton* cmdMeio = nullptr;
    QPushButton* cmdCancelar = nullptr;
};

} // namespace vora
