#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace vora {

// The identification record of a delivery file's receipt section, every field as stored.
struct ReceiptIdentification {
    QString cnpj;             // 14 digits
    QString year;             // the declaration year
    QString rectifying;       // "0" original, "1" rectifying
    QString rectifiedReceipt; // the 12-digit number of the declaration it rectifies
    QString event;            // "0" to "6"
    QString eventDate;        // ddmmyyyy
    QString periodStart;      // ddmm
    QString periodEnd;        // ddmm
    QString taxationForm;     // always "6"
    QString enquadramento;    // "1" micro company, "2" small company
    QString exclusion;        // "1" when excluded from the Simples
    QString exclusionDate;    // ddmm
    QString foreignAssets;    // indicators: "1" yes
    QString refis;
    QString paes;
    QString increasedPercentages; // In_PercentuaisMajorados
    QString ipi;
    QString icms;
    QString stateAgreement;
    QString stateAgreementMonth; // two digits
    QString stateLimit;
    QString iss;
    QString municipalAgreement;
    QString municipalAgreementMonth; // two digits
    QString municipalLimit;
    QString companyName;
    QString legalNature;
    QString economicActivity;
    QString street;
    QString number;
    QString complement;
    QString district;
    QString state;
    QString municipality;
    QString postalCode;
    QString phoneAreaCode;
    QString phone;
    QString faxAreaCode;
    QString fax;
    QString postOfficeBox;
    QString postOfficeBoxState;
    QString postOfficeBoxPostalCode;
    QString email;

    bool isRectifying() const { return rectifying == QLatin1String("1"); }
};

// The representative of the company, from the record RECREP.
struct ReceiptRepresentative {
    QString name;
    QString cpf;
    QString phoneAreaCode;
    QString phone;
    QString extension;
    QString faxAreaCode;
    QString fax;
    QString email;
};

// The five amounts of one month: revenue, Simples due, compensations, suspended enforceability
// and Simples to pay; as stored ("1234,56").
using MonthAmounts = std::array<QString, 5>;

// What the receipt complement file says about the reception of a transmitted declaration.
struct ReceiptTransmission {
    QString date;           // ddmmyyyy
    QString time;           // hhmmss
    QString authentication; // the authentication code of the reception
    QString receivingPoint; // "" for a kind-1 point; otherwise its identification
    QString certificateNi;  // CPF (11) or CNPJ (14) of the signing certificate; empty when unsigned
};

// Everything one receipt printout shows, read from the delivery file and, for a transmitted
// declaration, from its receipt complement file.
struct ReceiptData {
    ReceiptIdentification identification;
    std::array<QString, 10> yearlyAmounts; // REC000, in file order
    std::array<QString, 2> yearlyCodes;    // the two 4-character codes after them
    std::array<MonthAmounts, 12> months;   // REC001 to REC012
    ReceiptRepresentative representative;
    QString receiptBase; // header positions 102-111
    std::optional<ReceiptTransmission> transmission;

    // The receipt base followed by its two check digits (12 digits).
    QString receiptNumber() const;
};

// The 12-digit receipt number of a 10-digit receipt base.
QString receiptNumberOf(const QString& base);

// "NN.NN.NN.NN.NN-NN" for a 12-digit receipt number; "NN.NN.NN.NN.NN" for a 10-digit base.
// Any other length is returned as it is.
QString maskReceiptNumber(const QString& digits);
QString maskReceiptBase(const QString& digits);

} // namespace vora
