// Where the program's files are: program directory precedence and the desktop folder lookup.
#include "platform/ProgramPaths.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace rozpisky;
using rozpisky::test::TempDir;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is kept before the change, so both a set and an unset variable are restored. A
    // null value unsets the variable, while an empty string sets it to empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Runs on scope exit even when an expectation fails, so later tests see the original
    // environment.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; every use here passes a
    // literal.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

// An explicit option wins over ROZPISKY_DIR, which wins over the executable's directory.
TEST(ProgramPaths, OptionThenEnvironmentThenExecutableDirectory) {
    {
        ScopedEnv env("ROZPISKY_DIR", "/from/env");
        EXPECT_EQ(programDirectory("/from/option"), "/from/option");
        EXPECT_EQ(programDirectory(), "/from/env");
    }
    // An empty ROZPISKY_DIR counts as not set, so the lookup falls through to the executable's
    // directory.
    ScopedEnv none("ROZPISKY_DIR", "");
    EXPECT_EQ(programDirectory(), executableDirectory());
    EXPECT_EQ(executableDirectory(), std::filesystem::path(ROZPISKY_BIN_DIR));
    // A separator is added only when it is missing.
    EXPECT_EQ(withTrailingSeparator("/a/b"), "/a/b/");
    EXPECT_EQ(withTrailingSeparator("/a/b/"), "/a/b/");
}

// Without user-dirs.dirs under XDG_CONFIG_HOME the desktop is $HOME/Desktop. Once that file names
// XDG_DESKTOP_DIR, its $HOME is expanded, and comment lines and other keys are passed over.
TEST(ProgramPaths, DesktopFromXdgUserDirsOrHome) {
    TempDir dir;
    // HOME and XDG_CONFIG_HOME point into the temporary directory, so the real user's folders are
    // not read.
    ScopedEnv home("HOME", dir.path().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str());
    EXPECT_EQ(desktopDirectory(), dir.path() / "Desktop");
    dir.write("cfg/user-dirs.dirs",
              "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\n");
    EXPECT_EQ(desktopDirectory(), dir.path().string() + "/Plocha");
}
