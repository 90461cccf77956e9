// The services every form shares: key 45 closes, the menu bar takes the buttons, AktivniOkno follows shows.
#include "shell/ui/TForm.h"
#include "GuiApp.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

// SampleForm is the smallest TForm the tests need: two named buttons in a layout, and the menu
// flag decides whether VytvoritMenu runs before NastavitFormular. rightClicks counts clicks of the
// right button, so a triggered menu entry can be shown to reach that button's clicked handler.
class SampleForm : public TForm {
public:
    SampleForm(TAplikace& app, bool menu) : TForm(app, "SampleForm", "Vzor", QSize(240, 320)) {
        auto* layout = new QVBoxLayout(this);
        left = new QPushButton("Zpět", this);
        left->setObjectName("Button1");
        right = new QPushButton("Další", this);
        right->setObjectName("Button2");
        layout->addWidget(left);
        layout->addWidget(right);
        connect(right, &QPushButton::clicked, this, [this] { ++rightClicks; });
        // A null left button leaves the bar's left entry blank (text " "). The right button gets
        // its own entry, and the button itself is hidden.
        if (menu)
            VytvoritMenu(nullptr, right);
        NastavitFormular();
    }
    QPushButton* left;
    QPushButton* right;
    int rightClicks = 0;
};

// ZobrazitFormular must record the form as AktivniOkno in both the application and the data
// module. The Insert press alone must leave the form open, and only the release closes it.
TEST(TFormTest, Key45ReleasedOnAControlClosesTheFormAndAktivniOknoFollowsTheLastShow) {
    test::GuiApp gui({}, false);
    SampleForm form(*gui.app, false);
    form.ZobrazitFormular();
    test::processEvents();
    EXPECT_EQ(gui.app->AktivniOkno.data(), &form);
    // The data module keeps the active window as an integer address, so the form pointer is cast
    // to std::uintptr_t before comparing.
    EXPECT_EQ(gui.dm->AktivniOkno, reinterpret_cast<std::uintptr_t>(&form));
    form.left->setFocus();
    // The events are built by hand and sent straight to the focused control, so the result does
    // not depend on which window the platform treats as active.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(form.left, &press);
    EXPECT_TRUE(form.isVisible()) << "the form closes on the key's release, not its press";
    QApplication::sendEvent(form.left, &release);
    EXPECT_FALSE(form.isVisible());
}

TEST(TFormTest, MenuBarTakesTheRightButtonAndLeavesABlankLeftEntry) {
    test::GuiApp gui({}, false);
    SampleForm form(*gui.app, true);
    form.show();
    auto* bar = form.findChild<QMenuBar*>("MainMenu1SampleForm");
    ASSERT_NE(bar, nullptr);
    const auto entries = bar->actions();
    // Exactly two entries, each named after the bar name plus Btn1 or Btn2.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->objectName(), "MainMenu1SampleFormBtn1");
    EXPECT_EQ(entries[0]->text(), " ");
    EXPECT_EQ(entries[1]->objectName(), "MainMenu1SampleFormBtn2");
    EXPECT_EQ(entries[1]->text(), "Další");
    EXPECT_FALSE(form.right->isVisible());
    EXPECT_TRUE(form.left->isVisible());
    // Triggering the entry must count exactly one click, which proves it forwards to the hidden
    // button.
    entries[1]->trigger();
    EXPECT_EQ(form.rightClicks, 1);
}

// A form that makes its menu bar first, as the creation handlers do, and builds its layout afterwards.
class MenuFirstForm : public TForm {
public:
    // Unlike SampleForm, this form calls VytvoritMenu before any layout exists and never calls
    // NastavitFormular. Here the Zpět button is passed as the left button.
    explicit MenuFirstForm(TAplikace& app) : TForm(app, "MenuFirstForm", "Vzor", QSize(240, 320)) {
        auto* back = new QPushButton("Zpět", this);
        back->setObjectName("Button1");
        auto* list = new QPushButton("Seznam", this);
        list->setObjectName("Button2");
        VytvoritMenu(back, nullptr);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list);
        layout->addWidget(back);
        layout->addStretch(1);
    }
};

TEST(TFormTest, MenuBarMadeBeforeTheLayoutSitsBelowTheControls) {
    test::GuiApp gui({}, false);
    MenuFirstForm form(*gui.app);
    form.ZobrazitFormular();
    test::processEvents();
    auto* bar = form.findChild<QMenuBar*>("MainMenu1MenuFirstForm");
    ASSERT_NE(bar, nullptr);
    auto* list = form.findChild<QPushButton*>("Button2");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(bar->geometry().top(), list->geometry().bottom()) << "the bar does not cover the form's controls";
    // The bar's bottom edge must meet the form's bottom minus the layout's bottom margin, so the
    // bar ends up at the foot of the layout.
    EXPECT_EQ(bar->geometry().bottom(), form.rect().bottom() - form.layout()->contentsMargins().bottom());
}

} // namespace
} // namespace rozpisky
