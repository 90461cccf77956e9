// The calculator window: its fixed layout, taps and typed keys reaching the display, the memory indicator, and what
// "OK" and "Esc" leave in an edit field.
#include "calculator/ui/TNumoCalculatorForm.h"
#include "CalculatorGuiScript.h"
#include "GuiApp.h"
#include "calculator/ui/QtCalculator.h"
#include "calculator/ui/TNumoCalcButton.h"
#include "calculator/ui/TNumoCalculatorPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

using test::displayText;
using test::insideCalculator;
using test::memoryIndicatorText;
using test::tap;
using test::type;

// Converts a layout rectangle (left, top, width, height) into a QRect so a key's expected place
// compares directly with the widget's geometry.
QRect rectOf(const CalcRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// The script passed to insideCalculator runs while Spustit shows the window. It ends with Esc, so
// Spustit returns false. The flag checked proves the script actually ran rather than the test
// passing vacuously.
TEST(CalculatorWindowLayout, KeysDisplayAndIndicatorSitAtTheirPixelsAndTheWindowIsCentred) {
    TNumoCalculatorDialog dialog(qtCalculatorWindowFactory(), ',');
    bool checked = false;
    insideCalculator([&](TNumoCalculatorForm& form) {
        checked = true;
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Kalkula\u010Dka"));
        EXPECT_EQ(form.size(), QSize(TNumoCalculatorForm::kWidth, TNumoCalculatorForm::kHeight));
        EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the window is not resizable";
        // Comparing frame centres within a Manhattan distance of 1 tolerates the half-pixel
        // rounding when an odd difference is split between both sides.
        const QPoint centre = form.screen()->availableGeometry().center();
        EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 1) << "centred on the screen";

        auto* display = test::child<QLabel>(&form, "Display");
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->geometry(), QRect(6, 6, 230, 23));
        EXPECT_TRUE(display->alignment() & Qt::AlignRight);
        EXPECT_EQ(display->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(display->text(), "0");

        auto* indicator = test::child<QLabel>(&form, "MemoryIndicator");
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->geometry(), QRect(6, 7, 34, 20));
        // Because the indicator's parent is the panel, the rectangle checked above is in panel
        // coordinates, not form coordinates.
        EXPECT_EQ(indicator->parentWidget(), form.panel());
        // The panel lies below the display box.
        EXPECT_GE(form.panel()->geometry().top(), display->geometry().bottom());

        // Two keys written out, then every key as the layout places it.
        auto* seven = test::child<TNumoCalcButton>(&form, "Key7");
        auto* clear = test::child<TNumoCalcButton>(&form, "KeyClear");
        ASSERT_TRUE(seven && clear);
        EXPECT_EQ(seven->geometry(), QRect(47, 32, 36, 22));
        EXPECT_EQ(clear->geometry(), QRect(191, 6, 44, 22));
        EXPECT_EQ(clear->text(), "C");
        // The layout is built with the same ',' separator as the dialog, so the captions match. A
        // kind with no widget of that object name is skipped rather than failed.
        for (const CalcKeyPlace& place : CalcKeys::panel(',')) {
            const QString name = TNumoCalcButton::objectNameFor(place.kind);
            auto* key = test::child<TNumoCalcButton>(&form, name);
            if (!key)
                continue;
            EXPECT_EQ(key->parentWidget(), form.panel()) << name.toStdString();
            EXPECT_EQ(key->geometry(), rectOf(place.rect)) << name.toStdString();
            EXPECT_EQ(key->text(), QString::fromStdString(place.caption)) << name.toStdString();
            EXPECT_TRUE(key->isVisible()) << name.toStdString();
            EXPECT_EQ(key->focusPolicy(), Qt::NoFocus) << name.toStdString() << " would take the keys from the window";
        }
        EXPECT_EQ(test::child<TNumoCalcButton>(&form, "KeyDecimal")->text(), ",") << "the device's separator";
        tap(form, "Esc");
    });
    // Esc inside the script closes the window without OK, so Spustit reports false.
    QLineEdit edit;
    CalculatorLineEdit field(&edit);
    EXPECT_FALSE(dialog.Spustit(field));
    EXPECT_TRUE(checked);
}

