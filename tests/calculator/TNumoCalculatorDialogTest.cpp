// Runs of the calculator dialog through a scripted window: settings, clearing between runs, result hand-over.
#include "CalcKeySequence.h"

#include "calculator/TNumoCalculatorDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using rozpisky::CalcKeyResult;
using rozpisky::CalcStatus;
using rozpisky::CalculatorEditField;
using rozpisky::CalculatorTableField;
using rozpisky::CalculatorWindow;
using rozpisky::TNumoCalculatorDialog;
using rozpisky::TNumoCalculatorEngine;

namespace {

// What the window saw when it was shown.
struct ShownState {
    // Caption is the last one passed to setCaption, display and memory indicator are copies taken
    // at the last refresh, and status, pending operator and precision are read from the engine at
    // the moment showModal runs.
    std::string caption;
    std::string display;
    std::string memoryIndicator;
    CalcStatus status;
    char pendingOperator;
    int precision;
};

// A window that, when shown, taps the next script of keys and closes as the engine asks; a script that ends
// without "OK" or "Esc" closes the window as the window manager would (no OK).
class ScriptedWindow : public CalculatorWindow {
public:
    // Holds references to the fixture's script queue and shown list, so both must outlive every
    // window built from them.
    ScriptedWindow(TNumoCalculatorEngine& engine, std::vector<std::string>& scripts, std::vector<ShownState>& shown)
        : engine_(engine), scripts_(scripts), shown_(shown) {}

    void setCaption(const std::string& caption) override { caption_ = caption; }
    void refresh() override {
        // Display and indicator are only copied here, not in showModal; before the first refresh
        // both are empty, so a shown display of "0" shows that the dialog refreshed the window
        // before showing it.
        refreshedDisplay_ = engine_.displayText();
        refreshedIndicator_ = engine_.memoryIndicator();
    }
    // Records what is shown, takes the front script off the queue, then presses its keys in order.
    // The first key whose result is not None ends the run, and only Accept returns true. If the
    // keys run out without such a result, the run returns claimOk, which is false unless the
    // script ended in "!ok".
    bool showModal() override {
        shown_.push_back({caption_, refreshedDisplay_, refreshedIndicator_, engine_.status(), engine_.pendingOperator(),
                          engine_.precision()});
        // An empty queue gives an empty script, so the run presses nothing and returns false, like
        // a window closed by the window manager.
        std::string script = scripts_.empty() ? "" : scripts_.front();
        if (!scripts_.empty())
            scripts_.erase(scripts_.begin());
        // A script ending in "!ok" stands for a faulty window that reports OK without the engine accepting.
        const bool claimOk = script.ends_with("!ok");
        if (claimOk)
            script.resize(script.size() - 3);
        // Tokens are turned into key kinds with the engine's own separator, so a script such as
        // "12,5" is only valid for a dialog built with ','.
        for (rozpisky::CalcKeyKind kind : rozpisky::test::keysFor(script, engine_.decimalSeparator())) {
            const CalcKeyResult result = engine_.press(kind);
            // Keys after the closing one are never pressed. With "7 / 0 = OK Esc", OK yields None
            // in error and the run goes on to Esc, which cancels, so the result is false.
            if (result != CalcKeyResult::None)
                return result == CalcKeyResult::Accept;
        }
        return claimOk;
    }

private:
    TNumoCalculatorEngine& engine_;
    std::vector<std::string>& scripts_;
    std::vector<ShownState>& shown_;
    std::string caption_;
    std::string refreshedDisplay_;
    std::string refreshedIndicator_;
};

// Text starts as "original" and focus calls are counted, so a test can see whether the dialog
// wrote to or focused the field at all.
class EditField : public CalculatorEditField {
public:
    std::string text = "original";
    int focused = 0;
    void setText(const std::string& t) override { text = t; }
    void setFocus() override { ++focused; }
};

class TableField : public CalculatorTableField {
public:
    // Stays empty until setValue is called, which lets tests tell "never written" from "written
    // with 0".
    std::optional<double> value;
    void setValue(double v) override { value = v; }
};

class CalculatorDialog : public ::testing::Test {
protected:
    // Every dialog shares the fixture's queue and shown list; the factory lambda captures this, so
    // the fixture must outlive the dialog, and windowsBuilt counts how often the dialog asked for
    // a window.
    TNumoCalculatorDialog makeDialog(char separator) {
        return TNumoCalculatorDialog(
            [this](TNumoCalculatorEngine& engine) {
                ++windowsBuilt;
                return std::make_unique<ScriptedWindow>(engine, scripts, shown);
            },
            separator);
    }

