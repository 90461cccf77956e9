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

TEST(ProgramShortcut, WrittenOnceWhenAskedForAndNeverOverwritten) {
    EXPECT_EQ(ProgramShortcut::record("\\Program Files\\Rozpisky\\Rozpisky.exe"),
              "38#\"\\Program Files\\Rozpisky\\Rozpisky.exe\"");

    TempDir desktop;
    RecordingLog log;
    ScriptedDialogs dialogs;
    ProgramShortcut::VytvoritZastupce(false, desktop.path(), "/opt/Rozpisky/Rozpisky", log, dialogs);
    EXPECT_FALSE(std::filesystem::exists(desktop.file("Rozpisky.lnk")));

    ProgramShortcut::VytvoritZastupce(true, desktop.path(), "/opt/Rozpisky/Rozpisky", log, dialogs);
    EXPECT_EQ(TempDir::read(desktop.file("Rozpisky.lnk")), "24#\"/opt/Rozpisky/Rozpisky\"");

    desktop.write("Rozpisky.lnk", "vlastni");
    ProgramShortcut::VytvoritZastupce(true, desktop.path(), "/jinam/Rozpisky", log, dialogs);
    EXPECT_EQ(TempDir::read(desktop.file("Rozpisky.lnk")), "vlastni");

    ProgramShortcut::VytvoritZastupce(true, desktop.path() / "missing", "/x", log, dialogs); // no desktop folder
    ProgramShortcut::VytvoritZastupce(true, {}, "/x", log, dialogs);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(ProgramShortcut, AnErrorIsLoggedAndShownAndStartUpGoesOn) {
    TempDir desktop;
    // A dangling link: the shortcut does not exist, and writing through the link fails (also for root).
    std::filesystem::create_symlink(desktop.path() / "missing" / "Rozpisky.lnk", desktop.file("Rozpisky.lnk"));
    RecordingLog log;
    ScriptedDialogs dialogs;
    ProgramShortcut::VytvoritZastupce(true, desktop.path(), "/opt/Rozpisky/Rozpisky", log, dialogs);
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
