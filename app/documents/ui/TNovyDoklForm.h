// The new-document form: cash receipt for another document, cash expense or universal packaging receipt.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TNovyDoklForm : public TForm {
    Q_OBJECT
public:
    explicit TNovyDoklForm(TAplikace& app);

    // Prepares the form for one kind of device-made document before it is shown: the document type (999, 998
    // or 997), the form caption, the heading label, and whether the amount label and field are shown.
    void Pripravit(int typDokladu, const QString& caption, const QString& heading, bool castkaViditelna);
};

} // namespace rozpisky
