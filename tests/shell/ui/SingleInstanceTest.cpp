// One instance per user: a second start of the built program wakes the running one and ends at once without
// touching the program directory; a killed instance leaves no lock behind. The running program's claim on its
// program directory keeps rozpisky-tool out of it, and the tool leaves the program's unclean-end warning alone.
#include "shell/ui/SingleInstance.h"
#include "GuiApp.h"
#include "ScriptedDialogs.h"
#include "TestServer.h"
#include "ToolRun.h"
#include "platform/ProgramDirLock.h"
#include "shell/ui/ProgramEntry.h"
#include "shell/ui/TFrmMainRozp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <csignal>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

const QString kProgram = QStringLiteral(ROZPISKY_BIN_DIR "/rozpisky");

// Starts the program with its own runtime directory (so the lock and socket of the test are the ones it sees).
void spustit(QProcess& process, const std::filesystem::path& runtimeDir, const std::filesystem::path& programDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeDir.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("ROZPISKY_DIR");
    process.setProcessEnvironment(env);
    process.start(kProgram, {"--dir", QString::fromStdString(programDir.string())});
}

// Waits for the process to end while this process's event loop keeps serving the wake-up socket.
bool pockat(QProcess& process, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < ms) {
        QCoreApplication::processEvents();
        process.waitForFinished(20);
    }
    return process.state() == QProcess::NotRunning;
}

std::vector<std::string> soubory(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string obsah(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int pocetVyskytu(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(SingleInstanceTest, ASecondStartWakesTheRunningInstanceAndEndsWithoutTouchingTheProgramDirectory) {
    struct Case {
        const char* name;
        bool listening;
        int wakeUps;
    };
    for (const Case& c : {Case{"running instance listens", true, 1}, Case{"nobody listens", false, 0}}) {
        SCOPED_TRACE(c.name);
        test::TempDir runtime;
        test::TempDir programDir;
        SingleInstance running(runtime.path());
        ASSERT_TRUE(running.isFirstInstance());
        if (c.listening) {
            ASSERT_TRUE(running.listen());
        }
        int wakeUps = 0;
        QObject::connect(&running, &SingleInstance::wakeUp, [&wakeUps] { ++wakeUps; });

        QProcess second;
        spustit(second, runtime.path(), programDir.path());
        ASSERT_TRUE(pockat(second, 20000)) << "the second start must end by itself";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        test::waitUntil([&] { return wakeUps >= c.wakeUps; }, 2000);
        EXPECT_EQ(wakeUps, c.wakeUps);
        EXPECT_TRUE(soubory(programDir.path()).empty())
            << "no table, log or marker file: " << ::testing::PrintToString(soubory(programDir.path()));
    }
}

TEST(SingleInstanceTest, AFirstInstanceHoldsTheLockUntilItEndsAndAKilledOneLeavesNoLock) {
    test::TempDir runtime;
    test::TempDir programDir;
    QProcess first;
    spustit(first, runtime.path(), programDir.path());
    ASSERT_TRUE(first.waitForStarted(10000));
    // Once the program has created its running marker it is past the instance check and holds the lock.
    ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(programDir.file("Spusteno.Dat")); }, 20000))
        << first.readAllStandardError().toStdString();
    {
        SingleInstance other(runtime.path());
        EXPECT_FALSE(other.isFirstInstance()) << "the running program holds the lock";
    }
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);

    {
        SingleInstance after(runtime.path());
        EXPECT_TRUE(after.isFirstInstance()) << "the killed instance's lock went with its process";
    }

    // The next start of the program is a first instance again: it starts up (and reports the unclean end).
    QProcess next;
    spustit(next, runtime.path(), programDir.path());
    ASSERT_TRUE(next.waitForStarted(10000));
    const std::filesystem::path log = programDir.file("Rozpisky.Log");
    EXPECT_TRUE(test::waitUntil([&] { return pocetVyskytu(obsah(log), "Spusteni programu verze: 1.18.") == 2; }, 20000))
        << obsah(log);
    EXPECT_EQ(next.state(), QProcess::Running) << next.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(next.processId()), SIGKILL);
    next.waitForFinished(10000);
}