// One input sequence, tapped on the keys and typed on the keyboard; both must leave the same display and the
// window open (neither Enter nor Escape closes it).
struct InputCase {
    // The test name, also used as the suffix-free part of the instantiated test name.
    const char* name;
    // Key names for tap, separated by spaces; digits may be run together as in "200".
    const char* taps;
    // Keyboard characters for type: "\r" is Enter, "\x1b" Escape, "\b" Backspace, "_" the sign
    // key, "q" and "r" square root and reciprocal.
    const char* typed;
    // Expected display text with the dialog's '.' separator.
    const char* display;
};

// Worked examples: 200 + 10% adds 10% of 200 at once, giving 220, and Equals keeps it. 50 × 10%
// takes a hundredth of 10 times 50, giving 5. 2 + 3 × 4 runs left to right: 5 × 4 = 20. 9 − 3 / 4
// = 6 / 4 = 1.5. Sixteen digits keep only the first fifteen. √16 = 4, whose reciprocal is 0.25.
const InputCase kInputCases[] = {
    {"PercentOfTheOperandIsAddedAtOnce", "200 Plus 10 Percent", "200+10%", "220"},
    {"EqualsAfterPercentKeepsTheSum", "200 Plus 10 Percent Equals", "200+10%\r", "220"},
    {"PercentAfterTimesIsAHundredth", "50 Multiply 10 Percent", "50*10%", "5"},
    {"ChainRunsLeftToRight", "2 Plus 3 Multiply 4 Equals", "2+3*4\r", "20"},
    {"SubtractionAndDivision", "9 Minus 3 Divide 4 Equals", "9-3/4=", "1.5"},
    {"DivisionByZeroShowsError", "7 Divide 0 Equals", "7/0=", "Error"},
    {"ClearLeavesTheError", "7 Divide 0 Equals Clear", "7/0=\x1b", "0"},
    {"LetterCClears", "12 Clear", "12c", "0"},
    {"SixteenthDigitIsIgnored", "1234567890123456", "1234567890123456", "123456789012345"},
    {"BackspaceOnMinusFiveGivesZero", "5 Sign Backspace", "5_\b", "0"},
    {"BackspaceRemovesTheLastDigit", "123 Backspace", "123\b", "12"},
    {"CommaAndPointAreTheDecimalPoint", "12 Decimal 5", "12,5", "12.5"},
    {"SquareRootThenReciprocal", "16 Sqrt Reciprocal", "16qr", "0.25"},
};

// Printing only the name keeps gtest from dumping the struct's bytes when a parameter is reported.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

// Each parameter pairs an input case with true for typing on the keyboard or false for tapping
// keys.
class TapsAndKeys : public ::testing::TestWithParam<std::tuple<InputCase, bool>> {};

TEST_P(TapsAndKeys, ShowTheResultInTheDisplayAndKeepTheWindowOpen) {
    const auto& [input, typed] = GetParam();
    TNumoCalculatorDialog dialog(qtCalculatorWindowFactory(), '.');
    QString shown;
    bool open = false;
    insideCalculator([&](TNumoCalculatorForm& form) {
        if (typed)
            type(form, QString::fromLatin1(input.typed));
        else
            tap(form, QString::fromLatin1(input.taps));
        // Read before Esc, because Esc closes the window.
        shown = displayText(form);
        open = form.isVisible();
        if (open)
            tap(form, "Esc");
    });
    // The pre-filled "old" shows that a run ended by Esc writes nothing into the field.
    QLineEdit edit("old");
    CalculatorLineEdit field(&edit);
    EXPECT_FALSE(dialog.Spustit(field));
    EXPECT_EQ(shown.toStdString(), input.display);
    EXPECT_TRUE(open) << "no key but OK and Esc closes the window";
    EXPECT_EQ(edit.text(), "old");
}

