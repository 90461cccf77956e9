// The settings download form.
#include "transfer/ui/TNactiNastavForm.h"

namespace rozpisky {

TNactiNastavForm::TNactiNastavForm(TAplikace& app) : TForm(app, "NactiNastavForm", QString::fromUtf8("Načtení nastavení"), QSize(240, 320)) {}

} // namespace rozpisky
