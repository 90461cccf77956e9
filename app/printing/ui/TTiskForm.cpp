// The print preview: the lines to print, the copy count, print and back.
#include "printing/ui/TTiskForm.h"

#include "platform/ProgramPaths.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

namespace rozpisky {

TTiskForm::TTiskForm(TAplikace& app) : TForm(app, "TiskForm", QString::fromUtf8("Tisk"), QSize(240, 320)),
      preview_(app.dm, executableDirectory()) {}


} // namespace rozpisky
