// Which program directory the command line and the environment choose, and the first instance's run from the
// data module's start to its shutdown.
#include "shell/ui/ProgramEntry.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "platform/ProgramPaths.h"
#include "shell/ui/TFrmMainRozp.h"

#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

// The vector is taken by value so that data() gives writable pointers that stay valid during the
// call; the program name is prepended, and argc does not count the trailing null pointer.
ProgramEntry::Arguments parse(std::vector<std::string> args) {
    args.insert(args.begin(), "rozpisky");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return ProgramEntry::parseArguments(static_cast<int>(args.size()), argv.data());
}

TEST(ProgramEntryTest, ProgramDirectoryComesFromTheOptionThenTheEnvironmentThenTheExecutable) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> env; // ROZPISKY_DIR
        std::string dir;                // expected; "EXE" for the executable's directory
        bool error;
    };
    const std::vector<Case> cases = {
        {"--dir DIR", {"--dir", "/data/a"}, std::nullopt, "/data/a", false},
        {"--dir=DIR", {"--dir=/data/b"}, std::nullopt, "/data/b", false},
        {"option beats environment", {"-platform", "offscreen", "--dir", "/data/c"}, "/env/d", "/data/c", false},
        {"environment", {}, "/env/d", "/env/d", false},
        {"empty environment", {}, "", "EXE", false},
        {"nothing", {}, std::nullopt, "EXE", false},
        {"--dir without a value", {"--dir"}, std::nullopt, "", true},
        {"--dir= without a value", {"--dir="}, std::nullopt, "", true},
    };
    // The process's own ROZPISKY_DIR is saved here and put back after the cases.
    const char* saved = std::getenv("ROZPISKY_DIR");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env)
            ::setenv("ROZPISKY_DIR", c.env->c_str(), 1);
        else
            ::unsetenv("ROZPISKY_DIR");
        const ProgramEntry::Arguments a = parse(c.args);
        // A --dir with no value must produce an error, and no other case may.
        EXPECT_EQ(!a.error.empty(), c.error) << a.error;
        if (!c.error) {
            EXPECT_EQ(a.programDir, c.dir == "EXE" ? executableDirectory() : std::filesystem::path(c.dir));
        }
    }
    if (before)
        ::setenv("ROZPISKY_DIR", before->c_str(), 1);
    else
        ::unsetenv("ROZPISKY_DIR");
}

} // namespace
} // namespace rozpisky

namespace rozpisky {
namespace {

std::string obsahSouboru(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ProgramEntryTest, TheFirstInstanceRunsUntilTheMainMenuClosesThenShutsTheDataModuleDown) {
    test::TempDir dir;
    dir.write("Rozpisky.ini", "[Connect]\r\nFirma=Pivovar\r\n");
    test::ScriptedDialogs dialogs;
    std::vector<bool> applications; // true: created, false: going
    TAplikace* running = nullptr;
    bool menuWasShown = false;
    bool markerWhileRunning = false;

    // The driver: once the main menu is on screen, "Konec" answered No, then "Konec" answered Yes.
    QTimer driver;
    // An interval of 0 fires on every pass of the event loop, so the timer polls until the menu is
    // visible.
    driver.setInterval(0);
    int clicks = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // Does nothing until the main menu is shown, and stops acting after two clicks.
        if (!running || !running->FrmMainRozp || !running->FrmMainRozp->isVisible() || clicks >= 2)
            return;
        menuWasShown = true;
        markerWhileRunning = std::filesystem::exists(dir.file("Spusteno.Dat"));
        // The first click is answered No (clicks is 0) and the second Yes (clicks is 1).
        dialogs.answer(clicks == 1);
        ++clicks;
        running->FrmMainRozp->findChild<QPushButton*>("Button7")->click();
    });
    driver.start();

    ProgramEntry::FirstInstance run;
    run.programDir = dir.path();
    // A zero minimum lets the splash screen go at once.
    run.splashMinimum = std::chrono::milliseconds(0);
    // Records each creation (non-null) and each removal (null) of the application object.
    run.applicationChanged = [&](TAplikace* app) {
        applications.push_back(app != nullptr);
        running = app;
    };
    // Blocks until the main menu closes; the driver timer fires inside its event loop.
    const int code = ProgramEntry::runFirstInstance(dialogs, std::move(run));
    driver.stop();

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(menuWasShown);
    EXPECT_TRUE(markerWhileRunning);
    EXPECT_EQ(clicks, 2) << "the No kept the program running until the Yes";
    EXPECT_EQ(dialogs.questions.size(), 2u);
    // The application is created once and then removed once.
    EXPECT_EQ(applications, (std::vector<bool>{true, false}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Spusteno.Dat")));
    const std::string log = obsahSouboru(dir.file("Rozpisky.Log"));
    const auto start = log.find("Spusteni programu verze: 1.18.");
    const auto check = log.find("Kontrola souboru pri ukonceni programu.");
    const auto end = log.find("Ukonceni programu\r\n");
    ASSERT_NE(start, std::string::npos) << log;
    ASSERT_NE(check, std::string::npos) << log;
    ASSERT_NE(end, std::string::npos) << log;
    // The log must run in this order: start, shutdown check, end.
    EXPECT_LT(start, check);
    EXPECT_LT(check, end);
}

} // namespace
} // namespace rozpisky
