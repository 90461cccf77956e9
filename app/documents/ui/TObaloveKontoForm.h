// The customer's packaging account, read-only.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TObaloveKontoForm : public TForm {
    Q_OBJECT
public:
    explicit TObaloveKontoForm(TAplikace& app);
};

} // namespace rozpisky