// Combine runs every case twice. The name generator appends "_Typed" or "_Tapped", e.g.
// "ChainRunsLeftToRight_Typed".
INSTANTIATE_TEST_SUITE_P(Cases, TapsAndKeys, ::testing::Combine(::testing::ValuesIn(kInputCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Typed" : "_Tapped");
                         });

TEST(CalculatorWindowKeyboard, ATypedKeyShowsItsPanelKeyPressedAndKeysWithoutTextDoNothing) {
    TNumoCalculatorDialog dialog(qtCalculatorWindowFactory(), '.');
    insideCalculator([&](TNumoCalculatorForm& form) {
        auto* seven = test::child<TNumoCalcButton>(&form, "Key7");
        auto* plus = test::child<TNumoCalcButton>(&form, "KeyPlus");
        ASSERT_TRUE(seven && plus);
        type(form, "7");
        // A typed key flashes its panel button down; other buttons stay up.
        EXPECT_TRUE(seven->isDown());
        EXPECT_FALSE(plus->isDown());
        // Waits the flash time plus a 150 ms margin for the timer that releases the button.
        QTest::qWait(TNumoCalcButton::kFlashMs + 150);
        EXPECT_FALSE(seven->isDown()) << "the key comes back up";

        // Left and F2 carry no text, so they neither change the display nor close the window.
        QTest::keyClick(form.windowHandle(), Qt::Key_Left);
        QTest::keyClick(form.windowHandle(), Qt::Key_F2);
        EXPECT_EQ(displayText(form), "7");
        EXPECT_TRUE(form.isVisible());
        tap(form, "Esc");
    });
    QLineEdit edit;
    CalculatorLineEdit field(&edit);
    EXPECT_FALSE(dialog.Spustit(field));
}

// A small form with two edit fields; the first one has the focus before the calculator runs for the second.
class AmountForm : public ::testing::Test {
protected:
    // The two fields share a vertical layout in a shown window, so focus can move between them.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit1 = new QLineEdit("cislo", &window);
        edit1->setObjectName("Edit1");
        edit3 = new QLineEdit("old", &window);
        edit3->setObjectName("Edit3");
        layout->addWidget(edit1);
        layout->addWidget(edit3);
        window.show();
        edit1->setFocus();
        // Focus changes take effect through the event loop, so events are processed before the
        // focus is asserted.
        test::processEvents();
        ASSERT_EQ(window.focusWidget(), edit1);
    }

    QWidget window;
    QLineEdit* edit1 = nullptr;
    QLineEdit* edit3 = nullptr;
};

TEST_F(AmountForm, OkWritesTheResultInTheDevicesNumberFormatAndFocusesTheField) {
    // 25 / 2 = 12.5 must be written with the device's separator, giving "12.5" or "12,5".
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(std::string("decimal separator ") + separator);
        TNumoCalculatorDialog dialog(qtCalculatorWindowFactory(), separator);
        // Focus and text are reset each round, so the second separator starts from the same state
        // as the first.
        edit1->setFocus();
        edit3->setText("old");
        insideCalculator([](TNumoCalculatorForm& form) { tap(form, "25 Divide 2 Equals OK"); });
        CalculatorLineEdit field(edit3);
        EXPECT_TRUE(dialog.Spustit(field));
        EXPECT_EQ(edit3->text(), separator == ',' ? "12,5" : "12.5");
        // After OK the focus moves to the field that received the result.
        EXPECT_EQ(window.focusWidget(), edit3);
    }
}

