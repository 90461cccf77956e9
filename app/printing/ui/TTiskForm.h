// The print preview: the lines to print, the copy count, print and back.
#pragma once

#include "shell/ui/TForm.h"
#include "printing/PrintPreview.h"


namespace rozpisky {

class TTiskForm : public TForm {
    Q_OBJECT
public:
    explicit TTiskForm(TAplikace& app);

    // The preview's lines, copies, question and switches, and the print operation of "Tisk".
    PrintPreview& preview() { return preview_; }

private:
    PrintPreview preview_;
};

} // namespace rozpisky
