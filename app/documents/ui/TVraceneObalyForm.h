// The returned-packaging entry of the current document.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TVraceneObalyForm : public TForm {
    Q_OBJECT
public:
    explicit TVraceneObalyForm(TAplikace& app);
};

} // namespace rozpisky
