// The main menu: the first screen, the hub of every function, and the form whose closing ends the program.
#include "shell/ui/TFrmMainRozp.h"

namespace rozpisky {

TFrmMainRozp::TFrmMainRozp(TAplikace& app) : TForm(app, "FrmMainRozp", QString::fromUtf8("Rozpisky"), QSize(240, 320)) {}

} // namespace rozpisky
