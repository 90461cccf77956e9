// The print preview: the lines to print, the copy count, print and back.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TTiskForm : public TForm {
    Q_OBJECT
public:
    explicit TTiskForm(TAplikace& app);
};

} // namespace rozpisky
