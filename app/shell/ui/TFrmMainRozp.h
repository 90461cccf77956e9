// The main menu: the first screen, the hub of every function, and the form whose closing ends the program.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TFrmMainRozp : public TForm {
    Q_OBJECT
public:
    explicit TFrmMainRozp(TAplikace& app);

    // The step after construction, once at program start: the index rebuild behind the splash.
    void poVytvoreni() {}
};

} // namespace rozpisky
