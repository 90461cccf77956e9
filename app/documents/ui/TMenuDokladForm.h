// The document menu: one document's amounts and the actions allowed on it.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TMenuDokladForm : public TForm {
    Q_OBJECT
public:
    explicit TMenuDokladForm(TAplikace& app);
};

} // namespace rozpisky