TEST_F(AmountForm, EscClosingTheWindowAndOkInErrorLeaveTheFieldAndTheFocusAlone) {
    struct Case {
        const char* name;
        // Each script must end with the window closed without an accepted OK.
        std::function<void(TNumoCalculatorForm&)> script;
    };
    const Case cases[] = {
        {"Esc key", [](TNumoCalculatorForm& form) { tap(form, "12 Esc"); }},
        {"window closed",
         [](TNumoCalculatorForm& form) {
             tap(form, "12");
             // Closing the window directly behaves like Esc: Spustit returns false.
             form.close();
         }},
        {"OK refused in error",
         [](TNumoCalculatorForm& form) {
             // 7 / 0 gives Error, and OK pressed then neither closes the window nor writes
             // anything.
             tap(form, "7 Divide 0 Equals OK");
             EXPECT_TRUE(form.isVisible()) << "OK is refused in the error state";
             EXPECT_EQ(displayText(form), "Error");
             tap(form, "Esc");
         }},
    };
    // One dialog serves all three cases, so a refused or cancelled run must not change how the
    // next run treats the field or the focus.
    TNumoCalculatorDialog dialog(qtCalculatorWindowFactory(), '.');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit1->setFocus();
        insideCalculator(c.script);
        CalculatorLineEdit field(edit3);
        EXPECT_FALSE(dialog.Spustit(field));
        EXPECT_EQ(edit3->text(), "old");
        // Focus stays on the field that held it before the calculator ran.
        EXPECT_EQ(window.focusWidget(), edit1);
    }
}

// The memory steps: MS stores 5 and shows M; MC empties it. Storing the cleared 0 shows no M. MP
// adds 3 and then 4, making 7. MR recalls 7, which OK writes into the field.
TEST(CalculatorWindowMemory, IndicatorFollowsTheMemoryAndEveryRunStartsFromTheDialogsMemory) {
    TNumoCalculatorDialog dialog(qtCalculatorWindowFactory(), '.');
    QLineEdit edit;
    CalculatorLineEdit field(&edit);
    TNumoCalculatorForm* firstWindow = nullptr;

    insideCalculator([&](TNumoCalculatorForm& form) {
        firstWindow = &form;
        EXPECT_EQ(memoryIndicatorText(form), "");
        tap(form, "5 MS");
        EXPECT_EQ(memoryIndicatorText(form), "M");
        EXPECT_EQ(displayText(form), "5");
        tap(form, "MC");
        EXPECT_EQ(memoryIndicatorText(form), "");
        tap(form, "Clear MS");
        EXPECT_EQ(memoryIndicatorText(form), "") << "storing 0 shows no M";
        tap(form, "3 MP 4 MP");
        EXPECT_EQ(memoryIndicatorText(form), "M");
        tap(form, "Clear MR");
        EXPECT_EQ(displayText(form), "7");
        tap(form, "OK");
    });
    EXPECT_TRUE(dialog.Spustit(field));
    EXPECT_EQ(edit.text(), "7");

    insideCalculator([&](TNumoCalculatorForm& form) {
        // The same form object comes back for the second run, yet its display and memory start
        // afresh.
        EXPECT_EQ(&form, firstWindow) << "the window is built once and reused";
        EXPECT_EQ(memoryIndicatorText(form), "") << "a new run starts with an empty memory";
        EXPECT_EQ(displayText(form), "0") << "and a cleared display";
        tap(form, "Esc");
    });
    EXPECT_FALSE(dialog.Spustit(field));

    // A memory value set on the dialog seeds the next run, so the indicator shows M and MR recalls
    // 2.5.
    dialog.setMemory(2.5);
    insideCalculator([&](TNumoCalculatorForm& form) {
        EXPECT_EQ(memoryIndicatorText(form), "M") << "the dialog's memory setting is shown at the start";
        tap(form, "MR");
        EXPECT_EQ(displayText(form), "2.5");
        tap(form, "Esc");
    });
    EXPECT_FALSE(dialog.Spustit(field));
}

} // namespace
} // namespace rozpisky
