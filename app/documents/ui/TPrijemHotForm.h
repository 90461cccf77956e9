// The cash receipt for the current document.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TPrijemHotForm : public TForm {
    Q_OBJECT
public:
    explicit TPrijemHotForm(TAplikace& app);
};

} // namespace rozpisky
