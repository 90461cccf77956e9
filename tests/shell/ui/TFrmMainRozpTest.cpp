// The main menu as the driver sees it: the route-sheet line, which entries can be used, what each entry opens,
// the closing question and the running marker, the menu bar, the automatic settings download and the splash.
#include "shell/ui/TFrmMainRozp.h"
#include "GuiApp.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TNovyDoklForm.h"
#include "platform/RunMarker.h"
#include "printing/ui/TTiskForm.h"
#include "shell/ui/TfmStartPGM.h"
#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

using test::child;
using test::GuiApp;

// A program directory with a configured connection, so the main menu does not ask for the settings download.
void sFirmou(const std::filesystem::path& dir) {
    // The temporary ofstream is closed at the end of the statement, so the file is complete before
    // the caller goes on. Only the [Connect] section with a non-empty Firma is written, using CRLF
    // line endings.
    std::ofstream(dir / "Rozpisky.ini") << "[Connect]\r\nFirma=Pivovar\r\n";
}

// Returns a setup function for GuiApp. cfg is captured by value so the lambda stays valid after
// this call returns. Its text goes unchanged between the Konfigurace tags, e.g.
// "<ZobrazitMenu>TRUE</ZobrazitMenu>".
std::function<void(const std::filesystem::path&)> sFirmouAKonfiguraci(std::string cfg) {
    return [cfg](const std::filesystem::path& dir) {
        sFirmou(dir);
        std::ofstream(dir / "Rozpisky.cfg")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Konfigurace>" << cfg << "</Konfigurace>\r\n";
    };
}

// Appends one route-sheet row and commits it with post. The menu reads its number for Label1 and
// its sent flag for the entry states.
void pridatRozpisku(TDataModule1& dm, const std::string& cislo, bool odeslano) {
    dm.DBRozpiska.append();
    dm.DBRozpiska.setString("Cislo", cislo);
    dm.DBRozpiska.setBoolean("Odeslano", odeslano);
    dm.DBRozpiska.post();
}

// A single document row; in the state table below, Button1 is enabled only once a document exists.
void pridatDoklad(TDataModule1& dm, const std::string& cislo) {
    dm.DBDoklad.append();
    dm.DBDoklad.setString("CisloDokl", cislo);
    dm.DBDoklad.setInteger("TypDokladu", 1);
    dm.DBDoklad.post();
}

// Changes the sent flag of the first route-sheet row in place, so at least one row must already
// have been added.
void nastavitOdeslano(TDataModule1& dm, bool odeslano) {
    dm.DBRozpiska.first();
    dm.DBRozpiska.edit();
    dm.DBRozpiska.setBoolean("Odeslano", odeslano);
    dm.DBRozpiska.post();
}

