#pragma once

#include "shell/Prompter.h"
#include "shell/ScreenFonts.h"
#include "shell/StartupReport.h"
#include "store/Database.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>

namespace vora {

class Session;

// What the start-up needs to know of the program around it.
struct StartupEnvironment {
    QString programFolder; // the folder of the executable, which holds the help folder
    bool windowed = false; // fonts, help files and screen are checked for the windows only
    int screenWidth = 0;
    // How long to wait for another program that holds the data folder before saying so.
    std::chrono::seconds lockWait{0};
    // The start of the program proper (the windows, or `init` on the command line) takes the
    // day's automatic copy of the database; the other commands do not.
    bool dailyCopy = false;
};

// The checks between launch and the main window, one step at a time so that the splash
// window can repaint between them. A step that returns false has told the user why, and the
// program must end.
//
// There are no regional-settings checks: the program reads and writes numbers and dates in the
// pt-BR form by itself, whatever the platform's settings say.
//
// What was mended and settled is logged and kept in report(), for the user to hear of it.
//
// A database this user cannot write (the file, or its folder where the store keeps its
// journal) is opened read-only, for viewing and printing: the steps that would write (mending,
// compaction, recovery of interrupted operations, the automatic copy) are left out, and damage
// is reported.
class StartupSequence {
public:
    struct Step {
        QString name;
        std::function<bool()> run;
    };

    StartupSequence(Session& session, StartupEnvironment environment);

    QList<Step> steps();
    bool runAll();

    bool databaseCreated() const { return databaseCreated_; }
    // What the steps run so far mended and settled.
    const StartupReport& report() const { return report_; }
    const ScreenFonts& fonts() const { return fonts_; }

private:
    bool prepareDataFolder();
    bool acquireInstanceLock();
    bool checkFonts();
    bool checkHelpFiles();
    bool adviseScreenWidth();
    bool maintainDatabase();
    bool createDatabase(const QString& path);
    bool openDatabase();
    bool adviseViewingOnly();
    bool recoverInterruptedOperations();
    bool takeDailyCopy();
    bool loadDictionary();
    bool createDeliveryFolder();

    bool refuse(const QString& title, const QString& text, Icon icon = Icon::Critical,
                bool systemModal = false);

    Session& session_;
    StartupEnvironment environment_;
    ScreenFonts fonts_;
    Database::Access access_ = Database::Access::ReadWrite;
    bool databaseCreated_ = false;
    StartupReport report_;
};

} // namespace vora
