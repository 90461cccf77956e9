// The calculator's result written into a Qt edit field.
#include "CalculatorLineEdit.h"

#include <QLineEdit>

namespace rozpisky {

CalculatorLineEdit::CalculatorLineEdit(QLineEdit* edit) : edit_(edit) {}

void CalculatorLineEdit::setText(const std::string& text) {
    if (edit_)
        edit_->setText(QString::fromStdString(text));
}

void CalculatorLineEdit::setFocus() {
    if (edit_)
        edit_->setFocus(Qt::OtherFocusReason);
}

} // namespace rozpisky
