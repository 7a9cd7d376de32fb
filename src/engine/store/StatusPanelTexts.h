#pragma once

#include <QString>

namespace vora {

struct DeclarationContext;
struct DeclarationYears;

// The texts of the main window's status panels while a declaration is open.
struct StatusPanelTexts {
    QString cnpj;           // NN.NNN.NNN/NNNN-NN, also its tooltip
    QString situation;      // the calendar or the exercise year, also its tooltip
    QString company;        // a blank and the name, cut to 45 characters and " ..." when longer
    QString companyToolTip; // the full name; empty when the name is empty

    // Company names longer than this are cut in the panel.
    static constexpr int kNameLength = 45;

    bool operator==(const StatusPanelTexts&) const = default;

    static StatusPanelTexts of(const DeclarationContext& declaration, const DeclarationYears& years);
};

} // namespace vora
