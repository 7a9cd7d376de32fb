#pragma once

#include <QWidget>

class QLabel;

namespace vora {

struct DeclarationIdentification;

// The declaration a progress window is working on: its company name, CNPJ, year and type, each
// in a sunken box under its caption (boxes "lblNome", "lblCNPJ", "lblAno" and "lblTipo").
class DeclarationBoxes : public QWidget {
    Q_OBJECT

public:
    explicit DeclarationBoxes(QWidget* parent = nullptr);

    void showDeclaration(const DeclarationIdentification& declaration);

    QLabel* companyNameBox() const { return companyName_; }
    QLabel* cnpjBox() const { return cnpj_; }
    QLabel* yearBox() const { return year_; }
    QLabel* typeBox() const { return type_; }

private:
    QLabel* companyName_ = nullptr;
    QLabel* cnpj_ = nullptr;
    QLabel* year_ = nullptr;
    QLabel* type_ = nullptr;
};

} // namespace vora
