// The customer's packaging account, read-only.
#include "documents/ui/TObaloveKontoForm.h"

namespace rozpisky {

TObaloveKontoForm::TObaloveKontoForm(TAplikace& app) : TForm(app, "ObaloveKontoForm", QString::fromUtf8("Obalové konto"), QSize(240, 320)) {}

} // namespace rozpisky
