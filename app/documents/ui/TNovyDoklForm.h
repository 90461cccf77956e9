// The new-document form: cash receipt for another document, cash expense or universal packaging receipt.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TNovyDoklForm : public TForm {
    Q_OBJECT
public:
    explicit TNovyDoklForm(TAplikace& app);
};

} // namespace rozpisky
