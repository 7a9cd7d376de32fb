#pragma once

#include <QString>

namespace vora {

// The help topics, one page per context number. They are looked for in the folder "ajuda" beside
// the program, then in the shared data folder of the installation; the folder beside the program
// is named when neither holds the contents page.
namespace HelpTopics {

constexpr int kFillingInstructions = 5100;
constexpr int kImportInstructions = 5001; // also the page of the import window
constexpr int kNavigationInstructions = 2003;
constexpr int kDelivery = 6005;
constexpr int kTransmission = 6007;
constexpr int kReceipt = 6010;
constexpr int kPrinterSetup = 6011;
constexpr int kVerification = 6020;
constexpr int kBackup = 6030;
constexpr int kRestore = 6031;
constexpr int kAutomaticCopies = 6032;
constexpr int kPrintDeclarations = 6040;

QString folder(const QString& programFolder);
QString indexPath(const QString& programFolder);
// The page of a context number; the contents page when the topic has no page of its own.
QString pagePath(const QString& programFolder, int context);

} // namespace HelpTopics
} // namespace vora
