// A Qt edit field as the target of the calculator dialog.
#pragma once

#include "calculator/CalculatorEditField.h"

#include <QPointer>

class QLineEdit;

namespace rozpisky {

// Hands the calculator's result to a QLineEdit: its text is replaced and it gets the focus. The edit field
// may be deleted before the run ends; nothing is written then.
class CalculatorLineEdit : public CalculatorEditField {
public:
    explicit CalculatorLineEdit(QLineEdit* edit);

    void setText(const std::string& text) override;
    void setFocus() override;

private:
    QPointer<QLineEdit> edit_;
};

} // namespace rozpisky
