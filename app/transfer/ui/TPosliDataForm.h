// The results upload form.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TPosliDataForm : public TForm {
    Q_OBJECT
public:
    explicit TPosliDataForm(TAplikace& app);
};

} // namespace rozpisky
