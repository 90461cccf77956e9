// Start-up pieces that need no tables or forms: the running marker, the program shortcut, the form size.
#include "platform/FormSize.h"
#include "platform/ProgramShortcut.h"
#include "platform/RunMarker.h"

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace rozpisky;
using rozpisky::test::RecordingLog;
using rozpisky::test::ScriptedDialogs;
using rozpisky::test::TempDir;

TEST(RunMarker, UncleanEndIsReportedOnceAndClearedByANormalEnd) {
    TempDir dir;
    ScriptedDialogs dialogs;
    EXPECT_FALSE(RunMarker::atStart(dir.path(), dialogs)); // first start
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(TempDir::read(dir.file("Spusteno.Dat")), "");
    // The run ends without closing the main form (crash, power loss): the next start reports it.
    EXPECT_TRUE(RunMarker::atStart(dir.path(), dialogs));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Information);
    EXPECT_EQ(dialogs.boxes[0].title, "Spouštění programu");
    EXPECT_EQ(dialogs.boxes[0].text, "Program nebyl minule řádně ukončen.");
    RunMarker::atNormalEnd(dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir.file("Spusteno.Dat")));
    EXPECT_FALSE(RunMarker::atStart(dir.path(), dialogs)); // after a normal end: no message
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    RunMarker::atNormalEnd(dir.path());
    RunMarker::atNormalEnd(dir.path()); // already gone: no error
}

TEST(ProgramShortcut, ADesktopEntryStartsTheProgramWithItsDirectory) {
    struct Case {
        const char* program;
        const char* dir;
        const char* exec; // the Exec and Path lines expected
    };
    const Case cases[] = {
        {"/opt/rozpisky/bin/rozpisky", "/home/ridic/Rozpisky",
         "Exec=\"/opt/rozpisky/bin/rozpisky\" --dir \"/home/ridic/Rozpisky\"\nPath=/home/ridic/Rozpisky\n"},
        // Blanks stay inside the quotes; '"', '$', '`' and '\' are escaped in the quotes, '%' is doubled, and
        // every backslash is doubled once more as in any string value.
        {"/opt/Moje programy/rozpisky", "/data/Trasa \"A\" $HOME `x` 100% \\z",
         "Exec=\"/opt/Moje programy/rozpisky\" --dir \"/data/Trasa \\\\\"A\\\\\" \\\\$HOME \\\\`x\\\\` 100%% "
         "\\\\\\\\z\"\nPath=/data/Trasa \"A\" $HOME `x` 100% \\\\z\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const std::string entry = ProgramShortcut::desktopEntry(c.program, c.dir);
        EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n")) << entry;
        EXPECT_NE(entry.find("\nName=Rozpisky\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find(c.exec), std::string::npos) << entry;
    }
    EXPECT_THROW(ProgramShortcut::desktopEntry("/opt/rozpisky", "/a\nb"), std::invalid_argument);
}

TEST(ProgramShortcut, WrittenOnceWhenAskedForAndNeverOverwritten) {
    TempDir desktop;
    RecordingLog log;
    ScriptedDialogs dialogs;
    const std::filesystem::path programDir = "/home/ridic/Rozpisky";
    ProgramShortcut::VytvoritZastupce(false, desktop.path(), "/opt/rozpisky/rozpisky", programDir, log, dialogs);
    EXPECT_FALSE(std::filesystem::exists(desktop.file("Rozpisky.desktop")));

    ProgramShortcut::VytvoritZastupce(true, desktop.path(), "/opt/rozpisky/rozpisky", programDir, log, dialogs);
    EXPECT_EQ(TempDir::read(desktop.file("Rozpisky.desktop")),
              ProgramShortcut::desktopEntry("/opt/rozpisky/rozpisky", programDir));
    EXPECT_EQ(std::filesystem::status(desktop.file("Rozpisky.desktop")).permissions() &
                  std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);

    desktop.write("Rozpisky.desktop", "vlastni");
    ProgramShortcut::VytvoritZastupce(true, desktop.path(), "/jinam/rozpisky", programDir, log, dialogs);
    EXPECT_EQ(TempDir::read(desktop.file("Rozpisky.desktop")), "vlastni");

    // no desktop folder
    ProgramShortcut::VytvoritZastupce(true, desktop.path() / "missing", "/x", programDir, log, dialogs);
    ProgramShortcut::VytvoritZastupce(true, {}, "/x", programDir, log, dialogs);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(ProgramShortcut, AnErrorIsLoggedAndShownAndStartUpGoesOn) {
    TempDir desktop;
    // A dangling link: the shortcut does not exist, and writing through the link fails (also for root).
    std::filesystem::create_symlink(desktop.path() / "missing" / "Rozpisky.desktop", desktop.file("Rozpisky.desktop"));
    RecordingLog log;
    ScriptedDialogs dialogs;
    ProgramShortcut::VytvoritZastupce(true, desktop.path(), "/opt/rozpisky/rozpisky", "/d", log, dialogs);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("Chyba TDataModule.VytvoritZastupce: cannot write ")) << log.lines[0];
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Chyba při vytvářeni zástupce");
    EXPECT_EQ(dialogs.boxes[0].text, log.lines[0].substr(std::string("Chyba TDataModule.VytvoritZastupce: ").size()));
}

TEST(FormSize, LargeScreensOnly) {
    EXPECT_EQ(FormSize::forScreen(240, 320), (FormSize{0, 0}));
    EXPECT_EQ(FormSize::forScreen(1024, 768), (FormSize{512, 256}));
    EXPECT_EQ(FormSize::forScreen(750, 550), (FormSize{0, 0}));
    EXPECT_EQ(FormSize::forScreen(751, 551), (FormSize{375, 183}));
    EXPECT_EQ(FormSize::forScreen(3840, 2160), (FormSize{750, 550}));
}
