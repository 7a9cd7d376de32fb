#pragma once

#include <QString>

namespace vora {

// The kinds of process number of the compensation (08) and suspension (09) sheets, which
// decide what the number field takes, how the number is checked and how it is shown.
enum class ProcessKind {
    Administrative, // 15 or 17 digits; 17 digits beginning "00" are stored as the last 15
    Tarvo,          // a 24-digit Tarvo request number
    Judicial,       // judicial or other: up to 15 letters, digits and blanks, as typed
};

// Sheet 08: type "1" administrative, "3" Tarvo, any other judicial.
ProcessKind compensationProcessKind(const QString& processType);
// Sheet 09: motive "5" (administrative deposit) administrative, any other judicial.
ProcessKind suspensionProcessKind(const QString& motive);

// The longest number the field takes while editing: 17, 24 or 15 characters.
int processNumberMaxLength(ProcessKind kind);

// A number of 15, 17 or 24 digits in the format of its length (NNNNN.NNNNNN/NN-NN,
// NNNNN.NNNNNN/NNNN-NN, NNNNN.NNNNN.NNNNNN.N.N.NN-NNNN); any other text unchanged.
QString formatProcessNumber(const QString& number);

// The number as the detail field shows it while browsing: administrative and Tarvo numbers
// of 15, 17 or 24 digits in their format and empty otherwise; judicial numbers as they are.
QString Mascara_Processo_Exibicao(const QString& number, ProcessKind kind);

// The number as the field holds it for editing: an administrative number only when it has
// 15 or 17 digits, a Tarvo number only when it has 24 digits (otherwise the field is emptied);
// a judicial number's rightmost 15 characters.
QString Mascara_Processo_Edicao(const QString& number, ProcessKind kind);

// An administrative number of 17 characters beginning "00" becomes its last 15; any other
// number is returned as it is.
QString normaliseAdministrativeNumber(const QString& number);

// True when the text is not empty and holds only the digits 0 to 9.
bool isDigitsOnly(const QString& text);

} // namespace vora
