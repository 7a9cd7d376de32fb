#pragma once

#include <QList>
#include <QString>

namespace vora {

class Database;
struct DeclarationYears;

// One line of the lists of declarations, with its columns as the user reads them.
struct ListedDeclaration {
    int key = 0;
    QString cnpj; // 14 digits as stored
    QString name; // No_Nome_Empresarial
    bool rectifying = false;
    QString situation; // In_SituacaoDeclaracao
    QString eventCode; // In_Evento
    QString eventDate; // Da_Evento, ddmmyyyy

    QString maskedCnpj() const;                        // NN.NNN.NNN/NNNN-NN
    QString typeName() const;                          // "Original" / "Retificadora"
    QString year(const DeclarationYears& years) const; // by situation
    QString eventName() const;                         // empty outside 0 to 6
    QString maskedEventDate() const;                   // empty when empty or zero

    // Whether both stand for the same declaration: the same CNPJ, situation, event and type (as
    // a stored declaration and the delivery file written from it do).
    bool isSameDeclarationAs(const ListedDeclaration& other) const;
};

// The listable declarations (no operation under way), ordered by company name, type,
// situation and CNPJ, as every list of declarations shows them.
QList<ListedDeclaration> listableDeclarations(const Database& database);

} // namespace vora