TEST(SingleInstanceTest, TerminationSignalEndsTheRunInOrderEvenWithAModalFormOpen) {
    test::TempDir runtime;
    test::TempDir programDir;
    QProcess first;
    spustit(first, runtime.path(), programDir.path());
    ASSERT_TRUE(first.waitForStarted(10000));
    // The wake-up socket is opened once every form exists; with no company configured the main menu then opens
    // the settings download modally.
    ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(runtime.file("Rozpisky")); }, 20000))
        << first.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(pockat(first, 20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_NE(obsah(programDir.file("Rozpisky.Log")).find("Ukonceni programu"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(programDir.file("Spusteno.Dat")));
}

TEST(SingleInstanceTest, LockFileAndSocketAreClosedToOtherUsers) {
    test::TempDir runtime;
    SingleInstance instance(runtime.path());
    ASSERT_TRUE(instance.isFirstInstance());
    ASSERT_TRUE(instance.listen());
    struct stat st {};
    ASSERT_EQ(::stat((runtime.path() / "RozpiskyPDA").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    ASSERT_EQ(::stat(instance.serverPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(SingleInstanceTest, AMissingProgramDirectoryIsAClearErrorOfTheFirstInstance) {
    test::TempDir runtime;
    test::TempDir parent;
    QProcess start;
    spustit(start, runtime.path(), parent.file("neni"));
    ASSERT_TRUE(pockat(start, 20000));
    EXPECT_NE(start.exitCode(), 0);
    const std::string err = start.readAllStandardError().toStdString();
    EXPECT_NE(err.find("does not exist"), std::string::npos) << err;
    EXPECT_NE(err.find("neni"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(parent.file("neni")));
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> snimek(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = obsah(entry.path());
    return files;
}

// A program directory set up for company Pivovar of a head office on this machine (the settings file PIVO).
void pripravitSlozku(const test::TempDir& programDir, const test::TestServer& server) {
    server.offer("PIVO.XML", "<Nastaveni><PocetKopiiDokladu>2</PocetKopiiDokladu></Nastaveni>");
    programDir.write("Predvolby.ini",
                     "[Predvolba1]\nFirma=Pivovar\nIPAdresa=127.0.0.1\nPort=" + std::to_string(server.port()) +
                         "\nUzivatel=ridic\nHeslo=heslo\nSouborNastaveni=PIVO\n");
}

TEST(ProgramDirectoryClaim, TheToolRefusesTheFolderOfARunningProgramAndWorksOnceTheProgramIsKilled) {
    test::TestServer server;
    test::TempDir runtime;
    test::TempDir programDir;
    pripravitSlozku(programDir, server);
    QProcess program;
    spustit(program, runtime.path(), programDir.path());
    ASSERT_TRUE(program.waitForStarted(10000));
    // The wake-up socket is opened once every form exists: the start-up is over and the program idles.
    ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(runtime.file("Rozpisky")); }, 20000))
        << program.readAllStandardError().toStdString();
    const std::string holder = "rozpisky " + std::to_string(program.processId());
    EXPECT_EQ(obsah(programDir.file("Rozpisky.lck")), holder + "\n");

    const auto before = snimek(programDir.path());
    for (const char* command : {"settings Pivovar R07", "start", "check", "dump DBDoklad", "upload"}) {
        SCOPED_TRACE(command);
        const test::ToolRun run = test::runToolIn(programDir, command);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("is in use by " + holder), std::string::npos) << run.err;
    }
    EXPECT_EQ(snimek(programDir.path()), before) << "a refused tool touches nothing in the folder";

    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(10000));

    const test::ToolRun settings = test::runToolIn(programDir, "settings Pivovar R07");
    EXPECT_EQ(settings.exitCode, 0) << settings.out << settings.err;
    EXPECT_NE(settings.out.find("Nastavení bylo načteno."), std::string::npos) << settings.out;
    EXPECT_NE(obsah(programDir.file("Rozpisky.cfg")).find("<PocetKopiiDokladu>2"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(programDir.file("Spusteno.Dat")))
        << "the killed program's marker waits for the program's next start";
}

TEST(ProgramDirectoryClaim, SettingsPreparedByTheToolBeforeTheStartLeaveTheUncleanEndWarningToTheProgram) {
    // The demo's order after a run that was killed: the tool downloads the settings, then the program starts.
    test::TestServer server;
    test::TempDir programDir;
    pripravitSlozku(programDir, server);
    programDir.write("Spusteno.Dat", ""); // left by the killed run

    const test::ToolRun settings = test::runToolIn(programDir, "settings Pivovar R07");
    ASSERT_EQ(settings.exitCode, 0) << settings.out << settings.err;
    EXPECT_EQ(settings.err.find("Program nebyl"), std::string::npos) << settings.err;
    EXPECT_EQ(obsah(programDir.file("Rozpisky.Log")).find("Program nebyl"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(programDir.file("Spusteno.Dat")));

    // The program's start; once the main menu is up, "Konec" answered Yes ends it.
    test::ScriptedDialogs dialogs;
    TAplikace* running = nullptr;
    bool menuShown = false;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (menuShown || !running || !running->FrmMainRozp || !running->FrmMainRozp->isVisible())
            return;
        menuShown = true;
        dialogs.answer(true);
        running->FrmMainRozp->findChild<QPushButton*>("Button7")->click();
    });
    driver.start();
    ProgramEntry::FirstInstance run;
    run.programDir = programDir.path();
    run.splashMinimum = std::chrono::milliseconds(0);
    run.applicationChanged = [&](TAplikace* app) { running = app; };
    EXPECT_EQ(ProgramEntry::runFirstInstance(dialogs, std::move(run)), 0);
    driver.stop();

    ASSERT_TRUE(menuShown);
    const test::RecordedBox warning{BoxKind::Information, "Spouštění programu", "Program nebyl minule řádně ukončen."};
    EXPECT_NE(std::find(dialogs.boxes.begin(), dialogs.boxes.end(), warning), dialogs.boxes.end())
        << ::testing::PrintToString(dialogs.boxes.size()) << " boxes, none the warning";
    EXPECT_FALSE(std::filesystem::exists(programDir.file("Spusteno.Dat"))) << "this run ended in order";
}

TEST(ProgramDirectoryClaim, TheProgramRefusesAFolderTheToolHolds) {
    test::TempDir runtime;
    test::TempDir programDir;
    const ProgramDirLock tool(programDir.path(), "rozpisky-tool");
    ASSERT_TRUE(tool.held());
    QProcess program;
    spustit(program, runtime.path(), programDir.path());
    ASSERT_TRUE(program.waitForStarted(10000));
    std::string err;
    // The refusal is written to stderr, then shown in an error box that waits for the driver.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            err += program.readAllStandardError().toStdString();
            return err.find("is in use by rozpisky-tool " + std::to_string(::getpid())) != std::string::npos ||
                   program.state() == QProcess::NotRunning;
        },
        20000))
        << err;
    EXPECT_NE(err.find("is in use by rozpisky-tool"), std::string::npos) << err;
    EXPECT_EQ(snimek(programDir.path()).size(), 1u) << "only the tool's lock file; no log, marker or table";
    if (program.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        program.waitForFinished(10000);
    }
}

} // namespace
} // namespace rozpisky
