// The document menu: one document's amounts and the actions allowed on it.
#include "documents/ui/TMenuDokladForm.h"

namespace rozpisky {

TMenuDokladForm::TMenuDokladForm(TAplikace& app) : TForm(app, "MenuDokladForm", QString::fromUtf8("Menu dokladu"), QSize(240, 320)) {}

} // namespace rozpisky
