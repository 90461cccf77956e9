// The results upload form.
#include "transfer/ui/TPosliDataForm.h"

namespace rozpisky {

TPosliDataForm::TPosliDataForm(TAplikace& app) : TForm(app, "PosliDataForm", QString::fromUtf8("Odesílání dat"), QSize(240, 320)) {}

} // namespace rozpisky
