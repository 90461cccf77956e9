// The transfers menu: route-sheet download, results upload and settings download.
#pragma once

#include "shell/ui/TForm.h"

class QPushButton;

namespace rozpisky {

// Four buttons stacked from the top: "Načíst rozpisku" (Button1), "Odeslat data" (Button2), "Načíst
// nastavení" (Button3) and "Zpět" (Button4, the cancel button). Each transfer form is prepared here and shown
// modally; the menu waits until it closes. The main menu sets the upload entry's state before it shows the
// menu.
class TPrenosForm : public TForm {
    Q_OBJECT
public:
    explicit TPrenosForm(TAplikace& app);

    // Enables or disables the upload entry.
    void PovolitOdeslani(bool enabled);

protected:
    void FormShow() override;
    bool FormKeyDown(int vk) override;
    bool FormKeyUp(int vk) override;

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
};

} // namespace rozpisky
