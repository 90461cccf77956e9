// The returned-packaging entry of the current document.
#include "documents/ui/TVraceneObalyForm.h"

namespace rozpisky {

TVraceneObalyForm::TVraceneObalyForm(TAplikace& app) : TForm(app, "VraceneObalyForm", QString::fromUtf8("Vrácené obaly"), QSize(240, 320)) {}

} // namespace rozpisky
