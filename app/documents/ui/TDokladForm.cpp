// The document list: every document of the route sheet in a grid, coloured by state.
#include "documents/ui/TDokladForm.h"

namespace rozpisky {

TDokladForm::TDokladForm(TAplikace& app) : TForm(app, "DokladForm", QString::fromUtf8("Doklady"), QSize(240, 320)) {}

} // namespace rozpisky
