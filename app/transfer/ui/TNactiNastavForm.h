// The settings download form.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TNactiNastavForm : public TForm {
    Q_OBJECT
public:
    explicit TNactiNastavForm(TAplikace& app);
};

} // namespace rozpisky
