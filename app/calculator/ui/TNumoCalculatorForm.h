// The calculator dialog window: the display box above the key panel, over the engine the dialog owns.
#pragma once

#include "calculator/CalculatorWindow.h"
#include "calculator/TNumoCalculatorEngine.h"

#include <QDialog>

#include <optional>

class QKeyEvent;
class QLabel;

namespace rozpisky {

class TNumoCalculatorPanel;

// Built once by the calculator dialog (through qtCalculatorWindowFactory) and reused for every run; the dialog
// owns it, so it has no Qt parent. It keeps no calculator state: every tap and every key goes to the engine,
// after which the display box ("Display") shows the engine's display text right-aligned and the panel's memory
// indicator shows "M" or nothing.
//
// Fixed geometry (client pixels): the display box at left 6, top 6, 230 x 23; the key panel below it at
// left 0, top 29; the window kWidth x kHeight, not resizable.
//
// Keyboard preview: the window sees every key first (no key takes the focus). The key text goes to the engine's
// keyboard translation: Enter is "=", Escape clears ("C") without closing the window, Backspace removes the last
// character, "." and "," are the decimal point, letters count in upper case ("q" square root, "r" reciprocal,
// "c" clear). A key the translation turns into a panel key shows that key pressed for a moment. Keys without
// text (cursor keys, function keys) do nothing. Only "OK", "Esc" and the window's close button end a run.
class TNumoCalculatorForm : public QDialog, public CalculatorWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 242;
    static constexpr int kHeight = 161;

    explicit TNumoCalculatorForm(TNumoCalculatorEngine& engine);

    void setCaption(const std::string& caption) override;
    void refresh() override;
    // Centres the window on the screen and runs it modally; true when "OK" closed it.
    bool showModal() override;

    TNumoCalculatorPanel* panel() const { return panel_; }

    // The character a key event stands for in the engine's keyboard input: Enter and Return 13, Escape 27,
    // Backspace 8, otherwise the first character of the key's text; none for a key without text.
    static std::optional<char32_t> keyCharacter(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tapped(CalcKeyKind kind);
    void centreOnScreen();

    TNumoCalculatorEngine& engine_;
    QLabel* display_ = nullptr;
    TNumoCalculatorPanel* panel_ = nullptr;
};

} // namespace rozpisky
