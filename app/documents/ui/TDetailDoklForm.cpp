// The document detail: addresses and amounts of the current document on two pages.
#include "documents/ui/TDetailDoklForm.h"

namespace rozpisky {

TDetailDoklForm::TDetailDoklForm(TAplikace& app) : TForm(app, "DetailDoklForm", QString::fromUtf8("Detail dokladu"), QSize(240, 320)) {}

} // namespace rozpisky
