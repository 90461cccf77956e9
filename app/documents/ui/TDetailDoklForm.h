// The document detail: addresses and amounts of the current document on two pages.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TDetailDoklForm : public TForm {
    Q_OBJECT
public:
    explicit TDetailDoklForm(TAplikace& app);
};

} // namespace rozpisky
