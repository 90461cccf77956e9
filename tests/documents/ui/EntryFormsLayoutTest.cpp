// GUI tests of the entry forms' layout: they fit a handheld screen and, with the menu bar on, their buttons move
// into it.
#include "EntryFormsFixture.h"
#include "documents/ui/TNovyDoklForm.h"
#include "documents/ui/TObaloveKontoForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

#include <fstream>

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// One entry form and what the menu-bar test expects of it.
struct FormCase {
    const char* name;
    // A getter rather than a pointer, because each test builds its own EntryForms and only then
    // can the form be read from that application.
    std::function<QWidget*(TAplikace&)> form;
    std::vector<const char*> menuEntries; // the captions of the menu bar's entries, left to right
    // Object names of the buttons that must be hidden once the menu bar holds their actions.
    std::vector<const char*> movedButtons;
};

// Four forms. ObaloveKontoForm has a single button, so it has a single menu entry.
std::vector<FormCase> entryForms() {
    return {
        {"PrijemHotForm",
         [](TAplikace& a) -> QWidget* { return a.PrijemHotForm; },
         {"OK", "Zpět"},
         {"Button1", "Button2"}},
        {"NovyDoklForm",
         [](TAplikace& a) -> QWidget* { return a.NovyDoklForm; },
         {"OK", "Zpět"},
         {"Button1", "Button2"}},
        {"VraceneObalyForm",
         [](TAplikace& a) -> QWidget* { return a.VraceneObalyForm; },
         {"Ostatní obaly", "Zpět"},
         {"Button1", "Button2"}},
        {"ObaloveKontoForm", [](TAplikace& a) -> QWidget* { return a.ObaloveKontoForm; }, {"Zpět"}, {"Button1"}},
    };
}

TEST(EntryFormsLayout, EveryFormFitsAHandheldScreen) {
    EntryForms f;
    // A default document gives DBDoklad a current row before the forms are measured.
    f.addDocument({});
    for (const FormCase& c : entryForms()) {
        SCOPED_TRACE(c.name);
        QWidget* form = c.form(f.app());
        // The minimum size hint must already fit 240×320 before any resize.
        const QSize least = form->minimumSizeHint();
        EXPECT_LE(least.width(), 240);
        EXPECT_LE(least.height(), 320);
        // On the handheld screen every button stays inside the window.
        form->resize(240, 320);
        form->show();
        processEvents();
        // Hidden buttons are skipped. Each visible button's rectangle is mapped to form
        // coordinates; for example, a 60×25 button at (200, 300) would reach x 260 and fail.
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            if (button->isHidden())
                continue;
            const QRect r(button->mapTo(form, QPoint(0, 0)), button->size());
            EXPECT_TRUE(form->rect().contains(r)) << button->objectName().toStdString();
        }
        // Closed so the next form is measured on its own.
        form->close();
    }
}

TEST(EntryFormsLayout, MenuBarTakesTheButtons) {
    // Written into the program directory before start-up, so the data module loads ZobrazitMenu as
    // true.
    EntryForms f([](const std::filesystem::path& dir) {
        std::ofstream(dir / "Rozpisky.cfg") << "<Rozpisky><ZobrazitMenu>TRUE</ZobrazitMenu></Rozpisky>\n";
    });
    // Fatal: without the menu setting, none of the checks below mean anything.
    ASSERT_TRUE(f.dm().Konfigurace.ZobrazitMenu);
    for (const FormCase& c : entryForms()) {
        SCOPED_TRACE(c.name);
        QWidget* form = c.form(f.app());
        auto* bar = form->findChild<QMenuBar*>();
        ASSERT_TRUE(bar);
        std::vector<std::string> captions;
        // Captions are compared as an ordered list, so both order and count must match.
        for (QAction* entry : bar->actions())
            captions.push_back(entry->text().toStdString());
        EXPECT_EQ(captions, std::vector<std::string>(c.menuEntries.begin(), c.menuEntries.end()));
        for (const char* name : c.movedButtons)
            EXPECT_TRUE(child<QPushButton>(form, name)->isHidden()) << name;
    }
}

} // namespace
} // namespace rozpisky::test
