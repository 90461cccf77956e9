// Small control services the transfer forms share: the default and cancel buttons of a form and the
// progress bar's integer range.
#include "transfer/ui/TransferFormControls.h"

#include "shell/ui/TForm.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>
#include <limits>

namespace rozpisky {

bool stisknoutTlacitkoKlavesou(int vk, QAbstractButton* defaultButton, QAbstractButton* cancelButton) {
    QAbstractButton* button = nullptr;
    if (vk == VK_RETURN) {
        button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (!button)
            button = defaultButton;
    } else if (vk == VK_ESCAPE)
        button = cancelButton;
    if (!button)
        return false;
    if (button->isEnabled())
        button->click();
    return true;
}

int hodnotaPrubehu(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace rozpisky
