// The document list: every document of the route sheet in a grid, coloured by state.
#pragma once

#include "shell/ui/TForm.h"

namespace rozpisky {

class TDokladForm : public TForm {
    Q_OBJECT
public:
    explicit TDokladForm(TAplikace& app);
};

} // namespace rozpisky
