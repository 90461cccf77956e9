// The splash shown while the main menu rebuilds the table indexes at program start.
#pragma once

#include "shell/ui/TForm.h"

class QLabel;

namespace rozpisky {

class TfmStartPGM : public TForm {
    Q_OBJECT
public:
    explicit TfmStartPGM(TAplikace& app);

    // The picture of Image1 (a delivery van), drawn at the given size.
    static QPixmap obrazek(QSize size);

private:
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
};

} // namespace rozpisky
