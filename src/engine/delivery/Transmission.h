#pragma once

#include "delivery/TransmissionComponent.h"

#include <QString>

namespace vora {

class Prompter;

// Hands a delivery file to the authority's transmission program, through the function
// EnviarDeclaracao of its library, and tells the user what the program answered.
class Transmission {
public:
    static const QString kTitle; // "Transmitir via Internet"
    // The message buffer the library writes its answer into, in characters.
    static constexpr int kMessageCapacity = 1024;

    // Why the transmission program cannot be used: the caller shows the information window
    // that tells how to install its current version.
    enum class Missing { Nothing, Settings, Version, Library };

    struct Result {
        Missing missing = Missing::Nothing;
        bool transmitted = false;
        int code = 0;    // what EnviarDeclaracao returned
        QString message; // the answer it wrote into the buffer
    };

    explicit Transmission(Prompter& prompter);

    // What is missing, said to a user who has no window to show the information in.
    static QString missingText(Missing missing);

    // What is missing for a transmission, without loading anything.
    static Missing whatIsMissing(const std::optional<TransmissionComponent>& component);

    // Sends the file. The answer is shown in boxes titled "Transmitir via Internet", after the
    // caption text when there is one: an answer beginning with "49" (an original declaration
    // already delivered for the CNPJ) asks whether to transmit a rectifying declaration and
    // says what to do; any other answer is shown as it came. Transmitted when the result is 0.
    Result Transmit(const QString& deliveryFile, const QString& caption);

private:
    void explainAlreadyDelivered(const QString& caption, const QString& message);
    void showAnswer(const QString& caption, const Result& result);

    Prompter& prompter_;
};

} // namespace vora
