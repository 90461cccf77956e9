// The route-sheet download form.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TFormNactiRozp : public TForm {
    Q_OBJECT
public:
    explicit TFormNactiRozp(TAplikace& app);
};

} // namespace rozpisky
