// Qt's virtual keyboard as the program's input method: chosen from the soft-keyboard option before the
// application object exists, left out when the option is off, and a missing plugin costs only a log line.
#include "shell/ui/OnScreenKeyboard.h"
#include "GuiApp.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

// Sets QT_IM_MODULE for the scope of one case and puts the test process's own value back afterwards.
class ImModuleScope {
public:
    // Saves the value from before the scope, if there was one, so the destructor can restore it or
    // unset the variable when there was none.
    explicit ImModuleScope(const std::optional<std::string>& value) {
        if (const char* now = std::getenv("QT_IM_MODULE"))
            saved_ = now;
        set(value);
    }
    ~ImModuleScope() { set(saved_); }
    static std::optional<std::string> current() {
        const char* now = std::getenv("QT_IM_MODULE");
        return now ? std::optional<std::string>(now) : std::nullopt;
    }

private:
    // An empty optional removes the variable; a present value overwrites any value already set.
    static void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv("QT_IM_MODULE", value->c_str(), 1);
        else
            ::unsetenv("QT_IM_MODULE");
    }
    std::optional<std::string> saved_;
};

TEST(OnScreenKeyboard, TheOptionDecidesTheInputMethodAndAMissingPluginLeavesTheEnvironmentWithANote) {
    test::TempDir withPlugin;
    test::TempDir withoutPlugin;
    // The plugin files are empty, so what is being tested is whether a file of that name is
    // present in platforminputcontexts.
    std::filesystem::create_directories(withPlugin.file("platforminputcontexts"));
    withPlugin.write("platforminputcontexts/libqtvirtualkeyboardplugin.so", "");
    std::filesystem::create_directories(withoutPlugin.file("platforminputcontexts"));
    withoutPlugin.write("platforminputcontexts/libcomposeplatforminputcontextplugin.so", "");
    // The folder that has the virtual keyboard comes second, so the search has to look past the
    // first folder.
    const QStringList installed = {QString::fromStdString(withoutPlugin.path().string()),
                                   QString::fromStdString(withPlugin.path().string())};
    const QStringList missing = {QString::fromStdString(withoutPlugin.path().string())};

    struct Case {
        const char* name;
        bool requested;
        QStringList folders;
        std::optional<std::string> before; // QT_IM_MODULE before
        std::optional<std::string> after;
        bool selected;
        bool note;
    };
    const std::vector<Case> cases = {
        {"on, plugin installed", true, installed, std::nullopt, "qtvirtualkeyboard", true, false},
        {"on wins over a desktop's input method", true, installed, "ibus", "qtvirtualkeyboard", true, false},
        {"on, plugin missing: the environment stays", true, missing, "ibus", "ibus", false, true},
        {"on, plugin missing, nothing set", true, missing, std::nullopt, std::nullopt, false, true},
        {"off: a desktop's input method stays", false, installed, "ibus", "ibus", false, false},
        {"off: the virtual keyboard of the environment goes", false, installed, "qtvirtualkeyboard", std::nullopt,
         false, false},
        {"off, nothing set", false, installed, std::nullopt, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImModuleScope scope(c.before);
        const OnScreenKeyboard::Choice choice = OnScreenKeyboard::prepare(c.requested, c.folders);
        // Checks QT_IM_MODULE as prepare left it, in the same process.
        EXPECT_EQ(ImModuleScope::current(), c.after);
        EXPECT_EQ(choice.requested, c.requested);
        EXPECT_EQ(choice.selected, c.selected);
        // A note is expected exactly when the keyboard is requested and the plugin is missing, and
        // it names the package that provides the plugin.
        EXPECT_EQ(!choice.note.empty(), c.note) << choice.note;
        if (c.note) {
            EXPECT_NE(choice.note.find("qt6-virtualkeyboard-plugin"), std::string::npos) << choice.note;
        }
    }
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string obsah(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(OnScreenKeyboard, TheRunningProgramLoadsTheVirtualKeyboardExactlyWhenTheSettingsAskForIt) {
    // Whether Qt's plugin could be loaded here at all: where it is not installed, the program must run on and
    // log why there is no keyboard.
    const bool pluginInstalled = OnScreenKeyboard::pluginAvailable(QCoreApplication::libraryPaths());
    struct Case {
        const char* name;
        std::optional<std::string> cfg;
        std::optional<std::string> environment; // QT_IM_MODULE of the program's environment
        bool requested;
    };
    const std::vector<Case> cases = {
        {"on by default", std::nullopt, std::nullopt, true},
        {"switched on", "<Konfigurace><ZobrazitSWKBD>True</ZobrazitSWKBD></Konfigurace>", std::nullopt, true},
        {"switched off", "<Konfigurace><ZobrazitSWKBD>False</ZobrazitSWKBD></Konfigurace>", std::nullopt, false},
        {"switched off over the environment", "<Konfigurace><ZobrazitSWKBD>False</ZobrazitSWKBD></Konfigurace>",
         "qtvirtualkeyboard", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir runtime;
        test::TempDir programDir;
        if (c.cfg)
            programDir.write("Rozpisky.cfg", *c.cfg);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each run gets its own runtime folder, so the wake-up socket "Rozpisky" that the test
        // waits for can only come from this run.
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // ROZPISKY_DIR and any inherited QT_IM_MODULE are removed, so only --dir and the case
        // decide the outcome.
        env.remove("ROZPISKY_DIR");
        env.remove("QT_IM_MODULE");
        if (c.environment)
            env.insert("QT_IM_MODULE", QString::fromStdString(*c.environment));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ROZPISKY_BIN_DIR "/rozpisky"),
                      {"--dir", QString::fromStdString(programDir.path().string())});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The wake-up socket is opened once every form exists, long after the input method was chosen.
        ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(runtime.file("Rozpisky")); }, 20000))
            << program.readAllStandardError().toStdString();
        // The process's memory map lists every library it has mapped, so a path containing
        // "virtualkeyboard" shows that the plugin was loaded.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        const bool loaded = maps.readAll().contains("virtualkeyboard");
        // The keyboard loads only when it is requested and installed; "switched off over the
        // environment" shows that the settings win over QT_IM_MODULE.
        EXPECT_EQ(loaded, c.requested && pluginInstalled);

        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 0);
        const bool noted = obsah(programDir.file("Rozpisky.Log")).find("Klavesnice na obrazovce neni k dispozici") !=
                           std::string::npos;
        // The log line appears exactly when the keyboard is requested but the plugin is missing.
        EXPECT_EQ(noted, c.requested && !pluginInstalled);
    }
}

} // namespace
} // namespace rozpisky
