// The transfers menu: route-sheet download, results upload and settings download.
#include "transfer/ui/TPrenosForm.h"

namespace rozpisky {

TPrenosForm::TPrenosForm(TAplikace& app) : TForm(app, "PrenosForm", QString::fromUtf8("Přenosy dat"), QSize(240, 320)) {}

void TPrenosForm::PovolitOdeslani(bool) {}

} // namespace rozpisky
