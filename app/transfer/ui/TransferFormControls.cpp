// Small control services the transfer forms share: their common controls, the default and cancel buttons of a
// form and the progress bar's integer range.
#include "transfer/ui/TransferFormControls.h"

#include "shell/ui/TForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace rozpisky {

QProgressBar* vytvoritProgressBar(QWidget* form) {
    auto* bar = new QProgressBar(form);
    bar->setObjectName("ProgressBar1");
    // The 0 to 100 range stays in force until the transfer sets its own maximum through the form's
    // setProgressRange.
    bar->setRange(0, 100);
    bar->hide();
    return bar;
}

QLabel* vytvoritStavovyLabel(QWidget* form, const char* objectName) {
    auto* label = new QLabel(form);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->hide();
    return label;
}

void vytvoritTlacitka(QWidget* form, QBoxLayout* layout, QPushButton*& button1, QPushButton*& button2) {
    button1 = new QPushButton(QString::fromUtf8("Start"), form);
    button1->setObjectName("Button1");
    // Only Start is the default button. Zpět becomes the Escape button only when a caller passes
    // it to stisknoutTlacitkoKlavesou as the cancel button.
    button1->setDefault(true);
    button2 = new QPushButton(QString::fromUtf8("Zpět"), form);
    button2->setObjectName("Button2");
    // The stretch pushes the button row to the bottom of the column.
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button1);
    buttons->addWidget(button2);
    layout->addLayout(buttons);
}

bool stisknoutTlacitkoKlavesou(int vk, QAbstractButton* defaultButton, QAbstractButton* cancelButton) {
    QAbstractButton* button = nullptr;
    if (vk == VK_RETURN) {
        // The focused widget counts only if it is a button. Enter typed in a line edit falls back
        // to the default button, and with no default it is not used.
        button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (!button)
            button = defaultButton;
    } else if (vk == VK_ESCAPE)
        button = cancelButton;
    if (!button)
        return false;
    if (button->isEnabled())
        button->click();
    // A disabled button still consumes its key, so Enter or Escape does not travel on to other
    // handlers.
    return true;
}

int hodnotaPrubehu(std::int64_t value) {
    // For example, 5,000,000,000 becomes 2,147,483,647 and -1 becomes 0.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace rozpisky
