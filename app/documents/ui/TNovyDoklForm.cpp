// The new-document form: cash receipt for another document, cash expense or universal packaging receipt.
#include "documents/ui/TNovyDoklForm.h"

namespace rozpisky {

TNovyDoklForm::TNovyDoklForm(TAplikace& app) : TForm(app, "NovyDoklForm", QString::fromUtf8("Nový doklad"), QSize(240, 320)) {}

void TNovyDoklForm::Pripravit(int, const QString& caption, const QString&, bool) {
    setWindowTitle(caption);
}

} // namespace rozpisky
