// The route-sheet download form.
#include "transfer/ui/TFormNactiRozp.h"

namespace rozpisky {

TFormNactiRozp::TFormNactiRozp(TAplikace& app) : TForm(app, "FormNactiRozp", QString::fromUtf8("Načtení rozpisky"), QSize(240, 320)) {}

} // namespace rozpisky