// Reads the whole file as bytes; a missing file yields an empty string rather than an error.
std::string obsahSouboru(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Draining events after ZobrazitFormular lets the show and activation handlers run before the test
// reads labels, states or focus.
TFrmMainRozp* zobrazitMenu(GuiApp& gui) {
    gui.app->FrmMainRozp->ZobrazitFormular();
    test::processEvents();
    return gui.app->FrmMainRozp;
}

// Enabled states of the entries in the order Button1, Button2, Button3, Button8, Button4..Button7.
std::vector<bool> stavy(QWidget* menu) {
    // The order matches the Case::enabled vectors. It is not the tab order, in which Button8 comes
    // before Button3.
    std::vector<bool> result;
    for (const char* name : {"Button1", "Button2", "Button3", "Button8", "Button4", "Button5", "Button6", "Button7"})
        result.push_back(child<QPushButton>(menu, name)->isEnabled());
    return result;
}

TEST(TFrmMainRozpTest, ShowsTheControlsOfTheMenuInTabOrder) {
    GuiApp gui(sFirmou);
    TFrmMainRozp* menu = zobrazitMenu(gui);
    EXPECT_EQ(menu->windowTitle(), "Rozpisky");
    EXPECT_EQ(child<QLabel>(menu, "Label2")->text(), "Verze programu: 1.18");
    EXPECT_FALSE(child<QLabel>(menu, "Label2")->isEnabled()) << "the version line is drawn grey";
    // The expected on-screen and tab order of the entries, with their captions.
    const std::vector<std::pair<const char*, const char*>> order = {
        {"Button1", "Přehled dokladů"},
        {"Button2", "Příjem hotovosti za jiný doklad"},
        {"Button8", "Univerzální příjem obalů"},
        {"Button3", "Výdajové platby v hotovosti"},
        {"Button4", "Tisk souhrnu vrácených obalů"},
        {"Button5", "Tisk rozpisky s platbami"},
        {"Button6", "Přenosy dat"},
        {"Button7", "Konec"},
    };
    QWidget* previous = nullptr;
    for (const auto& [name, caption] : order) {
        auto* button = child<QPushButton>(menu, name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        if (previous) {
            // Comparing the direct successor in the focus chain means any widget placed between
            // two entries fails the test.
            EXPECT_EQ(previous->nextInFocusChain(), button) << name << " follows in tab order";
        }
        previous = button;
    }
}

TEST(TFrmMainRozpTest, RouteSheetLineAndEntryStatesFollowTheTables) {
    struct Case {
        const char* name;
        bool rozpiska;
        bool odeslano;
        bool doklad;
        const char* label;
        std::vector<bool> enabled; // Button1, 2, 3, 8, 4, 5, 6, 7
    };
    // A sent route sheet disables only the cash and packaging entries (Button2, Button3, Button8).
    // Without a route sheet or documents, only Button1 is disabled. The route-sheet label keeps a
    // leading and a trailing space.
    const std::vector<Case> cases = {
        {"no route sheet",
         false,
         false,
         false,
         "Číslo rozpisky není uvedeno.",
         {false, true, true, true, true, true, true, true}},
        {"loaded, not sent",
         true,
         false,
         true,
         " Rozpiska číslo: 1001 ",
         {true, true, true, true, true, true, true, true}},
        {"loaded and sent",
         true,
         true,
         true,
         " Rozpiska číslo: 1001 ",
         {true, false, false, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiApp gui(sFirmou);
        if (c.rozpiska)
            pridatRozpisku(*gui.dm, "1001", c.odeslano);
        if (c.doklad)
            pridatDoklad(*gui.dm, "501");
        TFrmMainRozp* menu = zobrazitMenu(gui);
        EXPECT_EQ(child<QLabel>(menu, "Label1")->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(stavy(menu), c.enabled);
        // The starting focus is Button1 when a document exists, otherwise Button2, the first entry
        // that can be used.
        QWidget* expectedFocus = child<QPushButton>(menu, c.doklad ? "Button1" : "Button2");
        EXPECT_EQ(QApplication::focusWidget(), expectedFocus);
    }
}

// The entry states must be worked out again each time the menu is activated, not only on its first
// show.
TEST(TFrmMainRozpTest, ReturningToTheMenuAfterAnUploadLocksTheCashAndPackagingEntries) {
    GuiApp gui(sFirmou);
    pridatRozpisku(*gui.dm, "1001", false);
    pridatDoklad(*gui.dm, "501");
    TFrmMainRozp* menu = zobrazitMenu(gui);
    ASSERT_TRUE(child<QPushButton>(menu, "Button2")->isEnabled());

    // The transfers menu is in front while the upload marks the route sheet sent.
    child<QPushButton>(menu, "Button6")->click();
    test::processEvents();
    ASSERT_TRUE(gui.app->PrenosForm->isVisible());
    // The sent flag is changed in the table while PrenosForm is in front, so the menu can only see
    // it on its next activation.
    nastavitOdeslano(*gui.dm, true);
    gui.app->PrenosForm->close();
    menu->activateWindow();
    test::processEvents();
    // Asserting that the menu is the active window makes sure the activation that refreshes the
    // states really took place.
    ASSERT_TRUE(menu->isActiveWindow());
    EXPECT_EQ(stavy(menu), (std::vector<bool>{true, false, false, false, true, true, true, true}));

    // Back in the transfers menu, the upload entry of a sent route sheet is disabled.
    auto* upload = child<QPushButton>(gui.app->PrenosForm, "Button2");
    ASSERT_NE(upload, nullptr);
    EXPECT_TRUE(upload->isEnabled());
    child<QPushButton>(menu, "Button6")->click();
    test::processEvents();
    ASSERT_TRUE(gui.app->PrenosForm->isVisible());
    EXPECT_FALSE(upload->isEnabled());
    gui.app->PrenosForm->close();
}

TEST(TFrmMainRozpTest, CursorKeysMoveTheFocusOverTheUsableEntries) {
    GuiApp gui(sFirmou); // no documents: Button1 is disabled and the focus starts on Button2
    TFrmMainRozp* menu = zobrazitMenu(gui);
    // Sends press and release to whatever widget has the focus now, then returns the name of the
    // widget focused afterwards, or an empty string if none is.
    auto release = [](Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
        QApplication::sendEvent(focused, &up);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(menu, "Button2"));
    EXPECT_EQ(release(Qt::Key_Down), "Button8");
    EXPECT_EQ(release(Qt::Key_Down), "Button3");
    EXPECT_EQ(release(Qt::Key_Up), "Button8");
    EXPECT_EQ(release(Qt::Key_Up), "Button2");
    // Moving up from Button2 wraps past the disabled Button1 to Button7, so the movement skips
    // disabled entries and wraps around at the ends.
    EXPECT_EQ(release(Qt::Key_Up), "Button7") << "the disabled Button1 is passed over";
}

TEST(TFrmMainRozpTest, ClosingAsksAndOnlyYesEndsTheRunAndRemovesTheMarker) {
    struct Case {
        const char* name;
        bool key45; // else the "Konec" button
        bool answer;
    };
    // Both ways of closing, each with both answers. Yes must hide the menu, emit zavreno once and
    // delete the running marker; No must leave all three as they were.
    for (const Case& c : {Case{"Konec, No", false, false}, Case{"Konec, Yes", false, true},
                          Case{"key 45, No", true, false}, Case{"key 45, Yes", true, true}}) {
        SCOPED_TRACE(c.name);
        GuiApp gui(sFirmou);
        const std::filesystem::path marker = gui.dir() / RunMarker::kFileName;
        // The marker already exists once GuiApp is built, so its disappearance below is caused by
        // the close.
        ASSERT_TRUE(std::filesystem::exists(marker));
        TFrmMainRozp* menu = zobrazitMenu(gui);
        int closed = 0;
        QObject::connect(menu, &TForm::zavreno, [&closed] { ++closed; });
        // The answer is queued before the trigger because the question is asked while the click or
        // key release is being handled.
        gui.dialogs.answer(c.answer);
        if (c.key45) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Insert, Qt::NoModifier);
            QApplication::sendEvent(focused, &press);
            QApplication::sendEvent(focused, &release);
        } else {
            child<QPushButton>(menu, "Button7")->click();
        }
        test::processEvents();
        // Exactly one question per close attempt, so neither path asks twice.
        ASSERT_EQ(gui.dialogs.questions.size(), 1u);
        EXPECT_EQ(gui.dialogs.questions[0].title, "Ukončení programu");
        EXPECT_EQ(gui.dialogs.questions[0].text, "Opravu ukončit program?");
        EXPECT_EQ(menu->isVisible(), !c.answer);
        EXPECT_EQ(closed, c.answer ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(marker), !c.answer);
    }
}

TEST(TFrmMainRozpTest, WithTheMenuBarKonecMovesIntoTheRightEntry) {
    GuiApp gui(sFirmouAKonfiguraci("<ZobrazitMenu>TRUE</ZobrazitMenu>"));
    // The configuration file must really have turned the menu bar on before the bar itself is
    // checked.
    ASSERT_TRUE(gui.dm->Konfigurace.ZobrazitMenu);
    TFrmMainRozp* menu = zobrazitMenu(gui);
    auto* bar = menu->findChild<QMenuBar*>("MainMenu1FrmMainRozp");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    const auto entries = bar->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), " ");
    EXPECT_EQ(entries[1]->text(), "Konec");
    // Konec moves from Button7 into the bar's right entry, while the other entries, such as
    // Button6, stay as buttons.
    EXPECT_FALSE(child<QPushButton>(menu, "Button7")->isVisible());
    EXPECT_TRUE(child<QPushButton>(menu, "Button6")->isVisible());

    // Answering No shows that the bar entry leads to the same closing question and keeps the menu
    // open.
    gui.dialogs.answer(false);
    entries[1]->trigger();
    test::processEvents();
    ASSERT_EQ(gui.dialogs.questions.size(), 1u);
    EXPECT_EQ(gui.dialogs.questions[0].text, "Opravu ukončit program?");
    EXPECT_TRUE(menu->isVisible());
}

TEST(TFrmMainRozpTest, WithoutACompanyTheSettingsDownloadOpensModallyOnShowAndOnTheNextActivation) {
    GuiApp gui; // no Rozpisky.ini: Firma is empty
    ASSERT_TRUE(gui.dm->Pripojeni.Firma.empty());
    int opened = 0;
    bool modal = false;
    // The person closes the settings form without choosing a company, from inside its modal loop.
    QTimer person;
    person.setInterval(0);
    QObject::connect(&person, &QTimer::timeout, [&] {
        TNactiNastavForm* form = gui.app->NactiNastavForm;
        if (!form->isVisible())
            return;
        ++opened;
        modal = form->isModal();
        form->close();
    });
    person.start();
    TFrmMainRozp* menu = zobrazitMenu(gui);
    test::processEvents(5);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(gui.app->NactiNastavForm->isVisible());
    // More event passes give any queued reopening the chance to appear before the count is checked
    // again.
    test::processEvents(5);
    EXPECT_EQ(opened, 1) << "closing the settings form does not reopen it at once";

    // The driver goes to another form and comes back: the next activation asks again.
    gui.app->TiskForm->ZobrazitFormular();
    test::processEvents();
    gui.app->TiskForm->close();
    menu->activateWindow();
    test::processEvents(5);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(menu->isVisible());
}

TEST(TFrmMainRozpTest, EntriesPrepareAndShowTheirForms) {
    struct Case {
        const char* button;
        const char* caption; // of the new-document form; null for the other forms
    };
    // The three new-document entries share NovyDoklForm and differ only in its caption. Each one
    // must make it the active window without showing any message box.
    const std::vector<Case> cases = {
        {"Button2", "Příjem hotovosti"},
        {"Button3", "Výdaje v hotovosti"},
        {"Button8", "Příjem obalů"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GuiApp gui(sFirmou);
        TFrmMainRozp* menu = zobrazitMenu(gui);
        child<QPushButton>(menu, c.button)->click();
        test::processEvents();
        EXPECT_TRUE(gui.app->NovyDoklForm->isVisible());
        EXPECT_EQ(gui.app->NovyDoklForm->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(gui.app->AktivniOkno.data(), gui.app->NovyDoklForm);
        EXPECT_TRUE(gui.dialogs.boxes.empty());
    }
    // A separate run with a route sheet and a document, because Button1 stays disabled without a
    // document.
    GuiApp gui(sFirmou);
    pridatRozpisku(*gui.dm, "1001", false);
    pridatDoklad(*gui.dm, "501");
    TFrmMainRozp* menu = zobrazitMenu(gui);
    child<QPushButton>(menu, "Button1")->click();
    test::processEvents();
    EXPECT_TRUE(gui.app->DokladForm->isVisible());
    child<QPushButton>(menu, "Button6")->click();
    test::processEvents();
    EXPECT_TRUE(gui.app->PrenosForm->isVisible());
    EXPECT_EQ(gui.app->AktivniOkno.data(), gui.app->PrenosForm);
}

TEST(TFrmMainRozpTest, SummaryEntriesFillThePrintPreview) {
    GuiApp gui(sFirmouAKonfiguraci("<PocetKopiiVracenychObalu>3</PocetKopiiVracenychObalu>"
                                   "<PocetKopiiRozpisky>2</PocetKopiiRozpisky>"));
    pridatRozpisku(*gui.dm, "1001", false);
    pridatDoklad(*gui.dm, "501");
    TFrmMainRozp* menu = zobrazitMenu(gui);
    PrintPreview& preview = gui.app->TiskForm->preview();
    auto joined = [&preview] {
        std::string all;
        for (const std::string& line : preview.Lines())
            all += line + "\n";
        return all;
    };

    // The preview starts with a stale line, a question and print-date writing on, so the summary
    // entry must visibly clear each of them.
    preview.Lines() = {"stary radek"};
    preview.DotazPredTiskem = "Vytisknout?";
    preview.NastavZapisDataTisku(true);
    child<QPushButton>(menu, "Button4")->click();
    test::processEvents();
    EXPECT_TRUE(gui.app->TiskForm->isVisible());
    EXPECT_EQ(joined().find("stary radek"), std::string::npos) << joined();
    EXPECT_NE(joined().find("Seznam vrácených obalů"), std::string::npos) << joined();
    EXPECT_NE(joined().find("1001"), std::string::npos) << joined();
    // The copy count comes from PocetKopiiVracenychObalu in the configuration (3). The route-sheet
    // print below takes its count from PocetKopiiRozpisky (2).
    EXPECT_EQ(preview.PocetKopii(), 3);
    EXPECT_TRUE(preview.TiskSouhrnu);
    EXPECT_TRUE(preview.DotazPredTiskem.empty());
    EXPECT_FALSE(preview.ZapsatDatumTisku());
    gui.app->TiskForm->close();

    // Setting the flag to false first shows that Button5 does not turn TiskSouhrnu back on.
    preview.TiskSouhrnu = false;
    child<QPushButton>(menu, "Button5")->click();
    test::processEvents();
    EXPECT_TRUE(gui.app->TiskForm->isVisible());
    EXPECT_NE(joined().find("Výběr hotovosti za rozpisku:"), std::string::npos) << joined();
    EXPECT_EQ(joined().find("Seznam vrácených obalů"), std::string::npos) << joined();
    EXPECT_EQ(preview.PocetKopii(), 2);
    EXPECT_FALSE(preview.TiskSouhrnu) << "the route-sheet print leaves the summary flag alone";

    // Each print entry also writes its own line to Rozpisky.Log.
    const std::string log = obsahSouboru(gui.dir() / "Rozpisky.Log");
    EXPECT_NE(log.find("Tisk souhrnu vracenych obalu."), std::string::npos);
    EXPECT_NE(log.find("Tisk rozpisky s platbami."), std::string::npos);
}

TEST(TFrmMainRozpTest, WakeUpBringsTheFormShownLastToTheFront) {
    GuiApp gui(sFirmou);
    TFrmMainRozp* menu = zobrazitMenu(gui);
    gui.app->TiskForm->ZobrazitFormular();
    test::processEvents();
    gui.app->TiskForm->showMinimized();
    test::processEvents();
    ASSERT_TRUE(gui.app->TiskForm->isMinimized());
    // ZobrazOkno must bring back the form shown last (TiskForm, still minimized), not the main
    // menu itself.
    menu->ZobrazOkno();
    test::processEvents();
    EXPECT_FALSE(gui.app->TiskForm->isMinimized());
    EXPECT_TRUE(gui.app->TiskForm->isVisible());
}

TEST(TFrmMainRozpTest, SplashStaysAtLeastOneSecondWhileTheIndexesAreRebuilt) {
    GuiApp gui(sFirmou, false);
    // The real minimum is set here and checked to be 1000 ms, so the elapsed-time check below
    // measures against one second.
    gui.app->splashMinimum = TAplikace::kSplashMinimum;
    ASSERT_EQ(gui.app->splashMinimum, std::chrono::milliseconds(1000));
    QString seen;
    // This timer can fire only if VytvoritFormulare runs the event loop while it works. seen
    // records the splash label that is visible at 300 ms.
    QTimer::singleShot(300, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "fmStartPGM" && w->isVisible())
                seen = w->findChild<QLabel*>("Label1")->text();
    });
    const int rebuildsBefore = gui.dm->tabulky().pocetObnovIndexu();
    const auto start = std::chrono::steady_clock::now();
    gui.app->VytvoritFormulare();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(1000));
    EXPECT_EQ(seen, "Rozpisky 1.18") << "the splash is on screen while the indexes are rebuilt";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "fmStartPGM" && w->isVisible()) << "the splash is gone afterwards";
    // One VytvoritFormulare call rebuilds the indexes exactly once.
    EXPECT_EQ(gui.dm->tabulky().pocetObnovIndexu(), rebuildsBefore + 1);
}

} // namespace
} // namespace rozpisky
