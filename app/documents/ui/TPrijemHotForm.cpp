// The cash receipt for the current document.
#include "documents/ui/TPrijemHotForm.h"

namespace rozpisky {

TPrijemHotForm::TPrijemHotForm(TAplikace& app) : TForm(app, "PrijemHotForm", QString::fromUtf8("Příjem hotovosti"), QSize(240, 320)) {}

} // namespace rozpisky
