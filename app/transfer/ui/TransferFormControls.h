// Small control services the transfer forms share: their common controls, the default and cancel buttons of a
// form and the progress bar's integer range.
#pragma once

#include <cstdint>

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace rozpisky {

// ProgressBar1 of a transfer form: 0 to 100, hidden until a transfer runs.
QProgressBar* vytvoritProgressBar(QWidget* form);
// A status label (wrapping, top-left aligned, hidden until it has something to say).
QLabel* vytvoritStavovyLabel(QWidget* form, const char* objectName);
// Button1 "Start" (the default button) and Button2 "Zpět", side by side at the bottom of `layout`.
void vytvoritTlacitka(QWidget* form, QBoxLayout* layout, QPushButton*& button1, QPushButton*& button2);

// The keyboard side of a form's buttons: Enter (13) presses the button that has the focus, or the default
// button when no button has it; Escape (27) presses the cancel button. Returns true when the key was used.
// A disabled button is not pressed, but its key is still used. Either button may be null.
bool stisknoutTlacitkoKlavesou(int vk, QAbstractButton* defaultButton, QAbstractButton* cancelButton);

// A byte count or position for QProgressBar, whose range is int: values beyond it stop at its maximum.
int hodnotaPrubehu(std::int64_t value);

} // namespace rozpisky
