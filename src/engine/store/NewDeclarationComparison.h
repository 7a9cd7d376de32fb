#pragma once

#include <QString>
#include <QStringList>

namespace vora {

class CodeDescriptions;
class MessageService;
struct DeclarationContext;
struct DeclarationYears;

// The answers of the comparison dialog, with the values the dialog gives back.
enum class ComparisonAnswer { Cancel = 2, Open = 3, Middle = 4 };

// What the comparison dialog "Nova Declaração" shows for search results 2 to 5, 7 and 9: the
// message texts at the top and bottom, the CNPJ line, and one column each for the new profile
// and the declaration found, headed by their type, with one characteristic per line.
struct NewDeclarationComparison {
    int result = 0;
    QString topCode;    // "020180" (results 2, 4) or "020190"
    QString bottomCode; // "020185" (2, 4), "020200" (3, 5) or "020195" (7, 9)
    QString topText;
    QString bottomText;
    QString cnpjLine;     // "CNPJ: " followed by the year text and the CNPJ
    QString middleButton; // "&Incluir" (results 2 to 5) or "A&lterar" (7, 9)
    QString newHeading;   // "Original" or "Retificadora"
    QString existingHeading;
    QStringList newLines;
    QStringList existingLines;

    // Top and bottom codes and middle button of a result; empty for results without dialog.
    static QString topCodeOf(int result);
    static QString bottomCodeOf(int result);
    static QString middleButtonOf(int result);

    // The dialog's contents for a result, the new profile and the declaration found.
    static NewDeclarationComparison build(int result, const DeclarationContext& newProfile,
                                          const DeclarationContext& existing, const DeclarationYears& years,
                                          const MessageService& messages, const CodeDescriptions& codes);

    // The characteristics of one declaration, one per line, as a column of the dialog shows
    // them.
    static QStringList characteristics(const DeclarationContext& declaration, const DeclarationYears& years,
                                       const CodeDescriptions& codes);
};

} // namespace vora