    std::vector<std::string> scripts;
    std::vector<ShownState> shown;
    int windowsBuilt = 0;
};

// A fresh dialog holds its defaults but has built neither engine nor window; both come only with
// the first run.
TEST_F(CalculatorDialog, HasItsSettingsAfterCreationAndNoWindowYet) {
    TNumoCalculatorDialog dialog = makeDialog(',');
    EXPECT_EQ(dialog.title(), "Kalkula\u010Dka");
    EXPECT_EQ(dialog.precision(), 15);
    EXPECT_EQ(dialog.memory(), 0.0);
    EXPECT_EQ(dialog.decimalSeparator(), ',');
    EXPECT_FALSE(dialog.hasWindow());
    EXPECT_EQ(dialog.engine(), nullptr);
    EXPECT_EQ(windowsBuilt, 0);
}

TEST_F(CalculatorDialog, OkWritesTheResultIntoAnEditFieldInTheDevicesFormatAndFocusesIt) {
    struct Case {
        char separator;
        const char* keys;
        const char* text;
    };
    // The cases cover both separators, a computed result, 15 significant digits for 1/3, the sign
    // key, and "OK" alone, which writes the cleared display "0".
    for (const Case& c :
         {Case{',', "12,5 OK", "12,5"}, Case{'.', "12.5 OK", "12.5"}, Case{',', "25 / 2 = OK", "12,5"},
          Case{'.', "1 / 3 = OK", "0.333333333333333"}, Case{'.', "5 ± OK", "-5"}, Case{',', "OK", "0"}}) {
        TNumoCalculatorDialog dialog = makeDialog(c.separator);
        EditField field;
        scripts = {c.keys};
        EXPECT_TRUE(dialog.Spustit(field)) << c.keys;
        EXPECT_EQ(field.text, c.text) << c.keys;
        EXPECT_EQ(field.focused, 1) << c.keys;
    }
}

TEST_F(CalculatorDialog, AnythingButOkLeavesTheFieldAlone) {
    TNumoCalculatorDialog dialog = makeDialog('.');
    EditField field;
    TableField tableField;
    int gridFocused = 0;
    // "Esc"; "OK" refused in error, then "Esc"; the window closed without a key; a window claiming OK in error.
    for (const char* keys : {"12.5 Esc", "7 / 0 = OK Esc", "12.5", "7 / 0 = !ok"}) {
        // Each keys string is queued twice because the edit-field run and the table-field run each
        // take one script from the front.
        scripts = {keys, keys};
        EXPECT_FALSE(dialog.Spustit(field)) << keys;
        // The table overload takes a callback that focuses the grid. The test checks afterwards
        // that the callback was never called on any non-accepted run.
        EXPECT_FALSE(dialog.Spustit(tableField, [&] { ++gridFocused; })) << keys;
    }
    EXPECT_EQ(field.text, "original");
    EXPECT_EQ(field.focused, 0);
    EXPECT_FALSE(tableField.value.has_value());
    EXPECT_EQ(gridFocused, 0);
}

TEST_F(CalculatorDialog, OkWritesANumberIntoATableFieldAndFocusesTheGrid) {
    TNumoCalculatorDialog dialog = makeDialog(',');
    TableField field;
    int gridFocused = 0;
    // 3 times 4,5 is 13.5; the same number must reach the table field and dialog.result().
    scripts = {"3 * 4,5 = OK"};
    EXPECT_TRUE(dialog.Spustit(field, [&] { ++gridFocused; }));
    EXPECT_EQ(field.value, 13.5);
    EXPECT_EQ(gridFocused, 1);
    EXPECT_EQ(dialog.result(), 13.5);

    scripts = {"7 OK"};
    // This overload has no focus callback, so gridFocused stays at 1 from the first run.
    EXPECT_TRUE(dialog.Spustit(field)); // no control to focus
    EXPECT_EQ(field.value, 7.0);
    EXPECT_EQ(gridFocused, 1);
}

TEST_F(CalculatorDialog, EveryRunStartsClearedInTheSameWindow) {
    TNumoCalculatorDialog dialog = makeDialog('.');
    EditField field;
    // The first run leaves memory, a pending "+", and an Error behind. The second leaves a pending
    // "+" after 12. The third run must still start from "0" with no memory and no pending
    // operator.
    scripts = {"5 MS 200 + 7 / 0 = Esc", "12 + Esc", "3 OK"};
    dialog.setTitle("Množství");
    EXPECT_FALSE(dialog.Spustit(field));
    dialog.setTitle("Částka");
    EXPECT_FALSE(dialog.Spustit(field));
    EXPECT_TRUE(dialog.Spustit(field));

    // One window is built and reused for all three runs; the caption change between runs still
    // reaches it.
    EXPECT_EQ(windowsBuilt, 1);
    ASSERT_EQ(shown.size(), 3u);
    for (const ShownState& s : shown) {
        EXPECT_EQ(s.display, "0");
        EXPECT_EQ(s.memoryIndicator, "");
        EXPECT_EQ(s.status, CalcStatus::First);
        EXPECT_EQ(s.pendingOperator, '=');
    }
    EXPECT_EQ(shown[0].caption, "Množství");
    EXPECT_EQ(shown[1].caption, "Částka");
    // "12 +" of the second run pends nothing into the third: 3 is the result, not 15.
    EXPECT_EQ(field.text, "3");
}

TEST_F(CalculatorDialog, MemoryShowsMAfterStoringAndStartsFromTheSettingEachRun) {
    TNumoCalculatorDialog dialog = makeDialog('.');
    EditField field;
    // The memory stored in the first, cancelled run is not carried over: each run starts from
    // dialog.memory(), which stays 0.0, so MR recalls 0.
    scripts = {"5 MS", "MR OK"};
    EXPECT_FALSE(dialog.Spustit(field));
    // After a run the engine stays reachable and still holds that run's state, here the stored
    // memory.
    EXPECT_EQ(dialog.engine()->memoryIndicator(), "M");
    EXPECT_TRUE(dialog.Spustit(field));
    EXPECT_EQ(shown[1].memoryIndicator, "");
    EXPECT_EQ(field.text, "0");
    EXPECT_EQ(dialog.memory(), 0.0);

    // setMemory seeds the memory of the next run: the indicator shows "M" at once, and MR * 2
    // gives 5.
    dialog.setMemory(2.5);
    scripts = {"MR * 2 = OK"};
    EXPECT_TRUE(dialog.Spustit(field));
    EXPECT_EQ(shown[2].memoryIndicator, "M");
    EXPECT_EQ(field.text, "5");
}

TEST_F(CalculatorDialog, PrecisionBelowThreeRunsWithTwo) {
    TNumoCalculatorDialog dialog = makeDialog('.');
    EditField field;
    // A precision of 1 runs the engine with 2 digits, yet the dialog keeps reporting the 1 it was
    // given. Typing 123 stops at "12", and 1/3 shows "0.33".
    dialog.setPrecision(1);
    scripts = {"123 OK", "1 / 3 = OK"};
    EXPECT_TRUE(dialog.Spustit(field));
    EXPECT_EQ(shown[0].precision, 2);
    EXPECT_EQ(field.text, "12");
    EXPECT_TRUE(dialog.Spustit(field));
    EXPECT_EQ(field.text, "0.33");
    EXPECT_EQ(dialog.precision(), 1);

    dialog.setPrecision(4);
    scripts = {"123456 OK"};
    EXPECT_TRUE(dialog.Spustit(field));
    EXPECT_EQ(shown[2].precision, 4);
    EXPECT_EQ(field.text, "1234");
}

TEST(CalculatorDialogWindow, AWindowThatCannotBeBuiltIsAClearError) {
    // A null factory is refused when the dialog is built. A factory that returns no window throws
    // only at the run, with no window kept and the field untouched.
    EXPECT_THROW(TNumoCalculatorDialog(nullptr, '.'), std::invalid_argument);
    TNumoCalculatorDialog dialog([](TNumoCalculatorEngine&) { return std::unique_ptr<CalculatorWindow>(); }, '.');
    EditField field;
    EXPECT_THROW(dialog.Spustit(field), std::runtime_error);
    EXPECT_FALSE(dialog.hasWindow());
    EXPECT_EQ(field.text, "original");
}

} // namespace
