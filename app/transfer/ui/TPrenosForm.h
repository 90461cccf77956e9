// The transfers menu: route-sheet download, results upload and settings download.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TPrenosForm : public TForm {
    Q_OBJECT
public:
    explicit TPrenosForm(TAplikace& app);

    // Enables or disables the upload entry.
    void PovolitOdeslani(bool enabled);
};

} // namespace rozpisky
