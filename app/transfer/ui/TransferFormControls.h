// Small control services the transfer forms share: the default and cancel buttons of a form and the
// progress bar's integer range.
#pragma once

#include <cstdint>

class QAbstractButton;

namespace rozpisky {

// The keyboard side of a form's buttons: Enter (13) presses the button that has the focus, or the default
// button when no button has it; Escape (27) presses the cancel button. Returns true when the key was used.
// A disabled button is not pressed, but its key is still used. Either button may be null.
bool stisknoutTlacitkoKlavesou(int vk, QAbstractButton* defaultButton, QAbstractButton* cancelButton);

// A byte count or position for QProgressBar, whose range is int: values beyond it stop at its maximum.
int hodnotaPrubehu(std::int64_t value);

} // namespace rozpisky
